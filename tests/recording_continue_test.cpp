// An existing recording taken to be continued (a game resumed from its
// file): held against other games while it is read, then replaced in one
// step by the continued recording, or left whole when that fails; and the
// look that tells whether a game is recording a file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "recording/file/file_lock.hpp"
#include "recording/file/folder.hpp"
#include "recording/file/recording_file.hpp"
#include "support/recording_file_fixture.hpp"

extern char** environ;

namespace wyrm {
namespace {

namespace fs = std::filesystem;

const std::string kOld = "first line\nsecond line\nthird line\n";
const std::string kHeader = "a new header\n";

std::string readAll(int fd) {
    std::string got;
    char chunk[7];  // small, so that a file of several reads is read whole
    ssize_t n = 0;
    while ((n = read(fd, chunk, sizeof chunk)) > 0) {
        got.append(chunk, static_cast<std::size_t>(n));
    }
    return got;
}

TEST_F(RecordingFileTest, AContinuedRecordingIsTheOldOneCutAndGoneOnInOneFile) {
    fs::create_directories(folder / "kept");
    put(at("kept/game.rec"), kOld);
    ASSERT_EQ(chmod(at("kept/game.rec").c_str(), 0640), 0);
    fs::create_symlink("kept/game.rec", folder / "link.rec");
    {
        const auto recording = RecordingFile::toContinue(at("link.rec"), kNotEnding);
        EXPECT_EQ(readAll(recording->oldFile()), kOld);
        EXPECT_EQ(fcntl(recording->oldFile(), F_GETFL) & O_ACCMODE, O_RDONLY);
        // Held while it is read: no other game takes it, by either name.
        for (const std::string& name : {at("link.rec"), at("kept/game.rec")}) {
            EXPECT_TRUE(RecordingFile::isBeingRecorded(name));
            EXPECT_EQ(refusal([&] { RecordingFile other(name, true, kHeader, kNotEnding); }),
                      "cannot record to " + name + ": another game is recording to it");
            EXPECT_EQ(refusal([&] { (void)RecordingFile::toContinue(name, kNotEnding); }),
                      "cannot record to " + name + ": another game is recording to it");
        }
        EXPECT_EQ(contents(at("kept/game.rec")), kOld);
        // The first two lines kept (after a header of its own), then a break.
        recording->continueWith(kHeader, 0, 23, "break\n");
        recording->writeLine("key\n");
        EXPECT_TRUE(RecordingFile::isBeingRecorded(at("link.rec")));
        EXPECT_EQ(contents(at("kept/game.rec")), kHeader + "first line\nsecond line\nbreak\nkey\n");
        EXPECT_EQ(leftovers(), std::vector<std::string>{});
    }
    EXPECT_FALSE(RecordingFile::isBeingRecorded(at("link.rec")));
    ASSERT_TRUE(fs::is_symlink(folder / "link.rec"));
    EXPECT_EQ(fs::read_symlink(folder / "link.rec"), "kept/game.rec");
    struct stat info {};
    ASSERT_EQ(stat(at("kept/game.rec").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640U);

    // Any part of the old file can be kept; a game that never started
    // leaves the file as it was.
    put(at("game.rec"), kOld);
    {
        const auto recording = RecordingFile::toContinue(at("game.rec"), kNotEnding);
        recording->continueWith("", 11, 23, "");
    }
    EXPECT_EQ(contents(at("game.rec")), "second line\n");
    {
        const auto recording = RecordingFile::toContinue(at("game.rec"), kNotEnding);
        recording->discard();
    }
    EXPECT_EQ(contents(at("game.rec")), "second line\n");
    EXPECT_EQ(leftovers(), std::vector<std::string>{});
}

// A disk that fills up as the continued recording is written (here the file
// size limit, in a child process of its own) leaves the old file whole and
// nothing beside it, and says so in one line.
// While it is caught up the game is marked as being continued; once it goes
// on in its new file it is not, and its mark does not follow it there.
TEST_F(RecordingFileTest, AGameIsMarkedAsBeingContinuedOnlyUntilItGoesOn) {
    put(at("game.rec"), kOld);
    const auto recording = RecordingFile::toContinue(at("game.rec"), kNotEnding);
    EXPECT_FALSE(RecordingFile::isBeingContinued(at("game.rec")));
    markContinuing(recording->oldFile());
    EXPECT_TRUE(RecordingFile::isBeingRecorded(at("game.rec")));
    EXPECT_TRUE(RecordingFile::isBeingContinued(at("game.rec")));
    unmarkContinuing(recording->oldFile());
    EXPECT_FALSE(RecordingFile::isBeingContinued(at("game.rec")));
    markContinuing(recording->oldFile());
    recording->continueWith(kHeader, 0, 0, "");
    EXPECT_FALSE(RecordingFile::isBeingContinued(at("game.rec")));
    EXPECT_TRUE(RecordingFile::isBeingRecorded(at("game.rec")));
}

TEST_F(RecordingFileTest, AContinuedRecordingThatCannotBeWrittenLeavesTheOldFileWhole) {
    const std::string path = at("game.rec");
    put(path, kOld);
    struct Case {
        std::uint64_t limit;
        std::string header;
    };
    const Case cases[] = {
        {4, kHeader},                                 // the header does not fit
        {kOld.size() + 4, kHeader},                   // the old part does not fit
        {kHeader.size() + kOld.size() + 2, kHeader},  // the break does not fit
    };
    for (const Case& c : cases) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const auto recording = RecordingFile::toContinue(path, kNotEnding);
            const rlimit limit{.rlim_cur = c.limit, .rlim_max = RLIM_INFINITY};
            setrlimit(RLIMIT_FSIZE, &limit);
            const std::string message =
                refusal([&] { recording->continueWith(c.header, 0, kOld.size(), "break line\n"); });
            if (message != "cannot record to " + path + ": " + std::strerror(EFBIG)) {
                _exit(2);
            }
            const std::string later = refusal([&] { recording->writeLine("key\n"); });
            _exit(later.find('\n') == std::string::npos && later != "(not refused)" ? 0 : 3);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 0) << "limit " << c.limit;
        EXPECT_EQ(contents(path), kOld);
        EXPECT_EQ(leftovers(), std::vector<std::string>{});
    }
}

// The old game is read (a long game takes a while) with nothing beside its
// file: a hang-up, a termination or Ctrl-C that ends the program meanwhile,
// before anything answers it, leaves the folder as it was.
TEST_F(RecordingFileTest, ASignalWhileTheOldGameIsReadLeavesTheFolderAsItWas) {
    const std::string path = at("game.rec");
    put(path, kOld);
    for (const int signal : {SIGHUP, SIGTERM, SIGINT}) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::signal(signal, SIG_DFL);
            const auto recording = RecordingFile::toContinue(path, kNotEnding);
            (void)readAll(recording->oldFile());
            std::raise(signal);
            _exit(2);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "signal " << signal;
        EXPECT_EQ(WTERMSIG(status), signal);
        EXPECT_EQ(contents(path), kOld);
        EXPECT_EQ(leftovers(), std::vector<std::string>{}) << "signal " << signal;
    }
}

// What a game killed outright (SIGKILL) left beside its file is cleared by
// the next game resumed there: only the game's own new files that no game
// holds and that have not changed for a while.
TEST_F(RecordingFileTest, NewFilesNoGameHoldsAreClearedWhenAGameIsResumed) {
    const std::string path = at("game.rec");
    put(path, kOld);
    const auto longAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (const char* name : {".wyrmdelve-0badcafe", ".wyrmdelve-1badcafe", ".wyrmdelve-2badcafe",
                             ".wyrmdelve-notmine!", "wyrmdelve-3badcafe"}) {
        put(at(name), "");
        fs::last_write_time(at(name), longAgo);
    }
    put(at(".wyrmdelve-4badcafe"), "");  // just made: its game locks it next
    const int held = open(at(".wyrmdelve-1badcafe").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);  // a game still writing it
    const auto left = [&] {
        std::vector<std::string> names;
        for (const std::string& found : leftovers()) {
            names.push_back(fs::path(found).filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    };
    (void)RecordingFile::toContinue(path, kNotEnding);
    EXPECT_EQ(left(), (std::vector<std::string>{".wyrmdelve-1badcafe", ".wyrmdelve-4badcafe",
                                                ".wyrmdelve-notmine!"}));
    EXPECT_TRUE(fs::exists(at("wyrmdelve-3badcafe")));
    close(held);
    // The same clearing, for a folder of games (the lobby's).
    fs::last_write_time(at(".wyrmdelve-4badcafe"), longAgo);
    clearLeftovers(folder.string());
    EXPECT_EQ(left(), std::vector<std::string>{".wyrmdelve-notmine!"});
    EXPECT_EQ(contents(path), kOld);
}

TEST_F(RecordingFileTest, OnlyAFileCanBeContinued) {
    ASSERT_EQ(mkfifo(at("pipe").c_str(), 0600), 0);
    fs::create_symlink("nothing.rec", folder / "to-nothing.rec");
    fs::create_symlink("/dev/null", folder / "to-null.rec");
    const int socket = boundSocket("socket");
    ASSERT_GE(socket, 0);
    struct Case {
        std::string path;
        std::string because;
    };
    const Case cases[] = {
        {at("missing.rec"), std::strerror(ENOENT)},
        {at("to-nothing.rec"), std::strerror(ENOENT)},
        {at("pipe"), "it is a pipe, not a file"},  // and nobody waits for a writer
        {folder.string(), "it is a folder"},
        {"/dev/null", "it is a device, not a file"},
        {at("to-null.rec"), "it is a device, not a file"},
        {"/proc/self/fd/0", "it is an open descriptor, not a file"},
        {at("socket"), "it is a socket, not a file"},
    };
    for (const Case& c : cases) {
        std::string expected = "cannot record to " + c.path;
        expected += ": ";
        expected += c.because;
        EXPECT_EQ(refusal([&] { (void)RecordingFile::toContinue(c.path, kNotEnding); }), expected);
    }
    close(socket);
}

// Whether a game records a file: a look that neither disturbs that game
// nor keeps another from starting, and never opens a pipe.
TEST_F(RecordingFileTest, ALookTellsWhetherAGameIsRecordingAFile) {
    put(at("old.rec"), kOld);
    ASSERT_EQ(mkfifo(at("pipe").c_str(), 0600), 0);
    fs::create_symlink("game.rec", folder / "link.rec");
    for (const std::string& path :
         {at("game.rec"), at("old.rec"), at("pipe"), folder.string(), at("link.rec")}) {
        EXPECT_FALSE(RecordingFile::isBeingRecorded(path)) << path;
    }
    {
        RecordingFile recording(at("game.rec"), false, kHeader, kNotEnding);
        EXPECT_TRUE(RecordingFile::isBeingRecorded(at("game.rec")));
        EXPECT_TRUE(RecordingFile::isBeingRecorded(at("link.rec")));
        recording.writeLine("key\n");
        EXPECT_EQ(contents(at("game.rec")), kHeader + "key\n");
    }
    EXPECT_FALSE(RecordingFile::isBeingRecorded(at("game.rec")));
    // Games start as the file is looked at, again and again, by another
    // process (which stops when this one does, whatever becomes of the test).
    const pid_t us = getpid();
    const pid_t looker = fork();
    ASSERT_GE(looker, 0);
    if (looker == 0) {
        while (getppid() == us) {
            (void)RecordingFile::isBeingRecorded(at("old.rec"));
        }
        _exit(0);
    }
    int refused = 0;
    for (int game = 0; game < 300; ++game) {
        const std::string why = refusal([&] {
            RecordingFile recording(at("old.rec"), true, kHeader, kNotEnding);
            recording.takePlace();
        });
        refused += why == "(not refused)" ? 0 : 1;
    }
    kill(looker, SIGKILL);
    waitpid(looker, nullptr, 0);
    EXPECT_EQ(refused, 0);
    // A pipe's reader is not sent an end by the look.
    const int reader = open(at("pipe").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    {
        RecordingFile recording(at("pipe"), false, kHeader, kNotEnding);
        EXPECT_FALSE(RecordingFile::isBeingRecorded(at("pipe")));
        recording.writeLine("key\n");
    }
    EXPECT_EQ(readAll(reader), kHeader + "key\n");
    close(reader);
}

// A program the game starts does not inherit its lock: once the game lets
// go of the file, it is free, whatever that program does meanwhile.
TEST_F(RecordingFileTest, NoProgramStartedByTheGameKeepsItsFile) {
    enum class Way { Made, Replaced, Continued };
    put(at("old.rec"), kOld);
    put(at("continued.rec"), kOld);
    for (const Way way : {Way::Made, Way::Replaced, Way::Continued}) {
        SCOPED_TRACE(static_cast<int>(way));
        std::string path;
        pid_t sleeper = 0;
        {
            std::unique_ptr<RecordingFile> recording;
            switch (way) {
                case Way::Made:
                    path = at("made.rec");
                    recording = std::make_unique<RecordingFile>(path, false, kHeader, kNotEnding);
                    break;
                case Way::Replaced:
                    path = at("old.rec");
                    recording = std::make_unique<RecordingFile>(path, true, kHeader, kNotEnding);
                    break;
                case Way::Continued:
                    path = at("continued.rec");
                    recording = RecordingFile::toContinue(path, kNotEnding);
                    break;
            }
            // Started while the old file and the new one are both open.
            char sleep[] = "sleep";
            char seconds[] = "30";
            char* arguments[] = {sleep, seconds, nullptr};
            ASSERT_EQ(posix_spawnp(&sleeper, "sleep", nullptr, nullptr, arguments, environ), 0);
            switch (way) {
                case Way::Made:
                    break;
                case Way::Replaced:
                    recording->takePlace();
                    break;
                case Way::Continued:
                    recording->continueWith(kHeader, 0, kOld.size(), "");
                    break;
            }
        }
        EXPECT_FALSE(RecordingFile::isBeingRecorded(path));
        kill(sleeper, SIGKILL);
        waitpid(sleeper, nullptr, 0);
    }
}

}  // namespace
}  // namespace wyrm
