// The server's building blocks: form reading, secrets, and what the database file holds.
#include <gtest/gtest.h>

#include <ostream>

#include <set>

#include "BackendStore.h"
#include "FormBody.h"
#include "Secrets.h"
#include "support/TempDir.h"

namespace {

using DevBackend::FormFields;
using DevBackend::ParseForm;

// Checks form reading, secret handling and the store directly, with no server running. Form bodies
// are a table of input and expected fields put through one parameterised test. The store tests use
// a database in memory, except the one that has to search the file's bytes. Times are passed in as
// plain numbers, so expiry is tested at exact moments without waiting.
struct FormCase {
    std::string body;
    // Empty when the body must be refused, which differs from a FormFields without entries: the
    // body "" is accepted and has no fields.
    std::optional<FormFields> fields;
};

void PrintTo(const FormCase& c, std::ostream* os) {
    *os << (c.body.empty() ? std::string("(empty)") : c.body);
}

class FormReading : public ::testing::TestWithParam<FormCase> {};

TEST_P(FormReading, ReadsFieldsOrRefusesTheBody) {
    const auto parsed = ParseForm(GetParam().body);
    EXPECT_EQ(parsed.fields, GetParam().fields) << GetParam().body;
    // A problem is told exactly when there are no fields, so a caller may test either one.
    EXPECT_EQ(parsed.problem.empty(), parsed.fields.has_value());
}

// Splitting comes before decoding: in "a=1&b=x+y%26z" the bare & parts the fields, then + becomes
// a space and %26 an & inside the value. Only the first = divides name from value, so "k=a=b"
// gives "a=b". Empty pieces between & signs are skipped, and a repeated name is refused even when
// both values agree.
INSTANTIATE_TEST_SUITE_P(
    Bodies, FormReading,
    ::testing::Values(FormCase{"", FormFields{}}, FormCase{"a=1", FormFields{{"a", "1"}}},
                      FormCase{"a=1&b=x+y%26z", FormFields{{"a", "1"}, {"b", "x y&z"}}},
                      FormCase{"a=&b", FormFields{{"a", ""}, {"b", ""}}},
                      FormCase{"&&a=1&", FormFields{{"a", "1"}}},
                      FormCase{"k=%E2%82%ac", FormFields{{"k", "\xE2\x82\xAC"}}},
                      FormCase{"k=a=b", FormFields{{"k", "a=b"}}},
                      FormCase{"k=%00", FormFields{{"k", std::string(1, '\0')}}},
                      FormCase{"a=%", std::nullopt}, FormCase{"a=%4", std::nullopt},
                      FormCase{"a=%G1", std::nullopt}, FormCase{"%zz=1", std::nullopt},
                      FormCase{"a=1&a=2", std::nullopt}, FormCase{"a=1&a=1", std::nullopt}));

TEST(FormContentType, AcceptsTheFormTypeWithParametersOnly) {
    EXPECT_TRUE(DevBackend::IsFormContentType("application/x-www-form-urlencoded"));
    // Case does not matter and parameters after the semicolon are ignored, but the type must match
    // to its end: one extra letter is refused below.
    EXPECT_TRUE(DevBackend::IsFormContentType("Application/X-WWW-Form-Urlencoded; charset=utf-8"));
    EXPECT_FALSE(DevBackend::IsFormContentType("application/x-www-form-urlencodedx"));
    EXPECT_FALSE(DevBackend::IsFormContentType("multipart/form-data"));
    EXPECT_FALSE(DevBackend::IsFormContentType(""));
}

TEST(Secrets, PasswordHashesVerifyOnlyTheirPasswordAndAreSalted) {
    // Long enough that the random salt and digest cannot contain it by chance.
    const std::string password = "correct horse battery staple";
    const std::string hash = DevBackend::HashPassword(password, DevBackend::PasswordCost::Minimal);
    EXPECT_TRUE(hash.starts_with("$argon2id$")) << hash;
    EXPECT_EQ(hash.find(password), std::string::npos);
    EXPECT_TRUE(DevBackend::VerifyPassword(hash, password));
    EXPECT_FALSE(DevBackend::VerifyPassword(hash, "correct horse battery staplE"));
    EXPECT_FALSE(DevBackend::VerifyPassword(hash, ""));
    // A stored value that is no hash counts as a failed check and does not throw.
    EXPECT_FALSE(DevBackend::VerifyPassword("not a hash", password));
    // A new salt each time gives the same password another hash, so hashes can be checked only
    // through VerifyPassword, not by comparing them.
    EXPECT_NE(DevBackend::HashPassword(password, DevBackend::PasswordCost::Minimal), hash);
}

TEST(Secrets, TokensAreRandomHexAndComparisonsAreExact) {
    std::set<std::string> seen;
    for (int i = 0; i < 50; ++i) {
        const std::string token = DevBackend::RandomTokenHex();
        // 64 hex digits are 32 bytes.
        EXPECT_EQ(token.size(), 64u);
        EXPECT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos);
        seen.insert(token);
    }
    // The set drops repeats, so 50 entries mean that no two tokens were alike.
    EXPECT_EQ(seen.size(), 50u);
    EXPECT_TRUE(DevBackend::SecretsEqual("secret", "secret"));
    EXPECT_FALSE(DevBackend::SecretsEqual("secret", "secreT"));
    EXPECT_FALSE(DevBackend::SecretsEqual("secret", "secret2"));
    EXPECT_FALSE(DevBackend::SecretsEqual("", "x"));
    EXPECT_TRUE(DevBackend::SecretsEqual("", ""));
    // Unlike a password hash, the digest is the same on every call, which finding a token by its
    // digest depends on.
    EXPECT_EQ(DevBackend::TokenDigest("a"), DevBackend::TokenDigest("a"));
    EXPECT_NE(DevBackend::TokenDigest("a"), DevBackend::TokenDigest("b"));
}

TEST(BackendStoreFile, HoldsNeitherPasswordsNorTokensInTheClear) {
    TestSupport::TempDir dir;
    const std::string file = (dir / "backend.db").string();
    std::string access;
    std::string refresh;
    {
        // The scope closes the store before the file's bytes are read.
        DevBackend::BackendStore store(file, DevBackend::PasswordCost::Minimal);
        const auto id = store.AddUser("anna", "plain-text-password");
        const auto tokens = store.IssueTokens(id, 1000, {});
        access = tokens.accessToken;
        refresh = tokens.refreshToken;
        EXPECT_EQ(store.UserOfAccessToken(access, 1000), id);
    }
    const std::string bytes = TestSupport::ReadFile(file);
    // Finding the name and the hash marker shows that the stored rows really are in these bytes;
    // without that, the searches that must find nothing would prove little.
    EXPECT_NE(bytes.find("anna"), std::string::npos);
    EXPECT_NE(bytes.find("$argon2id$"), std::string::npos);
    EXPECT_EQ(bytes.find("plain-text-password"), std::string::npos);
    EXPECT_EQ(bytes.find(access), std::string::npos);
    EXPECT_EQ(bytes.find(refresh), std::string::npos);

    // A reopened store still knows the user and the live token.
    DevBackend::BackendStore reopened(file, DevBackend::PasswordCost::Minimal);
    EXPECT_TRUE(reopened.CheckPassword("anna", "plain-text-password").has_value());
    EXPECT_TRUE(reopened.UserOfAccessToken(access, 1000).has_value());
}

TEST(BackendStoreRecords, RefusesDuplicatesAndUnknownOwners) {
    // ":memory:" is SQLite's name for a database that lives only as long as its connection, so
    // nothing is left on disk.
    DevBackend::BackendStore store(":memory:", DevBackend::PasswordCost::Minimal);
    store.AddUser("anna", "pw");
    EXPECT_THROW(store.AddUser("anna", "other"), DevBackend::StoreError);
    EXPECT_THROW(store.AddUser("", "pw"), DevBackend::StoreError);
    EXPECT_THROW(store.AddUser("ben", ""), DevBackend::StoreError);
    store.AddAccount("anna", "A-1", "Anna", "Berg");
    EXPECT_THROW(store.AddAccount("anna", "A-1", "Again", "Berg"), DevBackend::StoreError);
    EXPECT_THROW(store.AddAccount("nobody", "N-1", "No", "Body"), DevBackend::StoreError);
    // Text that would matter to SQL is just text.
    store.AddAccount("anna", "x'); DROP TABLE users; --", "Robert'", "Tables");
    // A-1 and the account with SQL in its identifier make two; the refused duplicate left no row.
    EXPECT_EQ(store.AccountsOf(1).size(), 2u);
    EXPECT_TRUE(store.CheckPassword("anna", "pw").has_value());
    EXPECT_FALSE(store.CheckPassword("anna' OR '1'='1", "pw").has_value());
}

TEST(BackendStoreTokens, ExpireAtTheirLifetimeAndRefreshTokensAreSpentOnce) {
    DevBackend::BackendStore store(":memory:", DevBackend::PasswordCost::Minimal);
    const auto id = store.AddUser("anna", "pw");
    // Lifetimes for the access and the refresh token, counted from 1000: the access token works
    // through 1009 and is over at 1010, the refresh token is over at 1020.
    const auto tokens = store.IssueTokens(id, 1000, {10, 20});
    EXPECT_EQ(tokens.expiresIn, 10);
    EXPECT_TRUE(store.UserOfAccessToken(tokens.accessToken, 1009).has_value());
    EXPECT_FALSE(store.UserOfAccessToken(tokens.accessToken, 1010).has_value());
    // Asked at 1000, when both tokens are live, so the refusal is about the kind of token and not
    // its age.
    EXPECT_FALSE(store.UserOfAccessToken(tokens.refreshToken, 1000).has_value());

    EXPECT_FALSE(store.Refresh(tokens.refreshToken, 1020, {10, 20}).has_value());  // expired
    const auto second = store.IssueTokens(id, 2000, {10, 20});
    // 2019 is the last moment before the refresh token of 2000 + 20 runs out.
    const auto third = store.Refresh(second.refreshToken, 2019, {10, 20});
    ASSERT_TRUE(third.has_value());
    // The same moment as the refresh that worked, so it fails because the token was used, not
    // because it expired.
    EXPECT_FALSE(store.Refresh(second.refreshToken, 2019, {10, 20}).has_value());
    // The new access token counts from the refresh, not from the first issue: 2019 + 10 is 2029,
    // so 2028 is still inside.
    EXPECT_TRUE(store.UserOfAccessToken(third->accessToken, 2028).has_value());
}

}  // namespace
