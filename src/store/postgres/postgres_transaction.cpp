#include "store/postgres/postgres_transaction.hpp"

namespace wyrm {

PostgresTransaction::PostgresTransaction(PostgresConnection& connection) : connection_(connection) {
    connection_.run("BEGIN");
}

PostgresTransaction::~PostgresTransaction() {
    if (!open_) {
        return;
    }
    try {
        connection_.run("ROLLBACK");
    } catch (...) {  // NOLINT(bugprone-empty-catch): a lost connection rolls back by itself
    }
}

void PostgresTransaction::commit() {
    open_ = false;
    connection_.run("COMMIT");
}

}  // namespace wyrm
