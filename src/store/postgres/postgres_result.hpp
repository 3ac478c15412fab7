#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

struct pg_result;

namespace wyrm {

// The answer to one statement: its rows, each value read as text (libpq's
// text format), an integer or a truth. Frees libpq's result when it goes.
class PostgresResult {
  public:
    explicit PostgresResult(pg_result* result);

    [[nodiscard]] int rows() const;
    // The rows an INSERT, UPDATE or DELETE touched.
    [[nodiscard]] std::int64_t rowsAffected() const;

    [[nodiscard]] bool isNull(int row, int column) const;
    // Empty for NULL; valid while this result lives.
    [[nodiscard]] std::string_view text(int row, int column) const;
    // Throws PostgresError when the value is not a whole number.
    [[nodiscard]] std::int64_t integer(int row, int column) const;
    [[nodiscard]] bool truth(int row, int column) const;

  private:
    struct Freer {
        void operator()(pg_result* result) const;
    };

    // A row or column past the result's is a fault of the caller's query.
    void checkCell(int row, int column) const;

    std::unique_ptr<pg_result, Freer> result_;
};

}  // namespace wyrm
