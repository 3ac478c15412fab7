#pragma once

#include <string>
#include <string_view>

namespace wyrm {

// The message of a connection that failed, with the connection string's
// password taken out. libpq quotes a connection string it cannot read
// (a URI whole, a token of it), and the password may sit in either form:
// postgresql://user:PASSWORD@host/db or host=... password=PASSWORD. So the
// whole string and every spelling of its password (as written, as libpq
// decodes it) are replaced before the message goes anywhere.
[[nodiscard]] std::string withoutSecrets(std::string_view message,
                                         std::string_view connectionString);

}  // namespace wyrm
