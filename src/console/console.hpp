#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "console/line_parser.hpp"
#include "console/screen.hpp"
#include "platform/terminal.hpp"

namespace wyrm {

// The game's text console: it draws into the screen model and reads keys
// and typed lines through a terminal, which it lets show the model each
// time the game waits for the player.
class Console {
  public:
    static constexpr std::size_t kLongestLine = 255;  // characters a typed line may hold

    explicit Console(Terminal& terminal) : terminal_(terminal) {}

    // Selects the 80x25 colour text mode with the function-key line off.
    void initScreen();
    void clearScreen() { screen_.clear(); }
    void setColor(int foreground) { screen_.setColor(foreground); }
    void setColor(int foreground, int background) { screen_.setColor(foreground, background); }
    void locate(int row, int column) { screen_.locate(row, column); }
    void printInline(std::string_view text) { screen_.print(text); }
    void printLine(std::string_view text = {});
    void printNumber(float value);
    void lineEnd() { screen_.lineEnd(); }
    // Says in a few words what the picture being drawn shows (see Frame).
    void describePicture(std::string_view words) { screen_.describePicture(words); }
    // What is drawn from now on is to the player (see Role); Text again
    // after the span. The screen's cells do not change with it.
    void setRole(Role role) { screen_.setRole(role); }
    void printInline(Role role, std::string_view text);
    void printLine(Role role, std::string_view text);
    // Which place this is, what its keys do, its ways on, and where the hero
    // stands, in words (see Frame).
    void namePlace(std::string_view place) { screen_.namePlace(place); }
    void describeKeys(std::string_view words) { screen_.describeKeys(words); }
    void describeExits(std::string_view words) { screen_.describeExits(words); }
    void describeStatus(std::string_view words) { screen_.describeStatus(words); }

    // Waits for the next key and returns its key text. The screen is shown
    // first; waiting blocks and uses no CPU.
    std::string pollKey();
    // Writes the prompt and reads a typed line, repeating the prompt after a
    // refused line.
    std::string readLine(std::string_view prompt);
    float readNumber(std::string_view prompt, NumberRule rule = NumberRule::AnyNumber);
    // A blank line, then " Press [ENTER]." in white and a line read.
    void waitForEnter();
    // Reads keys until the space bar; callers print their notice first.
    void waitForSpace();

    // Shows the screen now (for animations) and lets time pass.
    void present();
    void pause(std::chrono::milliseconds duration) { terminal_.pause(duration); }

    [[nodiscard]] const Screen& screen() const { return screen_; }

  private:
    std::string typeLine();
    void refuse();

    Terminal& terminal_;
    Screen screen_;
};

}  // namespace wyrm
