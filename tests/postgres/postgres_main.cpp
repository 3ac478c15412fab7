// The tests of the PostgreSQL store, with one scratch server for the whole
// run: its connection string reaches the tests in WYRMDELVE_TEST_POSTGRES.
// Where the machine cannot start one, the tests that need it skip and the
// run ends with status 77, which CTest reports as skipped, after a line
// that says why.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <variant>

#include "postgres/postgres_fixture.hpp"
#include "postgres/scratch_cluster.hpp"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Only the run's own server: the tests empty the database they are given.
    ::unsetenv(wyrm::testing::kTestServerVariable);
    const auto tools = wyrm::testing::findClusterTools();
    std::unique_ptr<wyrm::testing::ScratchCluster> cluster;
    if (const auto* tool = std::get_if<wyrm::testing::ClusterTools>(&tools)) {
        try {
            cluster = std::make_unique<wyrm::testing::ScratchCluster>(*tool);
        } catch (const std::exception& failure) {
            std::cerr << "the tests' PostgreSQL server did not start: " << failure.what() << '\n';
            return 1;
        }
        ::setenv(wyrm::testing::kTestServerVariable, cluster->connectionString().c_str(), 1);
    } else {
        std::cout << "SKIPPED: the store's PostgreSQL tests need a server: "
                  << std::get<std::string>(tools) << '\n';
    }
    const bool skipped = cluster == nullptr;
    const int status = RUN_ALL_TESTS();
    cluster.reset();
    return status == 0 && skipped ? 77 : status;
}
