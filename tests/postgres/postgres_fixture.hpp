#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <latch>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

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
    [[nodiscard]] std::vector<PostgresConnection> connect(std::size_t count) const {
        std::vector<PostgresConnection> connections;
        connections.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            connections.push_back(connect());
        }
        return connections;
    }
    [[nodiscard]] const std::string& server() const { return server_; }
    PostgresConnection& connection() { return *connection_; }

  private:
    std::string server_;
    std::optional<PostgresConnection> connection_;
};

// The one line the call fails with, as a Problem (PostgresError from the
// connection, StoreProblem from the index); a failure of the test when the
// call does not fail.
template <typename Problem>
std::string lineOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const Problem& problem) {
        return problem.what();
    }
    ADD_FAILURE() << "the call did not fail";
    return {};
}

// Runs the action once for each connection, all at the same moment, each on
// a thread of its own, as hosts asking the store together would; returns
// when every one is done.
inline void atOnce(std::span<PostgresConnection> connections,
                   const std::function<void(PostgresConnection&, std::size_t)>& action) {
    std::latch start(static_cast<std::ptrdiff_t>(connections.size()));
    std::vector<std::jthread> threads;
    threads.reserve(connections.size());
    for (std::size_t i = 0; i < connections.size(); ++i) {
        threads.emplace_back([&, i] {
            start.arrive_and_wait();
            action(connections[i], i);
        });
    }
}

}  // namespace wyrm::testing
