#include "platform/posix/signal_answers.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <string_view>
#include <vector>

#include "platform/posix/signal_watch.hpp"

namespace wyrm {
namespace {

// Notes which answer each signal got, in order.
struct NotedAnswers : SignalAnswers {
    std::vector<std::string> noted;
    void onResize() override { noted.emplace_back("resize"); }
    void onContinue() override { noted.emplace_back("continue"); }
    void beforeStop() override { noted.emplace_back("before stop"); }
    void afterStop() override { noted.emplace_back("after stop"); }
};

// Only the signals that neither end nor stop the program are raised here: an
// ending would be noted for the whole test program (see ending_notice.hpp),
// and a stop would stop it.
TEST(SignalAnswers, EachSignalThatCameIsAnsweredByTheBackendInOrder) {
    struct Case {
        std::vector<int> raised;
        std::vector<std::string> answers;
    };
    const Case cases[] = {
        {{}, {}},
        {{SIGWINCH}, {"resize"}},
        {{SIGCONT}, {"continue"}},
        {{SIGWINCH, SIGCONT, SIGWINCH}, {"resize", "continue", "resize"}},
    };
    for (const Case& c : cases) {
        SignalWatch watch;
        NotedAnswers answers;
        for (const int signal : c.raised) {
            std::raise(signal);
        }
        EXPECT_EQ(waitForInput(watch, answers, 0, false), Waited::Nothing);
        EXPECT_EQ(answers.noted, c.answers) << c.raised.size() << " signals raised";
    }
}

// Standard input is a pipe here, for the length of one wait.
Waited waitOnInput(std::string_view written, bool writerGone) {
    int ends[2];
    EXPECT_EQ(pipe(ends), 0);
    EXPECT_EQ(write(ends[1], written.data(), written.size()), static_cast<ssize_t>(written.size()));
    if (writerGone) {
        close(ends[1]);
    }
    const int input = dup(STDIN_FILENO);
    dup2(ends[0], STDIN_FILENO);
    SignalWatch watch;
    NotedAnswers answers;
    const Waited waited = waitForInput(watch, answers, 0, true);
    dup2(input, STDIN_FILENO);
    close(input);
    close(ends[0]);
    if (!writerGone) {
        close(ends[1]);
    }
    return waited;
}

TEST(SignalAnswers, AWaitTellsWhetherInputCameOrWentAway) {
    struct Case {
        std::string_view written;
        bool writerGone;
        Waited waited;
    };
    const Case cases[] = {
        {"", false, Waited::Nothing},
        {"k", false, Waited::Input},
        {"k", true, Waited::Input},  // what was written is read before the end
        {"", true, Waited::HungUp},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(waitOnInput(c.written, c.writerGone), c.waited)
            << '"' << c.written << "\" written, writer " << (c.writerGone ? "gone" : "there");
    }
}

}  // namespace
}  // namespace wyrm
