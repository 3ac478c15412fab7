/*
 * Reads one libpq result through the functions libpq() gives, turning its text cells into C++
 * values. Cell readers pass through checkCell first, and integer and truth build on text, so
 * bounds are checked in one place.
 */
#include "store/postgres/postgres_result.hpp"

#include <charconv>
#include <stdexcept>
#include <string>

#include "store/postgres/libpq_library.hpp"
#include "store/postgres/postgres_error.hpp"

namespace wyrm {

void PostgresResult::Freer::operator()(pg_result* result) const {
    libpq().clear(result);
}

PostgresResult::PostgresResult(pg_result* result) : result_(result) {}

int PostgresResult::rows() const {
    return libpq().ntuples(result_.get());
}

// libpq gives this count as text, empty for a statement that has none; nothing is then parsed and
// the answer stays 0.
std::int64_t PostgresResult::rowsAffected() const {
    const std::string_view count = libpq().cmdTuples(result_.get());
    std::int64_t rows = 0;
    std::from_chars(count.data(), count.data() + count.size(), rows);
    return rows;
}

// Checked here because libpq answers a position out of range with a null pointer, which text would
// wrap in a view.
void PostgresResult::checkCell(int row, int column) const {
    if (row < 0 || row >= libpq().ntuples(result_.get()) || column < 0 ||
        column >= libpq().nfields(result_.get())) {
        throw std::out_of_range("no row " + std::to_string(row) + ", column " +
                                std::to_string(column) + " in the store's answer");
    }
}

bool PostgresResult::isNull(int row, int column) const {
    checkCell(row, column);
    return libpq().getisnull(result_.get(), row, column) == 1;
}

std::string_view PostgresResult::text(int row, int column) const {
    checkCell(row, column);
    return {libpq().getvalue(result_.get(), row, column),
            static_cast<std::size_t>(libpq().getlength(result_.get(), row, column))};
}

// The whole cell must be digits with an optional minus: "12" gives 12, while "12.5", a number too
// large and NULL, read as empty, throw.
std::int64_t PostgresResult::integer(int row, int column) const {
    const std::string_view value = text(row, column);
    std::int64_t number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (error != std::errc{} || end != value.data() + value.size() || value.empty()) {
        throw PostgresError("the store answered \"" + oneLine(value) + "\" where a number belongs",
                            "");
    }
    return number;
}

// The server writes a boolean as t or f in text format; NULL reads as false.
bool PostgresResult::truth(int row, int column) const {
    return text(row, column) == "t";
}

}  // namespace wyrm
