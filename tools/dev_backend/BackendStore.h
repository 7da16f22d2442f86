#pragma once
// Everything the development backend keeps, in one SQLite file: users with password hashes,
// their game accounts, the latest save of each account, access and refresh tokens (as
// digests) and the action log. All methods are safe to call from the server's worker threads.
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Secrets.h"
#include "Sqlite.h"

namespace DevBackend {

// A request the store refuses (duplicate user, unknown user, ...); the message is for people.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct GameAccount {
    std::int64_t id = 0;
    std::string identifier;
    std::string firstName;
    std::string lastName;
};

struct IssuedTokens {
    std::string accessToken;
    std::string refreshToken;
    std::int64_t expiresIn = 0;
};

struct TokenLifetimes {
    std::int64_t accessSeconds = 3600;
    std::int64_t refreshSeconds = 14 * 24 * 3600;
};

struct LoggedAction {
    std::int64_t id = 0;
    std::string username;
    std::string identifier;
    std::string actionName;
    std::string payload;
    std::int64_t createdAt = 0;
};

// Creates `file` empty and readable by its owner only, unless it exists (then it is left as it
// is). SQLite takes an empty file for an empty database.
void CreatePrivateFile(const std::string& file);

class BackendStore {
public:
    explicit BackendStore(const std::string& file, PasswordCost cost = PasswordCost::Interactive);

    const std::string& FileName() const { return file_; }
    // True when the database file was deleted or replaced since it was opened: the open
    // handle then reads a file nobody else sees and cannot write.
    bool FileIsGone() const;

    std::int64_t AddUser(std::string_view username, std::string_view password);
    GameAccount AddAccount(std::string_view username, std::string_view identifier,
                           std::string_view firstName, std::string_view lastName);

    // The user's id when the password is right. Unknown users cost as much time as known ones.
    std::optional<std::int64_t> CheckPassword(std::string_view username, std::string_view password);

    IssuedTokens IssueTokens(std::int64_t userId, std::int64_t now,
                             const TokenLifetimes& lifetimes);
    // The user of a live access token.
    std::optional<std::int64_t> UserOfAccessToken(std::string_view token, std::int64_t now);
    // Swaps a live refresh token for a new pair; the old refresh token is spent either way.
    std::optional<IssuedTokens> Refresh(std::string_view refreshToken, std::int64_t now,
                                        const TokenLifetimes& lifetimes);

    std::vector<GameAccount> AccountsOf(std::int64_t userId);
    // The account only when it belongs to the user.
    std::optional<GameAccount> AccountOf(std::int64_t userId, std::string_view identifier);

    // The stored save text; empty when none was uploaded yet.
    std::string SaveOf(std::int64_t accountId);
    void StoreSave(std::int64_t accountId, std::string_view save, std::int64_t now);

    std::int64_t LogAction(std::int64_t accountId, std::string_view actionName,
                           std::string_view payload, std::int64_t now);
    // The whole log in order, or only that of one user when `username` is given.
    std::vector<LoggedAction> Actions(std::optional<std::string> username = std::nullopt);

private:
    std::int64_t InsertToken(const char* sql, std::string_view token, std::int64_t userId,
                             std::int64_t expiresAt);
    IssuedTokens IssueLocked(std::int64_t userId, std::int64_t now,
                             const TokenLifetimes& lifetimes);

    std::string file_;
    std::optional<std::pair<dev_t, ino_t>> identity_;
    std::mutex mutex_;
    Database db_;
    PasswordCost cost_;
    std::once_flag dummyOnce_;
    std::string dummyHash_;  // verified against for unknown users, so timing tells nothing
};

}  // namespace DevBackend
