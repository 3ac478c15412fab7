/*
 * Checks PostgresConnection against the run's live server: parameters and results, refusals, a
 * lost session, and transactions. Each test inherits PostgresTest, whose SetUp connects and
 * recreates the public schema, so tables made by one test are gone before the next. Statements go
 * through connection().run, and failures are read as the text of a PostgresError, either caught
 * directly or through lineOf. Tests that need a second session open one with connect() or from the
 * server() string.
 */
#include "store/postgres/postgres_connection.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

#include "postgres/postgres_fixture.hpp"
#include "store/postgres/postgres_error.hpp"
#include "store/postgres/postgres_transaction.hpp"

namespace wyrm {
namespace {

using testing::PostgresTest;

TEST_F(PostgresTest, ValuesTravelAsDataNeverAsSql) {
    connection().run("CREATE TABLE heroes (name text, gold bigint)");
    const std::string name = "Bob'); DROP TABLE heroes; --";
    // The gold value is above 2147483647, so it comes back intact only if 64 bits are kept all the
    // way.
    connection().run("INSERT INTO heroes (name, gold) VALUES ($1, $2)", {name, 1234567890123});
    connection().run("INSERT INTO heroes (name, gold) VALUES ($1, $2)", {"Ann", std::nullopt});

    // Descending order puts the name starting with B in row 0 and Ann in row 1, which the checks
    // below rely on.
    const PostgresResult heroes =
        connection().run("SELECT name, gold FROM heroes ORDER BY name DESC");
    ASSERT_EQ(heroes.rows(), 2);
    EXPECT_EQ(heroes.text(0, 0), name);
    EXPECT_EQ(heroes.integer(0, 1), 1234567890123);
    EXPECT_EQ(heroes.text(1, 0), "Ann");
    EXPECT_TRUE(heroes.isNull(1, 1));
    EXPECT_FALSE(heroes.isNull(0, 1));
    // Two rows are numbered 0 and 1, so row 2 is the first one out of range.
    EXPECT_THROW((void)heroes.text(2, 0), std::out_of_range);
    EXPECT_THROW((void)heroes.integer(0, 0), PostgresError);
    EXPECT_EQ(connection().run("DELETE FROM heroes WHERE gold IS NULL").rowsAffected(), 1);
}

TEST_F(PostgresTest, AStatementRefusedIsOneLineWithItsCode) {
    try {
        connection().run("SELECT * FROM no_such_table WHERE name = $1", {"x"});
        FAIL() << "no refusal";
    } catch (const PostgresError& failure) {
        const std::string line = failure.what();
        EXPECT_EQ(line, "PostgreSQL: relation \"no_such_table\" does not exist");
        EXPECT_EQ(failure.sqlState(), "42P01");
    }
    // Two statements in one never run: a value pasted in could not stack a
    // second one, even if someone tried.
    const std::string twice =
        testing::lineOf<PostgresError>([&] { connection().run("SELECT 1; SELECT 2"); });
    EXPECT_NE(twice.find("multiple commands"), std::string::npos) << twice;
}

TEST_F(PostgresTest, AWrongPasswordIsRefusedWithoutShowingIt) {
    // Roles belong to the whole cluster, so recreating the schema does not remove one left by an
    // earlier test.
    connection().run("DROP ROLE IF EXISTS guarded");
    connection().run("CREATE ROLE guarded LOGIN PASSWORD 'right-horse'");
    // server() already names a user; libpq takes the last value given for a keyword, so the
    // appended user wins.
    const std::string line = testing::lineOf<PostgresError>(
        [&] { PostgresConnection wrong(server() + " user=guarded password=wrong-s3cr3t-horse"); });
    EXPECT_NE(line.find("password authentication failed"), std::string::npos) << line;
    EXPECT_EQ(line.find("wrong-s3cr3t-horse"), std::string::npos) << line;
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    // The right password gets in, so the refusal above was due to the password and not to the
    // role.
    EXPECT_NO_THROW(PostgresConnection(server() + " user=guarded password=right-horse"));
}

// A remark of the server's (a notice) is no failure, and standard error is
// the player's terminal: nothing of it is printed there.
TEST_F(PostgresTest, TheServersRemarksNeverReachTheTerminal) {
    ::testing::internal::CaptureStderr();
    // Dropping a missing table with IF EXISTS succeeds with a notice, which libpq prints to
    // standard error by default.
    connection().run("DROP TABLE IF EXISTS no_such_table");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST_F(PostgresTest, ALostConnectionIsOneLine) {
    PostgresConnection other = connect();
    const std::int64_t backend = other.run("SELECT pg_backend_pid()").integer(0, 0);
    // The first connection ends the other's session from the server side, so the other finds out
    // only at its next statement.
    connection().run("SELECT pg_terminate_backend($1)", {backend});
    const std::string line = testing::lineOf<PostgresError>([&] { other.run("SELECT 1"); });
    EXPECT_TRUE(line.starts_with("PostgreSQL: ")) << line;
    EXPECT_GT(line.size(), std::string_view("PostgreSQL: ").size()) << line;
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    EXPECT_TRUE(other.lost());

    other.reconnect();
    EXPECT_FALSE(other.lost());
    EXPECT_EQ(other.run("SELECT $1::int + 1", {41}).integer(0, 0), 42);
}

TEST_F(PostgresTest, ATransactionLeftUncommittedIsRolledBack) {
    connection().run("CREATE TABLE heroes (name text)");
    try {
        PostgresTransaction transaction(connection());
        connection().run("INSERT INTO heroes VALUES ($1)", {"Lost"});
        // Unwinding destroys the transaction before the handler runs, with commit never reached.
        throw std::runtime_error("a fault halfway");
    } catch (const std::runtime_error&) {
    }
    {
        // Uses the same connection again, so this also needs the first transaction to have been
        // ended.
        PostgresTransaction transaction(connection());
        connection().run("INSERT INTO heroes VALUES ($1)", {"Kept"});
        transaction.commit();
    }
    const PostgresResult heroes = connection().run("SELECT name FROM heroes");
    ASSERT_EQ(heroes.rows(), 1);
    EXPECT_EQ(heroes.text(0, 0), "Kept");
}

}  // namespace
}  // namespace wyrm
