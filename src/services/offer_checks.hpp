#pragma once

#include <array>
#include <cstddef>

// The build's checks that every business's list of offers can be chosen
// from by key.
namespace wyrm::offer_checks {

// Each offer has a key of its own, and none of them is "0", which leaves.
template <typename Offer, std::size_t N>
constexpr bool keysAreDistinct(const std::array<Offer, N>& offers) {
    for (std::size_t i = 0; i < N; ++i) {
        if (offers[i].key == "0") {
            return false;
        }
        for (std::size_t j = 0; j < i; ++j) {
            if (offers[j].key == offers[i].key) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace wyrm::offer_checks
