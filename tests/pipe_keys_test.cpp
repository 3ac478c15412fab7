/*
 * Checks how bytes read from a pipe are cut into keys: the reads are fed in turn to one PipeKeys,
 * which is then emptied, and the keys are compared in order.
 */
#include "platform/plain/pipe_keys.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/terminal.hpp"

namespace wyrm {
namespace {

// One PipeKeys takes all the reads, so a carriage return that ends one read can still be joined
// with the line feed that opens the next.
std::vector<std::string> keysOf(std::initializer_list<std::string_view> reads) {
    PipeKeys keys;
    for (const std::string_view bytes : reads) {
        keys.feed(bytes);
    }
    std::vector<std::string> taken;
    while (!keys.empty()) {
        taken.push_back(keys.take());
    }
    return taken;
}

TEST(PipeKeys, EachCharacterIsAKeyAndEveryLineEndIsOneEnter) {
    using Keys = std::vector<std::string>;
    const std::string enter = key::kEnter;
    struct Case {
        std::initializer_list<std::string_view> reads;
        Keys keys;
    };
    // The zero byte needs a view with an explicit length, as a plain literal would end there.
    const Case cases[] = {
        {{" Ann\nk1"}, {" ", "A", "n", "n", enter, "k", "1"}},
        {{"a\r\nb"}, {"a", enter, "b"}},
        {{"a\r", "\nb"}, {"a", enter, "b"}},  // a line end split between reads
        {{"a\rb\n\n"}, {"a", enter, "b", enter, enter}},
        {{"\r\r"}, {enter, enter}},
        {{std::string_view("x\x08y\x7f", 4)}, {"x", key::kBackspace, "y", key::kBackspace}},
        {{"\x1b[A"}, {key::kEscape, "[", "A"}},
        {{std::string_view("a\0b", 3)}, {"a", "b"}},
        {{"caf\xc3\xa9!"}, {"c", "a", "f", "!"}},
        {{"\x0c"}, {"\x0c"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(keysOf(c.reads), c.keys) << *c.reads.begin();
    }
}

}  // namespace
}  // namespace wyrm
