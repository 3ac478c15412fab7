/*
 * Gives the text for each state of a kept game; a value outside the enumeration falls past the
 * switch and reads as "broken".
 */
#include "store/kept_game.hpp"

namespace wyrm {

std::string stateName(GameState state) {
    switch (state) {
        case GameState::Playing:
            return "playing";
        case GameState::PutDown:
            return "put down";
        case GameState::HeroDied:
            return "died";
        case GameState::MayorsEnding:
            return "mayor's ending";
        case GameState::Broken:
            return "broken";
    }
    return "broken";
}

}  // namespace wyrm
