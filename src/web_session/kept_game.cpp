/*
 * Hands recorded text to the page's storage, and checks a kept game to give the page one of three
 * verdicts before returning; only a game that can go on comes back with a point.
 */
#include "web_session/kept_game.hpp"

#include "platform/web/web_page.hpp"
#include "play/replay_check.hpp"
#include "recording/recording_reader.hpp"

namespace wyrm {

void KeptRecording::startWith(std::string_view text) {
    web_page::keepAnew(text);
}

void KeptRecording::writeLine(std::string_view line) {
    web_page::keepLine(line);
}

KeptGame lookAtKeptGame(int game) {
    // The text stays with the point because continueKeptGame cuts it at the point's offsets, so
    // both must come from one read.
    KeptGame kept{.text = web_page::keptRecording(game)};
    const std::string name(kKeptGameName);
    std::string refusal;
    try {
        requireRecordingSize(kept.text.size());
        TextSource source(kept.text);
        RecordingReader reader(source);
        ResumeCheck check = checkResumable(reader, name);
        if (check.point) {
            kept.point = check.point;
            web_page::judged(game, web_page::Kept::CanGoOn, "");
            return kept;
        }
        if (check.over) {
            web_page::judged(game, web_page::Kept::Over, "");
            return kept;
        }
        refusal = check.refusal;
    } catch (const BadRecording& problem) {
        refusal = faultIn(name, problem);
    }
    // The reasons begin with the name the page tells the player itself.
    const std::string named = name + ": ";
    // Only a leading name is cut: "the game kept in this browser: bad line" becomes "bad line",
    // and other wording passes whole.
    if (refusal.starts_with(named)) {
        refusal.erase(0, named.size());
    }
    web_page::judged(game, web_page::Kept::Damaged, refusal);
    return kept;
}

}  // namespace wyrm
