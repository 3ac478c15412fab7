// Any typed line: the parsers answer or refuse, never crash, and what they
// accept keeps their promises.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "console/line_parser.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    if (const auto text = wyrm::parseTextLine(line)) {
        if (text->size() > line.size()) {
            std::abort();
        }
    }
    if (const auto number = wyrm::parseNumberLine(line)) {
        if (!std::isfinite(*number)) {
            std::abort();
        }
    }
    return 0;
}
