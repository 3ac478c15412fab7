#pragma once

#include <memory>

#include "platform/terminal.hpp"

namespace wyrm {

// The real terminal, through ncursesw. Only this backend includes curses.
class CursesTerminal : public Terminal {
  public:
    CursesTerminal();
    ~CursesTerminal() override;
    CursesTerminal(const CursesTerminal&) = delete;
    CursesTerminal& operator=(const CursesTerminal&) = delete;

    void present(const Frame& frame) override;
    std::string readKey() override;
    void pause(std::chrono::milliseconds duration) override;

    // Leaves full-screen mode and gives the terminal back as it was found.
    void close();

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace wyrm
