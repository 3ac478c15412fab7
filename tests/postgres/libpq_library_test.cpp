#include "store/postgres/libpq_library.hpp"

#include <gtest/gtest.h>

#include <string>

#include "postgres/postgres_fixture.hpp"
#include "store/postgres/postgres_error.hpp"

namespace wyrm {
namespace {

struct MissingCase {
    const char* name;
    const char* file;
    // What the one line must say: the library, and what became of it.
    std::string start;
    std::string detail;
};

class LibpqMissingTest : public ::testing::TestWithParam<MissingCase> {};

// A machine without libpq5 (or with something else under its name) refuses
// the lobby's store with one line that says what to install, not a crash.
TEST_P(LibpqMissingTest, RefusesWithOneLineThatNamesTheLibrary) {
    const MissingCase& c = GetParam();
    const std::string line = testing::lineOf<PostgresError>([&] { (void)loadLibpq(c.file); });
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    EXPECT_TRUE(line.starts_with(c.start)) << line;
    EXPECT_NE(line.find(c.detail), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(
    Files, LibpqMissingTest,
    ::testing::Values(
        MissingCase{"not_installed", "libpq-wyrmdelve-absent.so.5",
                    "the PostgreSQL client library libpq-wyrmdelve-absent.so.5 cannot be loaded "
                    "(Debian's package libpq5): ",
                    "libpq-wyrmdelve-absent.so.5"},
        // The C library is there, but holds none of libpq's functions.
        MissingCase{"not_libpq", "libc.so.6", "the PostgreSQL client library libc.so.6 lacks ",
                    "PQconnectdbParams"}),
    [](const ::testing::TestParamInfo<MissingCase>& each) { return std::string(each.param.name); });

TEST(LibpqLibraryTest, TheInstalledLibraryHasEveryFunction) {
    const LibpqFunctions& functions = libpq();
    EXPECT_NE(functions.connectdbParams, nullptr);
    EXPECT_NE(functions.conninfoFree, nullptr);
    // Loaded once: the same table at every call.
    EXPECT_EQ(&libpq(), &functions);
}

}  // namespace
}  // namespace wyrm
