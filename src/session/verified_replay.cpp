// A recording checked without a terminal, at full speed (--replay --verify).
#include "play/replay_check.hpp"
#include "session/session_modes.hpp"
#include "session/session_support.hpp"

namespace wyrm {

namespace {

// The header is read in the constructor, so a recording that cannot be opened is refused before
// any check begins.
class VerifiedReplay : public SessionMode {
  public:
    explicit VerifiedReplay(const std::string& path)
        : path_(path), recording_(openRecording(path)) {}

    SessionEnd play(Terminal& /*terminal*/) override {
        const Verdict verdict = verify();
        SessionEnd end;
        end.status = verdict.status;
        end.problem = verdict.line;
        return end;
    }

    // This plays the stored reader to its end and does not rewind it, so one object serves one
    // check, whether through play or verify.
    Verdict verify() override { return checkReplay(*recording_.reader, path_).verdict; }

  private:
    std::string path_;
    OpenRecording recording_;
};

}  // namespace

std::unique_ptr<SessionMode> verifiedReplay(const std::string& path) {
    return std::make_unique<VerifiedReplay>(path);
}

}  // namespace wyrm
