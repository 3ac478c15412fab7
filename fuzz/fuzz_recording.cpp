// Any file given to --replay: the parser reads it or refuses it with a
// message, never crashes; what it reads writes back to the same recording.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "recording/recording_format.hpp"

namespace {

std::string written(const wyrm::Recording& recording) {
    std::string text = wyrm::recordingHeader(recording.gameVersion, recording.seed);
    for (const wyrm::RecordedEvent& event : recording.events) {
        text += wyrm::eventLine(event);
    }
    if (recording.finalScreen) {
        text += wyrm::endLine(*recording.finalScreen);
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    wyrm::Recording recording;
    try {
        recording = wyrm::parseRecording(text);
    } catch (const wyrm::BadRecording& refused) {
        if (std::string_view(refused.what()).empty()) {
            std::abort();
        }
        return 0;
    }
    // Read again from what it writes, it is the same recording.
    const std::string again = written(recording);
    if (written(wyrm::parseRecording(again)) != again) {
        std::abort();
    }
    // Every key text it holds has a word that reads back to it.
    for (const wyrm::RecordedEvent& event : recording.events) {
        if (wyrm::keyFromWord(wyrm::keyWord(event.key)) != event.key) {
            std::abort();
        }
    }
    return 0;
}
