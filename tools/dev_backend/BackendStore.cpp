/*
 * Keeps users, game accounts, saves, tokens and an action log in one SQLite database.
 * CheckPassword yields a user id, IssueTokens turns it into an access and a refresh token,
 * UserOfAccessToken leads from a token back to the user, and Refresh trades a refresh token for a
 * new pair. AccountsOf and AccountOf go from the user to game accounts, whose ids key the saves
 * and the log. After construction the queries run under mutex_, while the slow password hashing
 * stays outside it. The current time comes in as `now`; nothing here reads a clock.
 */
#include "BackendStore.h"

#include <fmt/format.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace DevBackend {

namespace {

// Runs at each opening, and IF NOT EXISTS leaves existing tables as they are, so a column changed
// here does not reach a database that already has the table. AddUser and AddAccount depend on the
// UNIQUE columns to notice duplicates, and StoreSave depends on account_id being the primary key
// of saves.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS users (
    id INTEGER PRIMARY KEY,
    username TEXT NOT NULL UNIQUE,
    password_hash TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS game_accounts (
    id INTEGER PRIMARY KEY,
    user_id INTEGER NOT NULL REFERENCES users(id),
    identifier TEXT NOT NULL UNIQUE,
    first_name TEXT NOT NULL,
    last_name TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS saves (
    account_id INTEGER PRIMARY KEY REFERENCES game_accounts(id),
    save TEXT NOT NULL,
    updated_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS access_tokens (
    digest TEXT PRIMARY KEY,
    user_id INTEGER NOT NULL REFERENCES users(id),
    expires_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS refresh_tokens (
    digest TEXT PRIMARY KEY,
    user_id INTEGER NOT NULL REFERENCES users(id),
    expires_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS action_log (
    id INTEGER PRIMARY KEY,
    account_id INTEGER NOT NULL REFERENCES game_accounts(id),
    action_name TEXT NOT NULL,
    payload TEXT NOT NULL,
    created_at INTEGER NOT NULL
);
)sql";

// Takes no lock; the caller holds mutex_.
std::optional<std::int64_t> UserIdByName(Database& db, std::string_view username) {
    Statement find(db, "SELECT id FROM users WHERE username = ?1");
    find.Bind(1, username);
    if (!find.Step()) {
        return std::nullopt;
    }
    return find.ColumnInt(0);
}

// Expects the columns in the order id, identifier, first_name, last_name. The SELECTs in
// AccountsOf and AccountOf must keep to it.
GameAccount ReadAccount(const Statement& row) {
    return GameAccount{row.ColumnInt(0), row.ColumnText(1), row.ColumnText(2), row.ColumnText(3)};
}

}  // namespace

namespace {

// Opens the database. A new file is created readable by its owner only before SQLite writes a
// byte, since it holds password hashes: made with the usual mode and narrowed afterwards, it
// could be opened by anyone in between and read later through that handle. (SQLite gives its
// journal files the file's own permissions.)
Database OpenPrivate(const std::string& file) {
    // For SQLite an empty name is a temporary database and ":memory:" one in memory, so neither
    // has a file to create beforehand.
    if (!file.empty() && file != ":memory:") {
        CreatePrivateFile(file);
    }
    return Database(file);
}

// The identity of the file at `file`, when there is one.
std::optional<std::pair<dev_t, ino_t>> FileIdentity(const std::string& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) {
        return std::nullopt;
    }
    // Device and inode together tell one file from another, also when a new file has taken over
    // the same path.
    return std::pair{info.st_dev, info.st_ino};
}

}  // namespace

// O_EXCL makes the call create a file or fail, so an existing database keeps its content and its
// permissions. That case, EEXIST, is no error here; other failures throw.
void CreatePrivateFile(const std::string& file) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
    } else if (errno != EEXIST) {
        throw DatabaseError(
            fmt::format("Cannot create database {}: {}", file, std::strerror(errno)));
    }
}

BackendStore::BackendStore(const std::string& file, PasswordCost cost)
    : file_(file), db_(OpenPrivate(file)), cost_(cost) {
    db_.Execute(kSchema);
    if (!file.empty() && file != ":memory:") {
        // Read after the database has been opened, when the file is there. For a database without
        // a file identity_ stays empty.
        identity_ = FileIdentity(file);
    }
}

// True when the path now leads to no file or to a different one: opened as inode 50 and recreated
// as inode 51, the path still exists but the comparison fails. Without a recorded identity the
// answer is false.
bool BackendStore::FileIsGone() const {
    return identity_ && FileIdentity(file_) != identity_;
}

std::int64_t BackendStore::AddUser(std::string_view username, std::string_view password) {
    if (username.empty()) {
        throw StoreError("The user name is empty");
    }
    if (password.empty()) {
        throw StoreError("The password is empty");
    }
    const std::string hash = HashPassword(password, cost_);  // slow: outside the lock
    std::lock_guard lock(mutex_);
    Statement insert(db_, "INSERT INTO users (username, password_hash) VALUES (?1, ?2)");
    insert.Bind(1, username).Bind(2, hash);
    try {
        // A duplicate name is left to the UNIQUE constraint, so no separate lookup is needed
        // before the insert.
        insert.Run();
    } catch (const ConstraintError&) {
        throw StoreError(fmt::format("A user named \"{}\" exists already", username));
    }
    return db_.LastInsertId();
}

// Throws StoreError for an empty identifier, an unknown user or an identifier already in use, and
// otherwise returns the account with its new id.
GameAccount BackendStore::AddAccount(std::string_view username, std::string_view identifier,
                                     std::string_view firstName, std::string_view lastName) {
    if (identifier.empty()) {
        throw StoreError("The account identifier is empty");
    }
    std::lock_guard lock(mutex_);
    // The lookup and the insert share one lock, so no other call on this store can come between
    // them.
    const auto userId = UserIdByName(db_, username);
    if (!userId) {
        throw StoreError(fmt::format("No user named \"{}\"", username));
    }
    Statement insert(db_,
                     "INSERT INTO game_accounts (user_id, identifier, first_name, last_name) "
                     "VALUES (?1, ?2, ?3, ?4)");
    insert.Bind(1, *userId).Bind(2, identifier).Bind(3, firstName).Bind(4, lastName);
    try {
        insert.Run();
    } catch (const ConstraintError&) {
        // Identifiers are unique across all users, so one that belongs to somebody else ends up
        // here too.
        throw StoreError(fmt::format("A game account \"{}\" exists already", identifier));
    }
    return GameAccount{db_.LastInsertId(), std::string(identifier), std::string(firstName),
                       std::string(lastName)};
}

// Returns the user's id, or nothing both for an unknown name and for a wrong password, so the
// caller cannot tell the two apart.
std::optional<std::int64_t> BackendStore::CheckPassword(std::string_view username,
                                                        std::string_view password) {
    std::optional<std::int64_t> userId;
    std::string hash;
    {
        // The lock covers this block only: id and hash are copied out, and the verification below
        // works on the copies.
        std::lock_guard lock(mutex_);
        Statement find(db_, "SELECT id, password_hash FROM users WHERE username = ?1");
        find.Bind(1, username);
        if (find.Step()) {
            userId = find.ColumnInt(0);
            hash = find.ColumnText(1);
        }
    }
    // Verifying is slow by design; other requests go on meanwhile. An unknown user is checked
    // against a hash of the same cost so the answer takes as long.
    std::call_once(dummyOnce_, [this] { dummyHash_ = HashPassword(RandomTokenHex(16), cost_); });
    // For an unknown user the result does not count, since the missing id alone leads to the empty
    // answer. The dummy hash is made once, on the first call, whether or not that call's user
    // exists.
    const bool matches = VerifyPassword(userId ? hash : dummyHash_, password);
    if (!userId || !matches) {
        return std::nullopt;
    }
    return userId;
}

// The statement passed in must take the digest, the user id and the expiry time as ?1, ?2 and ?3.
// Only the digest goes into the table, so a token cannot be read back from the database. The
// caller holds mutex_.
std::int64_t BackendStore::InsertToken(const char* sql, std::string_view token, std::int64_t userId,
                                       std::int64_t expiresAt) {
    Statement insert(db_, sql);
    insert.Bind(1, TokenDigest(token)).Bind(2, userId).Bind(3, expiresAt);
    insert.Run();
    return db_.LastInsertId();
}

// Takes no lock and opens no transaction: IssueTokens and Refresh do both first, so that the
// clean-up and the two new rows take effect together.
IssuedTokens BackendStore::IssueLocked(std::int64_t userId, std::int64_t now,
                                       const TokenLifetimes& lifetimes) {
    // Expired tokens are of no use to anyone; drop them while we are here.
    Statement purgeAccess(db_, "DELETE FROM access_tokens WHERE expires_at <= ?1");
    // A token is expired from the very second in expires_at: one with 4600 is still good at 4599
    // and is deleted at 4600. UserOfAccessToken and Refresh draw the line at the same place.
    purgeAccess.Bind(1, now).Run();
    Statement purgeRefresh(db_, "DELETE FROM refresh_tokens WHERE expires_at <= ?1");
    purgeRefresh.Bind(1, now).Run();

    // The caller gets the lifetime in seconds, the tables get a point in time: with now = 1000 and
    // accessSeconds = 3600 the row holds 4600. This return value is the only place where the plain
    // tokens appear.
    IssuedTokens tokens{RandomTokenHex(), RandomTokenHex(), lifetimes.accessSeconds};
    InsertToken("INSERT INTO access_tokens (digest, user_id, expires_at) VALUES (?1, ?2, ?3)",
                tokens.accessToken, userId, now + lifetimes.accessSeconds);
    InsertToken("INSERT INTO refresh_tokens (digest, user_id, expires_at) VALUES (?1, ?2, ?3)",
                tokens.refreshToken, userId, now + lifetimes.refreshSeconds);
    return tokens;
}

IssuedTokens BackendStore::IssueTokens(std::int64_t userId, std::int64_t now,
                                       const TokenLifetimes& lifetimes) {
    std::lock_guard lock(mutex_);
    // Declared after the lock and so destroyed before it: the transaction is over by the time
    // another thread gets the mutex.
    Transaction transaction(db_);
    IssuedTokens tokens = IssueLocked(userId, now, lifetimes);
    transaction.Commit();
    return tokens;
}

std::optional<std::int64_t> BackendStore::UserOfAccessToken(std::string_view token,
                                                            std::int64_t now) {
    std::lock_guard lock(mutex_);
    // The expiry is checked here as well because expired rows are removed only when tokens are
    // issued and may still be in the table.
    Statement find(db_, "SELECT user_id FROM access_tokens WHERE digest = ?1 AND expires_at > ?2");
    find.Bind(1, TokenDigest(token)).Bind(2, now);
    if (!find.Step()) {
        return std::nullopt;
    }
    return find.ColumnInt(0);
}

// Returns nothing for a token that is unknown, already spent or expired. Lookup, deletion and new
// tokens share one lock and one transaction, so of two calls with the same token the second finds
// no row.
std::optional<IssuedTokens> BackendStore::Refresh(std::string_view refreshToken, std::int64_t now,
                                                  const TokenLifetimes& lifetimes) {
    std::lock_guard lock(mutex_);
    Transaction transaction(db_);
    Statement find(db_, "SELECT user_id, expires_at FROM refresh_tokens WHERE digest = ?1");
    find.Bind(1, TokenDigest(refreshToken));
    if (!find.Step()) {
        // Nothing has been written yet, so there is nothing to commit.
        return std::nullopt;
    }
    // Both values are read before the row they come from is deleted.
    const std::int64_t userId = find.ColumnInt(0);
    const std::int64_t expiresAt = find.ColumnInt(1);
    // Spent on first use, so a stolen copy stops working once the game has refreshed.
    Statement spend(db_, "DELETE FROM refresh_tokens WHERE digest = ?1");
    spend.Bind(1, TokenDigest(refreshToken)).Run();
    if (expiresAt <= now) {
        // The deletion is committed for an expired token too, though no new tokens follow.
        transaction.Commit();
        return std::nullopt;
    }
    IssuedTokens tokens = IssueLocked(userId, now, lifetimes);
    transaction.Commit();
    return tokens;
}

// A user without accounts gets an empty list, and so does an id that does not exist. Ordering by
// id keeps the sequence the same from call to call.
std::vector<GameAccount> BackendStore::AccountsOf(std::int64_t userId) {
    std::lock_guard lock(mutex_);
    Statement list(db_,
                   "SELECT id, identifier, first_name, last_name FROM game_accounts "
                   "WHERE user_id = ?1 ORDER BY id");
    list.Bind(1, userId);
    std::vector<GameAccount> accounts;
    while (list.Step()) {
        accounts.push_back(ReadAccount(list));
    }
    return accounts;
}

// User and identifier must both match, so an account of another user gives the same empty answer
// as one that does not exist.
std::optional<GameAccount> BackendStore::AccountOf(std::int64_t userId,
                                                   std::string_view identifier) {
    std::lock_guard lock(mutex_);
    Statement find(db_,
                   "SELECT id, identifier, first_name, last_name FROM game_accounts "
                   "WHERE user_id = ?1 AND identifier = ?2");
    find.Bind(1, userId).Bind(2, identifier);
    if (!find.Step()) {
        return std::nullopt;
    }
    return ReadAccount(find);
}

// Returns an empty string when the account has no save, which looks the same as a stored save that
// is empty.
std::string BackendStore::SaveOf(std::int64_t accountId) {
    std::lock_guard lock(mutex_);
    Statement find(db_, "SELECT save FROM saves WHERE account_id = ?1");
    find.Bind(1, accountId);
    return find.Step() ? find.ColumnText(0) : std::string();
}

void BackendStore::StoreSave(std::int64_t accountId, std::string_view save, std::int64_t now) {
    std::lock_guard lock(mutex_);
    // Each account has at most one row: the first save inserts it and later ones overwrite text
    // and time. "excluded" is SQLite's name for the row that could not be inserted.
    Statement upsert(db_,
                     "INSERT INTO saves (account_id, save, updated_at) VALUES (?1, ?2, ?3) "
                     "ON CONFLICT(account_id) DO UPDATE SET save = excluded.save, "
                     "updated_at = excluded.updated_at");
    upsert.Bind(1, accountId).Bind(2, save).Bind(3, now).Run();
}

// Adds a row on each call, also for a repeated action, and returns the new row's id. The payload
// is stored as it comes, without being parsed.
std::int64_t BackendStore::LogAction(std::int64_t accountId, std::string_view actionName,
                                     std::string_view payload, std::int64_t now) {
    std::lock_guard lock(mutex_);
    Statement insert(db_,
                     "INSERT INTO action_log (account_id, action_name, payload, created_at) "
                     "VALUES (?1, ?2, ?3, ?4)");
    insert.Bind(1, accountId).Bind(2, actionName).Bind(3, payload).Bind(4, now).Run();
    return db_.LastInsertId();
}

std::vector<LoggedAction> BackendStore::Actions(std::optional<std::string> username) {
    std::lock_guard lock(mutex_);
    // One statement serves both cases. A parameter that is not bound is NULL in SQLite, so without
    // a user name the first condition holds for every row; with "anna" bound it fails and only her
    // rows pass the second.
    Statement list(db_,
                   "SELECT a.id, u.username, g.identifier, a.action_name, a.payload, a.created_at "
                   "FROM action_log a JOIN game_accounts g ON g.id = a.account_id "
                   "JOIN users u ON u.id = g.user_id "
                   "WHERE ?1 IS NULL OR u.username = ?1 ORDER BY a.id");
    if (username) {
        list.Bind(1, *username);
    }
    std::vector<LoggedAction> actions;
    while (list.Step()) {
        // The column numbers follow the SELECT above, so a column added there shifts those after
        // it.
        actions.push_back(LoggedAction{list.ColumnInt(0), list.ColumnText(1), list.ColumnText(2),
                                       list.ColumnText(3), list.ColumnText(4), list.ColumnInt(5)});
    }
    return actions;
}

}  // namespace DevBackend
