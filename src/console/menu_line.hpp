#pragma once

#include <cstddef>
#include <string_view>

// The build's checks of a list line against the row it offers, so that a
// line such as " 2) Leather Armor...220gp" can never name another key, item
// or price than the row that sells it.
namespace wyrm::menu_line {

// How many digits a price has as a list writes it (a whole number of gold),
// or 0 for a price a list cannot write.
[[nodiscard]] constexpr std::size_t priceDigits(float price) {
    if (price < 0 || static_cast<float>(static_cast<long>(price)) != price) {
        return 0;
    }
    std::size_t digits = 1;
    for (auto rest = static_cast<long>(price); rest >= 10; rest /= 10) {
        ++digits;
    }
    return digits;
}

// The line begins, after an indent of one blank or more, with "key) name".
[[nodiscard]] constexpr bool namesChoice(std::string_view line, std::string_view key,
                                         std::string_view name) {
    const std::size_t indent = line.find_first_not_of(' ');
    if (indent == 0 || indent == std::string_view::npos) {
        return false;
    }
    line.remove_prefix(indent);
    if (!line.starts_with(key)) {
        return false;
    }
    line.remove_prefix(key.size());
    return line.starts_with(") ") && line.substr(2).starts_with(name);
}

// The line ends with exactly these dots, the price and "gp".
[[nodiscard]] constexpr bool asksPrice(std::string_view line, std::string_view dots, float price) {
    const std::size_t digits = priceDigits(price);
    if (digits == 0 || !line.ends_with("gp") || line.size() < digits + 2 + dots.size()) {
        return false;
    }
    line.remove_suffix(2);
    auto rest = static_cast<long>(price);
    for (std::size_t i = 0; i < digits; ++i, rest /= 10) {
        if (line.back() != static_cast<char>('0' + rest % 10)) {
            return false;
        }
        line.remove_suffix(1);
    }
    if (!line.ends_with(dots)) {
        return false;
    }
    line.remove_suffix(dots.size());
    return !line.ends_with('.');
}

// The line of an item that is its name and price alone: " key) name...pricegp".
[[nodiscard]] constexpr bool offersItem(std::string_view line, std::string_view key,
                                        std::string_view name, std::string_view dots, float price) {
    const std::size_t indent = line.find_first_not_of(' ');
    return namesChoice(line, key, name) && asksPrice(line, dots, price) &&
           line.size() ==
               indent + key.size() + 2 + name.size() + dots.size() + priceDigits(price) + 2;
}

// A line without a price of its own.
[[nodiscard]] constexpr bool asksNoPrice(std::string_view line) {
    return !line.ends_with("gp");
}

// The checks turn away the mistakes they are there for.
static_assert(offersItem(" 1) Dagger...50gp", "1", "Dagger", "...", 50));
static_assert(!offersItem(" 1) Dagger...50gp", "1", "Dagger", "...", 5));
static_assert(!offersItem(" 1) Dagger...50gp", "1", "Dagger", "...", 150));
static_assert(!offersItem(" 1) Dagger....50gp", "1", "Dagger", "...", 50));
static_assert(!offersItem(" 2) Dagger...50gp", "1", "Dagger", "...", 50));
static_assert(!offersItem(" 1) Dagger Axe...50gp", "1", "Dagger", "...", 50));
static_assert(!offersItem("1) Dagger...50gp", "1", "Dagger", "...", 50));
static_assert(namesChoice("     1) Major Wounds Heal (+5 hp)....100gp", "1", "Major Wounds Heal"));
static_assert(!asksPrice(" 1) Dagger...50gp", "...", 50.5F));

}  // namespace wyrm::menu_line
