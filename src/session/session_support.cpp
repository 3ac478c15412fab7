/*
 * Turns game outcomes and recording faults into what a session reports, and opens recordings in
 * two stages. openRecording reads the header; checkThrough takes its result and reads the
 * remaining lines when the source can be rewound. Both turn a BadRecording into a SessionProblem
 * through problemIn, while howToGoOn relies on shellWord to make its command safe to paste.
 */
#include "session/session_support.hpp"

#include <algorithm>
#include <csignal>

#include "play/replay_check.hpp"
#include "session/command_line.hpp"

namespace wyrm {

namespace {

bool plainShellByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("._/+-:@%,=").find(c) != std::string_view::npos;
}

}  // namespace

SessionEnd endOf(const GameOutcome& outcome) {
    SessionEnd end;
    end.status = outcome.status;
    end.over = outcome.over;
    if (outcome.over) {
        end.leave = outcome.finalScreen;
    }
    return end;
}

std::string howToGoOn(const GameOutcome& outcome, const std::string& program,
                      const std::string& path) {
    // A status of 128 plus the signal number marks a game ended by that signal: with SIGHUP as 1
    // and SIGTERM as 15, that is 129 and 143.
    const bool putDown = outcome.over == GameOver::Quit || outcome.status == 128 + SIGHUP ||
                         outcome.status == 128 + SIGTERM;
    if (!putDown) {
        return {};
    }
    return "to go on with this game: " + shellWord(program) + " --resume " + shellWord(path);
}

std::string shellWord(const std::string& text) {
    // all_of is true for an empty range, so the empty check is what sends empty text on to be
    // quoted as '' instead of vanishing from the command.
    if (!text.empty() && std::all_of(text.begin(), text.end(), plainShellByte)) {
        return text;
    }
    const bool printable = std::all_of(text.begin(), text.end(), [](char c) {
        return static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F;
    });
    if (printable) {
        std::string word = "'";
        for (const char c : text) {
            // A single quote cannot stand inside single quotes, so it closes them, adds an escaped
            // quote and opens them again: it's becomes 'it'\''s'.
            word += c == '\'' ? std::string("'\\''") : std::string(1, c);
        }
        return word + "'";
    }
    return "$'" + escapedText(text, "'\\") + "'";
}

OpenRecording openRecording(const std::string& path, bool headerLater) {
    OpenRecording recording;
    try {
        recording.source = std::make_unique<FileSource>(path);
        // Building the reader would wait for the header, so a source with nothing ready is
        // returned with its reader left null.
        if (headerLater && !recording.source->readyNow()) {
            return recording;
        }
        recording.reader = std::make_unique<RecordingReader>(*recording.source);
    } catch (const BadRecording& problem) {
        throw problemIn(path, problem);
    }
    return recording;
}

void checkThrough(OpenRecording& recording, const std::string& path) {
    // A pipe can be read only once: it is checked as it is played, and a
    // fault ends the replay there.
    if (!recording.reader || !recording.source->rewindable()) {
        return;
    }
    try {
        while (recording.reader->next()) {
        }
        // The old reader has reached the end, so the source goes back to its start before a new
        // reader takes the header again.
        recording.source->rewind();
        recording.reader = std::make_unique<RecordingReader>(*recording.source);
    } catch (const BadRecording& problem) {
        throw problemIn(path, problem);
    }
}

SessionProblem problemIn(const std::string& path, const BadRecording& problem) {
    return SessionProblem(faultIn(path, problem));
}

}  // namespace wyrm
