#include "store/postgres/postgres_connection.hpp"

#include <string>
#include <vector>

#include "store/postgres/connection_secret.hpp"
#include "store/postgres/libpq_library.hpp"
#include "store/postgres/postgres_error.hpp"

namespace wyrm {

namespace {

// What libpq said about the statement that failed, on one line.
PostgresError statementError(pg_conn* connection, const PGresult* result) {
    const char* primary =
        result == nullptr ? nullptr : libpq().resultErrorField(result, PG_DIAG_MESSAGE_PRIMARY);
    const char* state =
        result == nullptr ? nullptr : libpq().resultErrorField(result, PG_DIAG_SQLSTATE);
    // Without a primary message the server never answered (the connection
    // was lost, or libpq ran out of memory): libpq's own message says why.
    const std::string message = primary != nullptr ? primary : libpq().errorMessage(connection);
    return {"PostgreSQL: " + oneLine(message), state != nullptr ? state : ""};
}

// The server's notices (a table dropped with its dependants, a role that
// was not there to drop) are its remarks, not failures. libpq prints them
// to standard error, which is the player's terminal: they are let go.
void ignoreNotice(void* /*context*/, const char* /*message*/) {}

}  // namespace

void PostgresConnection::Closer::operator()(pg_conn* connection) const {
    libpq().finish(connection);
}

PostgresConnection::PostgresConnection(std::string_view connectionString) {
    const std::string text(connectionString);
    // The defaults come before the string, so that the admin's own settings
    // win; the encoding comes after it, since every text of the game is
    // UTF-8. A server that never answers is given up after ten seconds
    // rather than holding a player's login for ever, and so is a statement
    // whose server went away without a word (its machine down, the network
    // cut), which TCP alone would wait for a quarter of an hour.
    const char* const keywords[] = {"fallback_application_name", "connect_timeout",
                                    "tcp_user_timeout",          "dbname",
                                    "client_encoding",           nullptr};
    const char* const values[] = {"wyrmdelve", "10", "10000", text.c_str(), "UTF8", nullptr};
    connection_.reset(libpq().connectdbParams(keywords, values, 1));
    if (connection_ == nullptr) {
        throw PostgresError("the store's PostgreSQL server cannot be reached: out of memory", "");
    }
    if (libpq().status(connection_.get()) != CONNECTION_OK) {
        const std::string message = withoutSecrets(libpq().errorMessage(connection_.get()), text);
        throw PostgresError("the store's PostgreSQL server cannot be reached: " + oneLine(message),
                            "");
    }
    libpq().setNoticeProcessor(connection_.get(), ignoreNotice, nullptr);
}

bool PostgresConnection::lost() const {
    return libpq().status(connection_.get()) != CONNECTION_OK;
}

void PostgresConnection::reconnect() {
    libpq().reset(connection_.get());
    if (lost()) {
        // libpq's reason names the server, never the password (which the
        // connection string it already read is not quoted with).
        throw PostgresError("the store's PostgreSQL server cannot be reached: " +
                                oneLine(libpq().errorMessage(connection_.get())),
                            "");
    }
}

PostgresResult PostgresConnection::run(Sql statement, std::span<const SqlValue> parameters) {
    std::vector<const char*> values;
    values.reserve(parameters.size());
    for (const SqlValue& parameter : parameters) {
        values.push_back(parameter.textOrNull());
    }
    PGresult* const answer =
        libpq().execParams(connection_.get(), statement.text(), static_cast<int>(values.size()),
                           nullptr, values.data(), nullptr, nullptr, 0);
    PostgresResult result(answer);  // freed on every way out
    const ExecStatusType status =
        answer == nullptr ? PGRES_FATAL_ERROR : libpq().resultStatus(answer);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        throw statementError(connection_.get(), answer);
    }
    return result;
}

}  // namespace wyrm
