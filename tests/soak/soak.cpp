// Plays the whole game with random keys and random dice, game after game,
// and checks after every key that the game's records and screen stay sound.
//
//   wyrmdelve_soak [keys] [seed] [recording]
//
// Ends with status 1 and the seed, the key count and the last keys on the
// first broken rule, so a failure can be played again, and writes the
// recording of the failing game (soak-failure.rec unless named).
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/flow.hpp"
#include "platform/terminal.hpp"
#include "random_key_terminal.hpp"
#include "recording/recording_terminal.hpp"
#include "state/game.hpp"
#include "state/location_id.hpp"
#include "version.hpp"
#include "world/engine.hpp"

namespace wyrm {
namespace {

class BrokenRule : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

void require(bool holds, const char* rule) {
    if (!holds) {
        throw BrokenRule(rule);
    }
}

// The keys a player could press, weighted so that play gets deep: Enter and
// space answer the pauses, letters and digits are the commands, and Q (which
// ends the game) is rare.
std::vector<WeightedKey> keyAlphabet() {
    std::vector<WeightedKey> keys{
        {key::kEnter, 14},    {" ", 10},
        {key::kBackspace, 2}, {key::kEscape, 1},
        {",", 0.5},           {"\"", 0.5},
        {".", 0.5},           {"-", 0.5},
        {"+", 0.3},           {"\t", 0.3},
        {key::scan(72), 0.5}, {key::scan(80), 0.5},
        {key::scan(75), 0.5}, {key::scan(77), 0.5},
        {key::scan(71), 0.2}, {key::scan(79), 0.2},
        {key::scan(73), 0.2}, {key::scan(81), 0.2},
        {key::scan(82), 0.2}, {key::scan(83), 0.2},
        {key::scan(59), 0.2}, {key::scan(134), 0.2},
    };
    for (char c = 'a'; c <= 'z'; ++c) {
        const bool quits = c == 'q';
        const bool moves = c == 'n' || c == 's' || c == 'e' || c == 'w';
        const double weight = quits ? 0.03 : moves ? 4 : 1;
        keys.push_back({std::string(1, c), weight});
        keys.push_back({std::string(1, static_cast<char>(c - 'a' + 'A')), weight});
    }
    for (char c = '0'; c <= '9'; ++c) {
        keys.push_back({std::string(1, c), 2.5});
    }
    return keys;
}

// The invented player, with the rules checked at every frame and key.
class SoakTerminal : public RandomKeyTerminal {
  public:
    SoakTerminal(std::mt19937_64& random, std::uint64_t keys)
        : RandomKeyTerminal(keyAlphabet(), random, keys) {}

    void watch(const Game* game) { game_ = game; }

    void present(const Frame& frame) override {
        require(frame.cursorRow >= 1 && frame.cursorRow <= 24, "the cursor row is 1-24");
        require(frame.cursorColumn >= 1 && frame.cursorColumn <= 81, "the cursor column is 1-81");
        for (std::size_t r = 0; r < frame.cells.size(); ++r) {
            for (const Cell& cell : frame.cells[r]) {
                require(cell.fg <= 15 && cell.bg <= 7, "colours are 0-15 on 0-7");
                require(r + 1 < frame.cells.size() || cell.ch == ' ', "row 25 stays blank");
            }
        }
    }

    std::string readKey() override {
        if (game_ != nullptr) {
            checkGame(*game_);
        }
        std::string key = RandomKeyTerminal::readKey();
        recent_.push_back(key);
        if (recent_.size() > 40) {
            recent_.pop_front();
        }
        return key;
    }

    [[nodiscard]] const std::deque<std::string>& recent() const { return recent_; }

  private:
    static void checkGame(const Game& game) {
        const Player& hero = game.player;
        for (float value :
             {hero.gold, hero.strength, hero.intelligence, hero.wisdom, hero.dexterity,
              hero.constitution, hero.charisma, hero.hitPoints, hero.maxHitPoints, hero.magicPoints,
              hero.level, hero.armorRating, hero.weaponDamage, hero.experience, hero.healingPotions,
              hero.fireballPotions}) {
            require(std::isfinite(value) && std::floor(value) == value,
                    "the hero's numbers are whole");
        }
        require(hero.gold >= 0, "gold is 0 or more");
        require(hero.hitPoints <= hero.maxHitPoints, "hit points never exceed their maximum");
        const KnownSpells& spells = hero.knownSpells;
        for (const bool& flag :
             {std::cref(game.flags.foundHallwayBag), std::cref(game.flags.foundGarbageGold),
              std::cref(game.flags.foundLockGadget), std::cref(spells.majorWoundsHeal),
              std::cref(spells.healAll), std::cref(spells.turnUndead),
              std::cref(spells.magicMissile), std::cref(spells.lightningBolt),
              std::cref(spells.fireball)}) {
            require(std::bit_cast<unsigned char>(flag) <= 1, "flags are 0 or 1");
        }
    }

    std::deque<std::string> recent_;
    const Game* game_ = nullptr;
};

// One game, from the title through the world, as the program plays it; the
// world is walked here so that every location it names can be checked.
void playOneGame(Game& game, std::set<int>& visited) {
    startUp(game);
    for (LocationId at = LocationId::TownSquare;;) {
        at = runLocation(game, at);
        const auto index = static_cast<int>(at);
        require(index >= 0 && index < kLocationCount, "the location is a valid one");
        visited.insert(index);
    }
}

// Keeps the recording of the game being played, to be written out when it
// breaks a rule.
class RecordingInMemory : public RecordingSink {
  public:
    void writeLine(std::string_view line) override { text += line; }
    std::string text;
};

// Writes the recording of the failing game; a failure in CI can then be
// watched at a desk with wyrmdelve --replay.
void keepRecording(const std::string& text, const char* path) {
    std::FILE* file = std::fopen(path, "w");
    const bool written = file != nullptr && std::fputs(text.c_str(), file) >= 0;
    if (file != nullptr && std::fclose(file) == 0 && written) {
        std::fprintf(stderr, "  recording of the game: %s (wyrmdelve --replay %s)\n", path, path);
    } else {
        std::fprintf(stderr, "  the recording could not be written to %s\n", path);
    }
}

}  // namespace
}  // namespace wyrm

int main(int argc, char** argv) {
    using namespace wyrm;
    const std::uint64_t keys = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 300000;
    const std::uint64_t seed =
        argc > 2 ? std::strtoull(argv[2], nullptr, 10)
                 : std::random_device{}() * 4294967296ULL + std::random_device{}();
    const char* const recordingPath = argc > 3 ? argv[3] : "soak-failure.rec";
    std::mt19937_64 random(seed);
    SoakTerminal terminal(random, keys);
    std::uint64_t games = 0;
    std::set<int> visited;
    RecordingInMemory recording;
    try {
        for (;;) {
            // Each game is recorded with dice of its own seed, as
            // wyrmdelve --record would, so that a failing one replays.
            const std::uint64_t gameSeed = random();
            recording.text = recordingHeader(kVersion, gameSeed);
            RecordingTerminal recorder(terminal, recording);
            Console console(recorder);
            Dice dice(DiceSeed{gameSeed});
            Game game{.console = console, .dice = dice};
            terminal.watch(&game);
            ++games;
            try {
                playOneGame(game, visited);
            } catch (const GameEnded&) {
            }
            terminal.watch(nullptr);
        }
    } catch (const InputClosed&) {
    } catch (const std::exception& broken) {
        std::fprintf(stderr,
                     "soak: broken rule: %s\n  seed %llu, key %llu of game %llu\n  last keys:",
                     broken.what(), static_cast<unsigned long long>(seed),
                     static_cast<unsigned long long>(terminal.used()),
                     static_cast<unsigned long long>(games));
        for (const std::string& key : terminal.recent()) {
            std::fprintf(stderr, " %s", keyWord(key).c_str());
        }
        std::fprintf(stderr, "\n");
        keepRecording(recording.text, recordingPath);
        return 1;
    }
    std::printf(
        "soak: %llu keys, %llu games, %zu of %d locations reached, seed %llu: every rule "
        "held\n",
        static_cast<unsigned long long>(terminal.used()), static_cast<unsigned long long>(games),
        visited.size(), kLocationCount, static_cast<unsigned long long>(seed));
    return 0;
}
