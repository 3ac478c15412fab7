#pragma once

#include <initializer_list>
#include <memory>
#include <span>
#include <string_view>

#include "store/postgres/postgres_result.hpp"
#include "store/postgres/sql.hpp"

struct pg_conn;

namespace wyrm {

// One connection to the store's PostgreSQL server, closed when it goes.
// Every statement is a literal with its values as parameters (see Sql), so
// nothing from outside is ever read as SQL; every failure is a
// PostgresError of one line.
class PostgresConnection {
  public:
    // Connects with a libpq connection string (keywords or a postgresql://
    // URI). Throws PostgresError, whose line never holds the password.
    explicit PostgresConnection(std::string_view connectionString);

    // Runs one statement (never several: the server refuses a second one in
    // a parameterised call) and returns its rows.
    PostgresResult run(Sql statement, std::span<const SqlValue> parameters);
    PostgresResult run(Sql statement, std::initializer_list<SqlValue> parameters = {}) {
        return run(statement, std::span<const SqlValue>(parameters.begin(), parameters.size()));
    }

    // Whether the connection was lost (the server restarted, the network
    // failed): every statement fails until it is made again.
    [[nodiscard]] bool lost() const;
    // Connects again with the same settings. What a lost statement did is
    // for its caller to know: only one that may run twice (a lease asked for
    // again by its holder, a row written again) is run again. Throws
    // PostgresError when the server still cannot be reached.
    void reconnect();

  private:
    struct Closer {
        void operator()(pg_conn* connection) const;
    };

    std::unique_ptr<pg_conn, Closer> connection_;
};

}  // namespace wyrm
