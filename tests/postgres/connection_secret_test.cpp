#include "store/postgres/connection_secret.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/postgres/postgres_connection.hpp"
#include "store/postgres/postgres_error.hpp"

namespace wyrm {
namespace {

struct SecretCase {
    const char* name;
    const char* connectionString;
    // Every spelling of the password that must never show.
    std::vector<std::string> spellings;
};

class ConnectionSecretTest : public ::testing::TestWithParam<SecretCase> {};

// Connection strings that fail, each before any server is reached (no
// such socket folder, or a string libpq cannot read, which it quotes).
// What the failure says is one line without the password.
TEST_P(ConnectionSecretTest, AFailedConnectionNeverShowsThePassword) {
    const SecretCase& c = GetParam();
    try {
        PostgresConnection connection(c.connectionString);
        FAIL() << "connected with " << c.name;
    } catch (const PostgresError& failure) {
        const std::string line = failure.what();
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        EXPECT_TRUE(line.starts_with("the store's PostgreSQL server cannot be reached: ")) << line;
        EXPECT_GT(line.size(),
                  std::string_view("the store's PostgreSQL server cannot be reached: ").size());
        for (const std::string& spelling : c.spellings) {
            EXPECT_EQ(line.find(spelling), std::string::npos) << spelling << " in: " << line;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Strings, ConnectionSecretTest,
    ::testing::Values(
        // libpq quotes the whole URI it cannot read.
        SecretCase{"uri_quoted_whole", "postgresql://hero:s3cr3t-horse@[::1/db", {"s3cr3t-horse"}},
        SecretCase{"uri_encoded",
                   "postgresql://hero:s3cr3t%2Dhorse@[::1/db",
                   {"s3cr3t%2Dhorse", "s3cr3t-horse"}},
        // ...and the token of it with a broken escape, the password itself.
        SecretCase{"uri_broken_escape",
                   "postgresql://hero:s3cr3t%ZZhorse@localhost/db",
                   {"s3cr3t%ZZhorse", "s3cr3t"}},
        SecretCase{"uri_parameter",
                   "postgresql:///db?host=/nonexistent-wyrmdelve&password=s3cr3t-horse&port=9x",
                   {"s3cr3t-horse"}},
        SecretCase{"uri_no_server",
                   "postgresql://hero:s3cr3t-horse@/db?host=/nonexistent-wyrmdelve",
                   {"s3cr3t-horse"}},
        SecretCase{"keywords_no_server",
                   "host=/nonexistent-wyrmdelve user=hero password=s3cr3t-horse",
                   {"s3cr3t-horse"}},
        SecretCase{"keywords_unclosed_quote",
                   "host=/nonexistent-wyrmdelve password='s3cr3t horse",
                   {"s3cr3t horse", "s3cr3t"}},
        SecretCase{"keywords_bad_option",
                   "host=/nonexistent-wyrmdelve password=s3cr3t-horse bogus=1",
                   {"s3cr3t-horse"}}),
    [](const ::testing::TestParamInfo<SecretCase>& each) { return std::string(each.param.name); });

TEST(ConnectionSecret, EverySpellingOfThePasswordIsTakenOut) {
    EXPECT_EQ(withoutSecrets(R"(bad "postgresql://u:pa%73s@h/d" and "pa%73s" and "pass")",
                             "postgresql://u:pa%73s@h/d"),
              R"(bad "<the connection string>" and "***" and "***")");
    EXPECT_EQ(withoutSecrets("it's a secret, he said", R"(host=h password='it\'s a secret')"),
              "***, he said");
    EXPECT_EQ(withoutSecrets("nothing to hide here", "host=h user=hero"), "nothing to hide here");
}

TEST(PostgresMessage, IsOneLineWithoutControlCharacters) {
    EXPECT_EQ(oneLine("could not connect\n\tIs the server running?\n"),
              "could not connect Is the server running?");
    EXPECT_EQ(oneLine("  a  \r\n b "), "a b");
    EXPECT_EQ(oneLine("name \"\x1b[2Jhero\x7f\""), "name \"?[2Jhero?\"");
}

}  // namespace
}  // namespace wyrm
