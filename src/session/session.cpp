/*
 * Turns the parsed options into one SessionMode, which Session then owns and forwards its calls
 * to. kindOf settles which kind of run is asked for, and modeFor builds it. The building happens
 * in Session's constructor, so a SessionProblem thrown while preparing leaves no Session behind.
 */
#include "session/session.hpp"

#include "session/session_modes.hpp"

namespace wyrm {

namespace {

enum class SessionKind { Play, Watch, Follow, Verify, Resume, Lobby, Keep };

// The order of the tests settles what happens when several options are set: a lobby folder wins
// over keep, keep over resume, resume over replay. Follow wins over verify, and without a replay
// file neither has any effect here.
SessionKind kindOf(const PlayOptions& options) {
    if (options.lobbyDir) {
        return SessionKind::Lobby;
    }
    if (options.keep) {
        return SessionKind::Keep;
    }
    if (options.resumeFrom) {
        return SessionKind::Resume;
    }
    if (options.replayFrom) {
        if (options.follow) {
            return SessionKind::Follow;
        }
        return options.verify ? SessionKind::Verify : SessionKind::Watch;
    }
    return SessionKind::Play;
}

std::unique_ptr<SessionMode> modeFor(const PlayOptions& options) {
    switch (kindOf(options)) {
        case SessionKind::Play:
            return liveGame(options);
        case SessionKind::Watch:
            return watchedReplay(*options.replayFrom);
        case SessionKind::Follow:
            return followedReplay(*options.replayFrom);
        case SessionKind::Verify:
            return verifiedReplay(*options.replayFrom);
        case SessionKind::Resume:
            return resumedGame(*options.resumeFrom, ownKeptRow(*options.resumeFrom),
                               options.program);
        case SessionKind::Lobby:
            return lobby({.dir = *options.lobbyDir,
                          .player = options.player.value_or(""),
                          .sessionsAtOnce = options.sessions.value_or(kDefaultSessionsAtOnce)},
                         systemLobbyLog());
        case SessionKind::Keep:
            return keptGame(options);
    }
    return liveGame(options);
}

}  // namespace

// The answer of a mode that does not override this: status 2 and a line, with nothing read.
Verdict SessionMode::verify() {
    return {2, "this is no check of a recording"};
}

Session::Session(const PlayOptions& options) : mode_(modeFor(options)) {}

Session::~Session() = default;

}  // namespace wyrm
