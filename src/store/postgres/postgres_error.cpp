#include "store/postgres/postgres_error.hpp"

namespace wyrm {

std::string oneLine(std::string_view message) {
    std::string line;
    bool blankPending = false;
    for (const char c : message) {
        const bool blank = c == ' ' || c == '\t' || c == '\n' || c == '\r';
        if (blank) {
            blankPending = !line.empty();
            continue;
        }
        if (blankPending) {
            line += ' ';
            blankPending = false;
        }
        // The server may quote a value it refused, which can come from
        // outside: no control character of it reaches a terminal or a log.
        const bool control = static_cast<unsigned char>(c) < 0x20 || c == '\x7f';
        line += control ? '?' : c;
    }
    return line;
}

}  // namespace wyrm
