// The store's cases every engine of its index passes alike, here over
// PostgreSQL on the run's scratch server, each case with an emptied
// database; SQLite's run of the same cases is in the main test program.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "postgres/postgres_fixture.hpp"
#include "store/game_store.hpp"
#include "store/postgres/postgres_index.hpp"
#include "support/store_engine_cases.hpp"

namespace wyrm {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::StoreEngine;
using testing::StoreEngineTest;

// The run's server, whose database each case empties as it readies.
std::optional<std::string> emptiedServer() {
    const char* server = std::getenv(testing::kTestServerVariable);
    if (server == nullptr) {
        return "no PostgreSQL server for this run";
    }
    PostgresConnection emptied(server);
    emptied.run("DROP SCHEMA public CASCADE");
    emptied.run("CREATE SCHEMA public");
    return std::nullopt;
}

std::unique_ptr<GameIndex> postgresIndex(const std::string& session) {
    return std::make_unique<PostgresIndex>(std::getenv(testing::kTestServerVariable),
                                           LeaseHolder{.host = "here", .session = session}, 60s);
}

INSTANTIATE_TEST_SUITE_P(
    Engines, StoreEngineTest,
    ::testing::Values(StoreEngine{
        .name = "Postgres",
        .ready = emptiedServer,
        .index = [](const fs::path&, const std::string& session) { return postgresIndex(session); },
        .open =
            [](const fs::path& folder) {
                auto store = std::make_unique<GameStore>(folder.string(), StoreLayout::Lobby,
                                                         postgresIndex("1"));
                store->catchUpAll();
                return store;
            }}),
    testing::engineName);

}  // namespace
}  // namespace wyrm
