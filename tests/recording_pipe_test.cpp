// A recording read from a named pipe: what its writer has not written yet
// is waited for (one that no program writes yet too), the wait wakes for
// whatever else the reader listens to, and a watcher waiting for a
// recording to begin is heard.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "recording/file/recording_source.hpp"
#include "recording/replay_terminal.hpp"
#include "support/key_wake.hpp"
#include "support/recorded_game.hpp"
#include "support/recording_file_fixture.hpp"
#include "support/timed_terminal.hpp"

namespace wyrm {
namespace {

using std::chrono::milliseconds;

// Each test's named pipe, in a folder of its own.
class RecordingPipeTest : public RecordingFileTest {
  protected:
    void SetUp() override {
        RecordingFileTest::SetUp();
        path_ = at("game.rec");
        ASSERT_EQ(::mkfifo(path_.c_str(), 0600), 0);
    }

    std::string path_;
};

TEST_F(RecordingPipeTest, APipeNobodyWritesYetIsWaitedForAndReadToItsEnd) {
    FileSource source(path_);
    char byte = 0;
    EXPECT_EQ(source.readSome(&byte, 1), 0U);
    EXPECT_TRUE(source.mayGrow()) << "a pipe with no writer yet has not ended";
    EXPECT_FALSE(source.readyNow());

    const std::string text = recordedGame(5, " Vela\r");
    std::thread writer([&] {
        std::this_thread::sleep_for(milliseconds(100));
        const int fd = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        // The header, and the rest a moment later.
        const std::size_t half = text.find("\nkey") + 1;
        ASSERT_EQ(::write(fd, text.data(), half), static_cast<ssize_t>(half));
        std::this_thread::sleep_for(milliseconds(100));
        const auto rest = static_cast<ssize_t>(text.size() - half);
        ASSERT_EQ(::write(fd, text.data() + half, text.size() - half), rest);
        ::close(fd);
    });
    RecordingReader reader(source);
    EXPECT_EQ(reader.seed(), 5U);
    for (;;) {
        if (reader.next()) {
            continue;
        }
        if (!reader.waiting()) {
            break;
        }
        reader.awaitMore(milliseconds(1000));
    }
    writer.join();
    EXPECT_EQ(reader.keysRead(), 6U);
    EXPECT_TRUE(reader.finalScreen().has_value()) << "the whole recording was read";
    // Its writer gone, the pipe has ended (the reader stops at the end line
    // without waiting for that).
    EXPECT_EQ(source.readSome(&byte, 1), 0U);
    EXPECT_FALSE(source.mayGrow());
}

TEST_F(RecordingPipeTest, TheWaitForAPipeWakesForTheWatcher) {
    FileSource source(path_);
    const int writer = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    EXPECT_LT(waitWokenByAKey(source), milliseconds(5000));
    EXPECT_TRUE(source.mayGrow()) << "the writer still has the pipe";
    ::close(writer);
}

TEST_F(RecordingPipeTest, AWatcherWaitingForTheRecordingToBeginIsHeard) {
    struct Case {
        std::string key;
        bool stops;
    };
    // Q and Ctrl-C stop the watching; any other key is no answer, and the
    // recording is waited for until it comes.
    const Case cases[] = {{"q", true}, {"Q", true}, {"\x03", true}, {"+", false}, {"x", false}};
    const std::string text = recordedGame(5, " Vela\r");
    for (const Case& c : cases) {
        FileSource source(path_);
        FakeClock clock;
        TimedTerminal watcher(clock);
        watcher.press(milliseconds(0), c.key);
        std::thread writer([&] {
            std::this_thread::sleep_for(milliseconds(200));
            // Opened without waiting: a watcher that stopped reads no more.
            const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                (void)!::write(fd, text.data(), text.size());
                ::close(fd);
            }
        });
        bool stopped = false;
        std::uint64_t seed = 0;
        try {
            RecordingReader reader(source,
                                   [&] { ReplayTerminal::awaitBeginning(source, watcher); });
            seed = reader.seed();
        } catch (const Interrupted&) {
            stopped = true;
        }
        writer.join();
        EXPECT_EQ(stopped, c.stops) << c.key;
        EXPECT_EQ(seed, c.stops ? 0U : 5U) << c.key;
    }
}

}  // namespace
}  // namespace wyrm
