#include "platform/plain/plain_terminal.hpp"

#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <deque>
#include <string_view>

#include "platform/key_decoder.hpp"
#include "platform/plain/pipe_keys.hpp"
#include "platform/posix/blocking_streams.hpp"
#include "platform/posix/signal_answers.hpp"
#include "platform/posix/signal_watch.hpp"
#include "platform/telling/plain_telling.hpp"

namespace wyrm {

namespace {

using Clock = std::chrono::steady_clock;

constexpr char kRetellKey = '\x0c';      // Ctrl-L: the whole screen again
constexpr char kHearAgainKey = '\x12';   // Ctrl-R: the last lines told again
constexpr char kStepBackKey = '\x10';    // Ctrl-P: the lines told before those
constexpr char kWhereAmIKey = '\x17';    // Ctrl-W: where the hero is
constexpr std::size_t kLinesKept = 100;  // tellings kept to step back through

// What the help on commands adds in plain text.
constexpr std::string_view kPlainKeysHelp =
    "Keys of plain text: Ctrl-R hear the last lines again, Ctrl-P step back through earlier "
    "ones, Ctrl-W where am I, Ctrl-L the whole screen again.";

// How the terminal reads what the player types.
enum class Modes {
    Shell,  // as the game found it
    Keys,   // each key at once, not echoed
    Line,   // a line at a time, echoed and edited by the terminal
};

// The keys the plain text answers itself, none of them the game's.
enum class OwnKey { None, Retell, HearAgain, StepBack, WhereAmI };

OwnKey ownKey(const std::string& key) {
    if (key.size() != 1) {
        return OwnKey::None;
    }
    switch (key[0]) {
        case kRetellKey:
            return OwnKey::Retell;
        case kHearAgainKey:
            return OwnKey::HearAgain;
        case kStepBackKey:
            return OwnKey::StepBack;
        case kWhereAmIKey:
            return OwnKey::WhereAmI;
        default:
            return OwnKey::None;
    }
}

std::string endingLine(std::string text) {
    if (!text.empty() && text.back() != '\n') {
        text += '\n';
    }
    return text;
}

// Writes all of the text; false when the reader has gone. A reader that has
// gone must end the game as a lost terminal does, not kill it by SIGPIPE,
// so the signal is held back while writing and taken if it came.
bool writeAll(std::string_view text) {
    sigset_t pipeSignal;
    sigset_t previous;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    sigprocmask(SIG_BLOCK, &pipeSignal, &previous);
    bool written = true;
    while (!text.empty()) {
        const auto n = write(STDOUT_FILENO, text.data(), text.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            written = false;
            break;
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    if (!written) {
        const timespec now{};
        sigtimedwait(&pipeSignal, nullptr, &now);
    }
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    return written;
}

}  // namespace

struct PlainTerminal::State : SignalAnswers {
    SignalWatch signals;
    bool keyboard = isatty(STDIN_FILENO) != 0;  // keys typed on a terminal
    termios shellModes{};
    Modes modes = Modes::Shell;
    BlockingStreams streams;  // taken in the constructor
    bool open = true;

    KeyDecoder decoder;  // keys typed one by one
    Clock::time_point lastByte{};
    std::string lineSoFar;           // a line being typed, not yet ended
    std::deque<std::string> queued;  // the keys of lines typed, in order
    PipeKeys pipe;                   // keys from a pipe or a file
    bool inputEnded = false;

    TellingOptions telling;
    Told told;
    Frame last{};
    bool retellNext = false;
    bool keyTaken = false;  // the game has taken a key since it last showed the screen
    bool outputGone = false;
    std::deque<std::string> history;  // what was told, the latest last
    std::size_t steppedBack = 0;      // how far Ctrl-P has stepped back
    std::string whereabouts;          // the last place's, with the hero's figures

    void say(const std::string& text) {
        if (!outputGone && !text.empty() && !writeAll(text)) {
            outputGone = true;
        }
    }

    void show(Retelling retelling) {
        Telling result = tell(told, last, retelling, telling);
        told = std::move(result.told);
        say(result.text);
        // A line typed on a terminal, keys one by one, is echoed as the game
        // takes it; where the output is no terminal the terminal echoes it.
        if (keyboard) {
            say(shownAs(echoTyping(told, Rubbing::Out), false));
        }
        if (!result.text.empty()) {
            history.push_back(result.text);
            if (history.size() > kLinesKept) {
                history.pop_front();
            }
        }
        if (!last.place.empty()) {
            whereabouts = shownAs(whereaboutsLine(last), false);
        }
    }

    // Says what the player asked to hear. A prompt's line left open for
    // the typing is closed first and written again after it.
    void sayAside(std::string text) {
        const bool lineOpen = told.typing && told.typing->open && !told.typing->promptEnded;
        if (!lineOpen) {
            say(endingLine(std::move(text)));
            return;
        }
        const std::string prompt = told.typing->written;
        if (!text.ends_with(prompt)) {
            text = endingLine(std::move(text)) + prompt;
        }
        say("\n" + text);
    }

    void answer(OwnKey key) {
        switch (key) {
            case OwnKey::None:
                return;
            case OwnKey::Retell:
                sayAside(tell(Told{}, last, Retelling::Everything, telling).text);
                break;
            case OwnKey::HearAgain:
                sayAside(history.empty() ? std::string("Nothing has been told yet.")
                                         : history.back());
                break;
            case OwnKey::StepBack:
                if (steppedBack + 1 < history.size()) {
                    ++steppedBack;
                }
                sayAside(history.empty() ? std::string("Nothing has been told yet.")
                                         : history[history.size() - 1 - steppedBack]);
                break;
            case OwnKey::WhereAmI:
                sayAside(whereabouts.empty() ? std::string("You are in no place yet.")
                                             : whereabouts);
                break;
        }
        if (key != OwnKey::StepBack) {
            steppedBack = 0;
        }
    }

    void setModes(Modes wanted, bool again = false) {
        if (!keyboard || (wanted == modes && !again)) {
            return;
        }
        termios set = shellModes;
        switch (wanted) {
            case Modes::Shell:
                break;
            case Modes::Keys:
                // Ctrl-C, Ctrl-Z and Ctrl-\ stay signals, as in the full screen.
                set.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
                set.c_lflag |= ISIG;
                set.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR);
                set.c_cc[VMIN] = 1;
                set.c_cc[VTIME] = 0;
                break;
            case Modes::Line:
                set.c_lflag |= ICANON | ECHO | ECHOE | ECHOK | ISIG;
                set.c_iflag |= ICRNL;
                set.c_iflag &= ~static_cast<tcflag_t>(INLCR | IGNCR);
                // Ctrl-D ends no input here: only the terminal's going away does.
                set.c_cc[VEOF] = _POSIX_VDISABLE;
                break;
        }
        tcsetattr(STDIN_FILENO, TCSANOW, &set);
        modes = wanted;
    }

    void giveBack() {
        const Modes wereIn = modes;
        setModes(Modes::Shell);
        modes = wereIn;
        streams.giveBack();
    }

    // The signals, as lines of text answer them: the streams' flags and the
    // terminal's modes are those first found, taken again after a stop.
    void onResize() override {}  // lines need no size
    void onContinue() override {
        streams.takeAgain();
        setModes(modes, true);
    }
    void beforeStop() override { giveBack(); }
    void afterStop() override { onContinue(); }

    // Waits until input or a signal arrives, or the timeout passes; true
    // when input is readable (or has ended).
    bool wait(int timeoutMs, bool watchInput) {
        switch (waitForInput(signals, *this, timeoutMs, watchInput)) {
            case Waited::Nothing:
                return false;
            case Waited::Input:
            case Waited::HungUp:  // the read that follows finds the end
                return true;
            case Waited::Failed:
                throw InputClosed("cannot wait for the input");
        }
        return false;  // not reached: every outcome is handled above
    }

    void readInput() {
        char bytes[4096];
        const auto n = read(STDIN_FILENO, bytes, sizeof bytes);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
            return;
        }
        if (n <= 0) {
            inputEnded = true;
            return;
        }
        const std::string_view got(bytes, static_cast<std::size_t>(n));
        if (!keyboard) {
            pipe.feed(got);
            return;
        }
        if (modes == Modes::Line) {
            takeLines(got);
            return;
        }
        const auto now = Clock::now();
        decoder.feed(got, std::chrono::duration_cast<std::chrono::milliseconds>(now - lastByte));
        lastByte = now;
    }

    // A line the terminal has read: its characters are keys, then Enter.
    void takeLines(std::string_view got) {
        lineSoFar.append(got);
        for (std::size_t end = lineSoFar.find('\n'); end != std::string::npos;
             end = lineSoFar.find('\n')) {
            const std::string line = lineSoFar.substr(0, end);
            lineSoFar.erase(0, end + 1);
            for (const char c : line) {
                queued.emplace_back(1, c);
            }
            queued.push_back(key::kEnter);
            typedLineEchoed(told, line);
        }
    }

    // The next key that has come, if any.
    std::optional<std::string> keyCome() {
        if (!queued.empty()) {
            std::string key = std::move(queued.front());
            queued.pop_front();
            return key;
        }
        if (!keyboard) {
            return pipe.empty() ? std::nullopt : std::optional(pipe.take());
        }
        return decoder.next(
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - lastByte));
    }

    std::optional<std::string> readKeyUntil(std::optional<Clock::time_point> until) {
        bool looked = false;  // out of time, the input still gets one look
        for (;;) {
            if (outputGone) {
                throw InputClosed("the output has gone away");
            }
            if (auto key = keyCome()) {
                if (const OwnKey own = ownKey(*key); own != OwnKey::None) {
                    answer(own);
                    continue;
                }
                steppedBack = 0;
                if (!last.cursorVisible && (*key == "l" || *key == "L")) {
                    retellNext = true;
                }
                return key;
            }
            if (inputEnded && !until) {
                throw InputClosed("the input has ended");
            }
            // A line the game asks for is typed as a line, once the keys
            // typed ahead of it have been taken.
            // On a terminal the plain text echoes it itself (see echoTyping),
            // so that its own keys answer at a typed line too; where the
            // output is no terminal the terminal's echo shows the typing.
            if (keyboard) {
                setModes(last.cursorVisible && !decoder.waiting() && telling.promptLineEnds
                             ? Modes::Line
                             : Modes::Keys);
            }
            int timeout = -1;
            if (keyboard && decoder.waiting()) {
                const auto idle =
                    std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - lastByte);
                timeout = static_cast<int>(std::max<std::int64_t>((kEscapeWait - idle).count(), 1));
            }
            if (until) {
                const auto left =
                    std::chrono::ceil<std::chrono::milliseconds>(*until - Clock::now());
                if (left.count() <= 0 && looked) {
                    return std::nullopt;
                }
                looked = left.count() <= 0;
                const int leftMs = static_cast<int>(std::max<std::int64_t>(left.count(), 0));
                timeout = timeout < 0 ? leftMs : std::min(timeout, leftMs);
            }
            if (wait(timeout, !inputEnded)) {
                readInput();
            }
        }
    }
};

PlainTerminal::PlainTerminal(const PlainOptions& options) : state_(std::make_unique<State>()) {
    State& s = *state_;
    s.telling = TellingOptions{.keysFirst = options.keysFirst,
                               .brief = options.brief,
                               .width = options.width,
                               .promptLineEnds = isatty(STDOUT_FILENO) == 0,
                               .helpLine = std::string(kPlainKeysHelp)};
    if (s.keyboard) {
        tcgetattr(STDIN_FILENO, &s.shellModes);
    }
    s.streams.take();
    // Nothing was drawn that a crash must take back: only the modes and the
    // streams' flags go back as they were found.
    SignalWatch::armCrashRestore("", s.shellModes, s.streams.found());
    s.setModes(Modes::Keys);
}

PlainTerminal::~PlainTerminal() {
    close();
}

void PlainTerminal::present(const Frame& frame) {
    State& s = *state_;
    s.last = frame;
    s.show(s.retellNext ? Retelling::Everything
           : s.keyTaken ? Retelling::AfterKey
                        : Retelling::Changes);
    s.retellNext = false;
    s.keyTaken = false;
}

std::string PlainTerminal::readKey() {
    std::string key = *state_->readKeyUntil(std::nullopt);
    state_->keyTaken = true;
    return key;
}

std::optional<std::string> PlainTerminal::readKeyWithin(std::chrono::milliseconds limit) {
    return state_->readKeyUntil(Clock::now() + limit);
}

void PlainTerminal::pause(std::chrono::milliseconds duration) {
    // The time passes as it would on the full screen; keys typed meanwhile
    // are read as they come and wait in order.
    State& s = *state_;
    s.setModes(Modes::Keys);
    const auto until = Clock::now() + duration;
    for (auto now = Clock::now(); now < until; now = Clock::now()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - now);
        if (s.wait(static_cast<int>(std::max<std::int64_t>(left.count(), 1)),
                   s.keyboard && !s.inputEnded)) {
            s.readInput();
        }
    }
}

void PlainTerminal::closeLeaving(const Frame& frame) {
    present(frame);
    close();
}

void PlainTerminal::close() {
    State& s = *state_;
    if (!s.open) {
        return;
    }
    s.say(shownAs(endOpenLine(s.told), false));
    s.giveBack();
    SignalWatch::disarmCrashRestore();
    s.open = false;
}

}  // namespace wyrm
