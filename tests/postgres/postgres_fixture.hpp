#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "store/postgres/postgres_connection.hpp"

namespace wyrm::testing {

inline constexpr const char* kTestServerVariable = "WYRMDELVE_TEST_POSTGRES";

// A test on the run's scratch server, with a connection to an emptied
// database (skipped where the run has no server; the run says why).
class PostgresTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* server = std::getenv(kTestServerVariable);
        if (server == nullptr) {
            GTEST_SKIP() << "no PostgreSQL server for this run";
        }
        server_ = server;
        connection_.emplace(server_);
        connection_->run("DROP SCHEMA public CASCADE");
        connection_->run("CREATE SCHEMA public");
    }

    // Another connection to the same database, as another host would have.
    [[nodiscard]] PostgresConnection connect() const { return PostgresConnection(server_); }
    [[nodiscard]] const std::string& server() const { return server_; }
    PostgresConnection& connection() { return *connection_; }

  private:
    std::string server_;
    std::optional<PostgresConnection> connection_;
};

}  // namespace wyrm::testing
