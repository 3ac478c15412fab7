#include "store/postgres/connection_secret.hpp"

#include <algorithm>
#include <vector>

#include "store/postgres/libpq_library.hpp"

namespace wyrm {

namespace {

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// A URI's %XX decoded; a broken escape is kept as written.
std::string percentDecoded(std::string_view text) {
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            const int high = hexDigit(text[i + 1]);
            const int low = hexDigit(text[i + 2]);
            if (high >= 0 && low >= 0) {
                decoded += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        decoded += text[i];
    }
    return decoded;
}

// The passwords of a URI as written: in its user part (user:PASSWORD@) and
// in its parameters (?password=PASSWORD).
void uriPasswords(std::string_view uri, std::vector<std::string>& found) {
    const std::size_t schemeEnd = uri.find("://");
    const std::string_view rest = uri.substr(schemeEnd + 3);
    // libpq ends the user part at the first '@', and a '/' ends the hosts.
    const std::size_t userEnd = rest.find_first_of("@/");
    if (userEnd != std::string_view::npos && rest[userEnd] == '@') {
        const std::string_view user = rest.substr(0, userEnd);
        const std::size_t colon = user.find(':');
        if (colon != std::string_view::npos) {
            found.emplace_back(user.substr(colon + 1));
        }
    }
    const std::size_t query = rest.find('?');
    if (query == std::string_view::npos) {
        return;
    }
    std::string_view parameters = rest.substr(query + 1);
    while (!parameters.empty()) {
        const std::size_t end = parameters.find('&');
        const std::string_view parameter = parameters.substr(0, end);
        if (startsWith(parameter, "password=")) {
            found.emplace_back(parameter.substr(9));
        }
        parameters =
            end == std::string_view::npos ? std::string_view{} : parameters.substr(end + 1);
    }
}

bool blank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The passwords of a keyword=value string as written and as unquoted, even
// where the string is broken (an unclosed quote runs to its end).
void keywordPasswords(std::string_view text, std::vector<std::string>& found) {
    std::size_t i = 0;
    const auto skipBlanks = [&] {
        while (i < text.size() && blank(text[i])) {
            ++i;
        }
    };
    while (i < text.size()) {
        skipBlanks();
        const std::size_t keyStart = i;
        while (i < text.size() && text[i] != '=' && !blank(text[i])) {
            ++i;
        }
        const std::string_view key = text.substr(keyStart, i - keyStart);
        skipBlanks();
        if (i < text.size() && text[i] == '=') {
            ++i;
        }
        skipBlanks();
        const std::size_t valueStart = i;
        std::string unquoted;
        if (i < text.size() && text[i] == '\'') {
            ++i;
            while (i < text.size() && text[i] != '\'') {
                if (text[i] == '\\' && i + 1 < text.size()) {
                    ++i;
                }
                unquoted += text[i++];
            }
            if (i < text.size()) {
                ++i;
            }
        } else {
            while (i < text.size() && !blank(text[i])) {
                if (text[i] == '\\' && i + 1 < text.size()) {
                    ++i;
                }
                unquoted += text[i++];
            }
        }
        if (key == "password") {
            found.emplace_back(text.substr(valueStart, i - valueStart));
            found.push_back(std::move(unquoted));
        }
    }
}

// The password as libpq itself reads it, where it can read the string.
void parsedPassword(std::string_view connectionString, std::vector<std::string>& found) {
    const std::string text(connectionString);
    char* error = nullptr;
    PQconninfoOption* options = libpq().conninfoParse(text.c_str(), &error);
    libpq().freemem(error);
    if (options == nullptr) {
        return;
    }
    for (const PQconninfoOption* option = options; option->keyword != nullptr; ++option) {
        if (std::string_view(option->keyword) == "password" && option->val != nullptr) {
            found.emplace_back(option->val);
        }
    }
    libpq().conninfoFree(options);
}

void replaceAll(std::string& text, std::string_view what, std::string_view with) {
    for (std::size_t at = text.find(what); at != std::string::npos;
         at = text.find(what, at + with.size())) {
        text.replace(at, what.size(), with);
    }
}

}  // namespace

std::string withoutSecrets(std::string_view message, std::string_view connectionString) {
    std::vector<std::string> secrets;
    if (startsWith(connectionString, "postgresql://") ||
        startsWith(connectionString, "postgres://")) {
        uriPasswords(connectionString, secrets);
        const std::size_t written = secrets.size();
        for (std::size_t i = 0; i < written; ++i) {
            secrets.push_back(percentDecoded(secrets[i]));
        }
    } else {
        keywordPasswords(connectionString, secrets);
    }
    parsedPassword(connectionString, secrets);
    std::erase_if(secrets, [](const std::string& secret) { return secret.empty(); });
    // The longest first, so that a password holding a shorter spelling of
    // itself (its decoded form) leaves no piece behind.
    std::sort(secrets.begin(), secrets.end(),
              [](const std::string& a, const std::string& b) { return a.size() > b.size(); });

    std::string text(message);
    if (!connectionString.empty()) {
        replaceAll(text, connectionString, "<the connection string>");
    }
    for (const std::string& secret : secrets) {
        replaceAll(text, secret, "***");
    }
    return text;
}

}  // namespace wyrm
