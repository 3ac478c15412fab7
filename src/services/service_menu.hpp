#pragma once

#include <array>
#include <cstddef>

#include "console/key_choice.hpp"
#include "services/purchase_prompt.hpp"
#include "services/service_offers.hpp"
#include "state/game.hpp"

namespace wyrm {

// The purchase prompt below the business's screen, then the service the
// hero is admitted to that the player picks, or nullptr for "0".
template <typename Service, std::size_t N>
const ServiceOffer<Service>* chooseService(Game& game,
                                           const std::array<ServiceOffer<Service>, N>& offers) {
    purchasePrompt(game.console);
    const Player& hero = game.player;
    return waitForChoice(
        game.console, offers,
        [&hero](const ServiceOffer<Service>& offer) { return admits(hero, offer); }, "0");
}

}  // namespace wyrm
