#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace wyrm {

// A failure of the store's PostgreSQL server or of the way to it, told as
// one line (libpq's own messages run over several, with hints on tabbed
// lines) that never holds the connection's password. The SQLSTATE code, when
// the server gave one, lets a caller tell a lost race (a serialization
// failure, a unique key taken) from a fault.
class PostgresError : public std::runtime_error {
  public:
    PostgresError(const std::string& line, std::string sqlState)
        : std::runtime_error(line), sqlState_(std::move(sqlState)) {}

    // Five characters ("23505"), or empty when the failure was not the
    // server's answer to a statement (no connection, a lost connection).
    [[nodiscard]] const std::string& sqlState() const { return sqlState_; }

  private:
    std::string sqlState_;
};

// A message of libpq's or the server's on one line: its lines joined by a
// space, runs of blanks made one, no blank at either end, and any other
// control character shown as '?'.
[[nodiscard]] std::string oneLine(std::string_view message);

}  // namespace wyrm
