// The file a game is recorded to: links are followed to the file they name,
// what is not a file (nor a pipe that a program reads) is refused with a
// reason a player understands, one game records a file at a time, and any
// name that can be created can be replaced.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "recording/file/recording_file.hpp"
#include "support/recording_file_fixture.hpp"

namespace wyrm {
namespace {

namespace fs = std::filesystem;

const std::string kHeader = recordingHeader("0.1.0", 1);
const std::string kLine = "key 0 n 00000000\n";

// What a pipe's reader has been sent so far.
std::string drained(int reader) {
    std::string got;
    char chunk[4096];
    ssize_t n = 0;
    while ((n = read(reader, chunk, sizeof chunk)) > 0) {
        got.append(chunk, static_cast<std::size_t>(n));
    }
    return got;
}

TEST_F(RecordingFileTest, AForcedRecordingReplacesTheFileALinkNamesAndKeepsTheLink) {
    struct Case {
        std::string link;    // the name given to --record
        std::string points;  // what the link says, or "" for a path through a linked folder
        std::string file;    // the file it names
    };
    fs::create_directories(folder / "other");
    fs::create_directories(folder / "sub");
    fs::create_directory_symlink("other", folder / "linked");
    const Case cases[] = {
        {"plain.rec", "t1.rec", "t1.rec"},
        {"chain.rec", "middle.rec", "t2.rec"},  // middle.rec -> t2.rec
        {"absolute.rec", at("other/t3.rec"), "other/t3.rec"},
        {"sub/up.rec", "../other/t4.rec", "other/t4.rec"},
        {"linked/t5.rec", "", "other/t5.rec"},
    };
    fs::create_symlink("t2.rec", folder / "middle.rec");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        if (!c.points.empty()) {
            fs::create_symlink(c.points, folder / c.link);
        }
        put(at(c.file), "an old recording\n");
        EXPECT_EQ(refusal([&] { RecordingFile kept(at(c.link), false, kHeader, kNotEnding); }),
                  "cannot record to " + at(c.link) + ": the file exists (--force replaces it)");
        {
            RecordingFile recording(at(c.link), true, kHeader, kNotEnding);
            EXPECT_EQ(contents(at(c.file)), "an old recording\n") << "replaced before the game";
            recording.takePlace();
            recording.writeLine(kLine);
        }
        EXPECT_EQ(contents(at(c.file)), kHeader + kLine);
        if (!c.points.empty()) {
            ASSERT_TRUE(fs::is_symlink(folder / c.link));
            EXPECT_EQ(fs::read_symlink(folder / c.link).string(), c.points);
        }
    }
    EXPECT_TRUE(fs::is_symlink(folder / "middle.rec"));
    EXPECT_TRUE(fs::is_symlink(folder / "linked"));
    EXPECT_EQ(leftovers(), std::vector<std::string>{});
}

// A link that a stranger left in a folder anyone may write to (as /tmp is)
// is not followed, as the system itself would not follow it: it must not
// lead a forced game to replace the player's own file.
TEST_F(RecordingFileTest, AStrangersLinkInASharedFolderIsNotFollowed) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "making a link a stranger's needs root";
    }
    fs::create_directories(folder / "shared");
    ASSERT_EQ(chmod(at("shared").c_str(), 01777), 0);
    put(at("mine.rec"), "the player's own\n");
    fs::create_symlink(at("mine.rec"), folder / "shared/trap.rec");
    ASSERT_EQ(lchown(at("shared/trap.rec").c_str(), 12345, 12345), 0);
    EXPECT_EQ(
        refusal([&] { RecordingFile recording(at("shared/trap.rec"), true, kHeader, kNotEnding); }),
        "cannot record to " + at("shared/trap.rec") + ": " + std::strerror(EACCES));
    EXPECT_EQ(contents(at("mine.rec")), "the player's own\n");
    // The player's own link there is followed.
    fs::create_symlink(at("mine.rec"), folder / "shared/own.rec");
    {
        RecordingFile recording(at("shared/own.rec"), true, kHeader, kNotEnding);
        recording.takePlace();
    }
    EXPECT_EQ(contents(at("mine.rec")), kHeader);
}

// Neither a file nor a pipe: refused, forced or not, with what it is and
// no word of --force (which could not help), and left as it was; a link
// to one of them stays the link it was.
TEST_F(RecordingFileTest, WhatIsNotAFileIsRefusedForWhatItIsAndLeftAlone) {
    struct Case {
        std::string path;
        std::string because;
    };
    const std::string device = "it is a device, not a file";
    const std::string descriptor = "it is an open descriptor, not a file";
    const std::string noReader = "nothing is reading the pipe";
    // An open file of this process's, as /proc/self/fd shows it.
    put(at("behind.txt"), "kept\n");
    const int open = ::open(at("behind.txt").c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    ASSERT_GE(open, 0);
    const std::string openFile = "/proc/self/fd/" + std::to_string(open);
    // A socket, a named pipe nobody reads, a folder.
    const int socket = boundSocket("socket");
    ASSERT_GE(socket, 0);
    ASSERT_EQ(mkfifo(at("pipe").c_str(), 0600), 0);
    fs::create_directories(folder / "sub");
    const std::vector<std::pair<std::string, std::string>> links = {
        {"to-null.rec", "/dev/null"}, {"to-open.rec", openFile}, {"to-stderr.rec", "/dev/stderr"},
        {"to-socket.rec", "socket"},  {"to-pipe.rec", "pipe"},   {"to-folder.rec", "sub"},
    };
    for (const auto& [name, points] : links) {
        fs::create_symlink(points, folder / name);
    }
    const Case cases[] = {
        {"/dev/null", device},
        {"/dev/full", device},
        {at("to-null.rec"), device},
        {openFile, descriptor},
        {at("to-open.rec"), descriptor},
        {"/dev/stderr", descriptor},
        {at("to-stderr.rec"), descriptor},
        {at("socket"), "it is a socket, not a file"},
        {at("to-socket.rec"), "it is a socket, not a file"},
        {at("pipe"), noReader},
        {at("to-pipe.rec"), noReader},
        {folder.string(), "it is a folder"},
        {at("sub/"), "it is a folder"},
        {at("sub/."), "it is a folder"},
        {at("to-folder.rec"), "it is a folder"},
        {"/", "it is a folder"},
    };
    for (const Case& c : cases) {
        for (const bool force : {false, true}) {
            SCOPED_TRACE(c.path + (force ? " forced" : ""));
            const std::string message =
                refusal([&] { RecordingFile recording(c.path, force, kHeader, kNotEnding); });
            EXPECT_EQ(message, "cannot record to " + c.path + ": " + c.because);
        }
    }
    for (const auto& [name, points] : links) {
        ASSERT_TRUE(fs::is_symlink(folder / name)) << name;
        EXPECT_EQ(fs::read_symlink(folder / name).string(), points);
    }
    EXPECT_EQ(contents(at("behind.txt")), "kept\n");
    EXPECT_TRUE(fs::is_fifo(folder / "pipe"));
    EXPECT_EQ(leftovers(), std::vector<std::string>{});
    close(socket);
    close(open);
}

// A named pipe that a program reads is recorded to as it is: nothing in it
// is lost by writing, so it needs no --force.
TEST_F(RecordingFileTest, APipeThatAProgramReadsIsRecordedToForcedOrNot) {
    ASSERT_EQ(mkfifo(at("pipe").c_str(), 0600), 0);
    fs::create_symlink("pipe", folder / "to-pipe.rec");
    for (const std::string& path : {at("pipe"), at("to-pipe.rec")}) {
        for (const bool force : {false, true}) {
            SCOPED_TRACE(path + (force ? " forced" : ""));
            const int reader = open(at("pipe").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            ASSERT_GE(reader, 0);
            {
                RecordingFile recording(path, force, kHeader, kNotEnding);
                recording.takePlace();
                recording.writeLine(kLine);
            }
            EXPECT_EQ(drained(reader), kHeader + kLine);
            close(reader);
        }
    }
    EXPECT_TRUE(fs::is_fifo(folder / "pipe"));
}

// Once the program has been asked to end, a pipe whose reader stalled holds
// the recording up for a moment only, and one whose reader went away is no
// failure: the line is left out, and every whole line before it stays.
TEST_F(RecordingFileTest, OnceTheProgramIsAskedToEndAPipeNoLongerHoldsItUp) {
    ASSERT_EQ(mkfifo(at("pipe").c_str(), 0600), 0);
    for (const bool readerGone : {false, true}) {
        SCOPED_TRACE(readerGone ? "the reader went away" : "the reader stalled");
        int reader = open(at("pipe").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(reader, 0);
        bool ending = false;
        RecordingFile recording(at("pipe"), false, kHeader, [&] { return ending; });
        recording.writeLine(kLine);
        // Another writer fills the pipe up.
        const int filler = open(at("pipe").c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(filler, 0);
        std::string filled;
        while (write(filler, kLine.data(), kLine.size()) == static_cast<ssize_t>(kLine.size())) {
            filled += kLine;
        }
        close(filler);
        if (readerGone) {
            close(reader);
            reader = -1;
        }
        ending = true;
        EXPECT_EQ(refusal([&] { recording.writeLine("key 0 q 00000000\n"); }), "(not refused)");
        if (!readerGone) {
            std::string expected = kHeader;
            expected += kLine;
            expected += filled;
            EXPECT_EQ(drained(reader), expected);
            close(reader);
        }
    }
}

// While a game records a file, another game is refused it, forced or not,
// whichever name it uses, and the first game's recording goes on whole.
TEST_F(RecordingFileTest, AFileAnotherGameIsRecordingIsRefused) {
    enum class Holder { New, Replacing, Replaced, Pipe };
    for (const Holder holder : {Holder::New, Holder::Replacing, Holder::Replaced, Holder::Pipe}) {
        SCOPED_TRACE(static_cast<int>(holder));
        fs::remove_all(folder);
        fs::create_directories(folder);
        const std::string path = at("same.rec");
        fs::create_symlink("same.rec", folder / "link.rec");
        int reader = -1;
        switch (holder) {
            case Holder::New:
                break;
            case Holder::Replacing:
            case Holder::Replaced:
                put(path, "an old recording\n");
                break;
            case Holder::Pipe:
                ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
                reader = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
                break;
        }
        RecordingFile first(path, holder != Holder::New, kHeader, kNotEnding);
        if (holder == Holder::Replaced) {
            first.takePlace();
        }
        for (const std::string& name : {path, at("link.rec")}) {
            for (const bool force : {false, true}) {
                EXPECT_EQ(
                    refusal([&] { RecordingFile second(name, force, kHeader + "x", kNotEnding); }),
                    "cannot record to " + name + ": another game is recording to it");
            }
        }
        first.takePlace();
        first.writeLine(kLine);
        EXPECT_EQ(holder == Holder::Pipe ? drained(reader) : contents(path), kHeader + kLine);
        EXPECT_EQ(leftovers(), std::vector<std::string>{});
        if (reader >= 0) {
            close(reader);
        }
    }
}

// The lock goes with the game that held it, however it ended (here killed
// outright, with no chance to tidy up).
TEST_F(RecordingFileTest, AGameThatDiedNoLongerHoldsItsFile) {
    const std::string path = at("game.rec");
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t game = fork();
    ASSERT_GE(game, 0);
    if (game == 0) {
        try {
            RecordingFile recording(path, false, kHeader, kNotEnding);
            (void)!write(ready[1], "r", 1);
            pause();
        } catch (...) {
        }
        _exit(1);
    }
    char signal = 0;
    ASSERT_EQ(read(ready[0], &signal, 1), 1);
    EXPECT_EQ(refusal([&] { RecordingFile second(path, true, kHeader, kNotEnding); }),
              "cannot record to " + path + ": another game is recording to it");
    kill(game, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(game, &status, 0), game);
    {
        RecordingFile second(path, true, kHeader + "x", kNotEnding);
        second.takePlace();
    }
    EXPECT_EQ(contents(path), kHeader + "x");
    close(ready[0]);
    close(ready[1]);
}

// The replacement is written beside the file under a short name of its
// own, so a name as long as the system allows is replaced as it is made.
TEST_F(RecordingFileTest, ANameAsLongAsCanBeMadeIsReplacedToo) {
    for (const std::size_t length : {250U, 251U, 255U}) {
        SCOPED_TRACE(length);
        const std::string path = at(std::string(length - 4, 'n') + ".rec");
        { RecordingFile made(path, false, kHeader, kNotEnding); }
        {
            RecordingFile replaced(path, true, kHeader + "x", kNotEnding);
            replaced.takePlace();
        }
        EXPECT_EQ(contents(path), kHeader + "x");
        EXPECT_EQ(leftovers(), std::vector<std::string>{});
    }
    const std::string tooLong = at(std::string(256 - 4, 'n') + ".rec");
    EXPECT_EQ(refusal([&] { RecordingFile made(tooLong, true, kHeader, kNotEnding); }),
              "cannot record to " + tooLong + ": " + std::strerror(ENAMETOOLONG));
}

// A disk that is full when the game starts (here the file size limit, in a
// child process of its own) is reported then, and leaves nothing behind: a
// new file is gone, an old one forced is whole.
TEST_F(RecordingFileTest, AFullDiskAtTheStartLeavesTheFolderAsItWas) {
    put(at("old.rec"), "an old recording\n");
    for (const char* name : {"new.rec", "old.rec"}) {
        SCOPED_TRACE(name);
        const std::string path = at(name);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const rlimit limit{.rlim_cur = 4, .rlim_max = RLIM_INFINITY};
            setrlimit(RLIMIT_FSIZE, &limit);
            const std::string message =
                refusal([&] { RecordingFile recording(path, true, kHeader, kNotEnding); });
            _exit(message == "cannot record to " + path + ": " + std::strerror(EFBIG) ? 0 : 2);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    EXPECT_FALSE(fs::exists(at("new.rec")));
    EXPECT_EQ(contents(at("old.rec")), "an old recording\n");
    EXPECT_EQ(leftovers(), std::vector<std::string>{});
}

}  // namespace
}  // namespace wyrm
