#pragma once

#include "store/postgres/postgres_connection.hpp"

namespace wyrm {

// A transaction on a connection that is rolled back unless it was
// committed, so that a throw halfway through a change (a migration, a lost
// race) leaves the store as it was.
class PostgresTransaction {
  public:
    explicit PostgresTransaction(PostgresConnection& connection);
    ~PostgresTransaction();
    PostgresTransaction(const PostgresTransaction&) = delete;
    PostgresTransaction& operator=(const PostgresTransaction&) = delete;

    void commit();

  private:
    PostgresConnection& connection_;
    bool open_ = true;
};

}  // namespace wyrm
