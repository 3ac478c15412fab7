#pragma once

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "recording/file/whole_write.hpp"
#include "recording/recording_sink.hpp"
#include "support/scratch_folder.hpp"

namespace wyrm {

// A recording file's question whether the program is on its way out: in
// these tests, never.
inline const EndingAsked kNotEnding = [] { return false; };

// A folder of its own for each test of the recording's files, and the few
// ways those tests look at files.
class RecordingFileTest : public ::testing::Test {
  protected:
    [[nodiscard]] std::string at(const std::string& name) const { return (folder / name).string(); }

    static std::string contents(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static void put(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    // The replacements' temporary files left anywhere in the folder.
    [[nodiscard]] std::vector<std::string> leftovers() const {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            if (entry.path().filename().string().starts_with(".wyrmdelve-")) {
                found.push_back(entry.path().string());
            }
        }
        return found;
    }
    // A socket bound at path in the folder (-1 if it could not be made);
    // the caller closes it.
    [[nodiscard]] int boundSocket(const std::string& name) const {
        const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, at(name).c_str(), sizeof address.sun_path - 1);
        if (socket >= 0 &&
            bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            ::close(socket);
            return -1;
        }
        return socket;
    }
    // The one-line reason the attempt was refused, or "(not refused)".
    static std::string refusal(const std::function<void()>& attempt) {
        try {
            attempt();
        } catch (const RecordingUnwritable& problem) {
            return problem.what();
        }
        return "(not refused)";
    }

    testing::ScratchFolder scratch{"file"};
    const std::filesystem::path folder = scratch.path();
};

}  // namespace wyrm
