/*
 * Draws keys by weight with the caller's generator until the limit is reached.
 */
#include "random_key_terminal.hpp"

namespace wyrm {

RandomKeyTerminal::RandomKeyTerminal(const std::vector<WeightedKey>& keys, std::mt19937_64& random,
                                     std::uint64_t limit)
    : random_(random), limit_(limit) {
    std::vector<double> weights;
    for (const WeightedKey& key : keys) {
        texts_.push_back(key.text);
        weights.push_back(key.weight);
    }
    // The distribution yields positions in texts_, so weights and texts must stay in the same
    // order.
    pick_ = std::discrete_distribution<std::size_t>(weights.begin(), weights.end());
}

std::string RandomKeyTerminal::readKey() {
    // A limit of 0 closes the input at the first read.
    if (used_ == limit_) {
        throw InputClosed("the invented player has pressed all its keys");
    }
    ++used_;
    return texts_[pick_(random_)];
}

}  // namespace wyrm
