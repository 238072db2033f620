#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "platform/window/SdlWindow.h"

namespace hw {

// The window as the player last left it: its size out of full screen and whether it was in
// full screen, in a small file of its own in the data folder (window.json). It belongs to this
// desktop rather than to the player's progress, so it stays out of the preference store.
class WindowSettings {
public:
    static constexpr const char* kFileName = "window.json";
    explicit WindowSettings(std::filesystem::path file) : file_(std::move(file)) {}

    // The remembered placement, or the defaults when there is none. A malformed file is
    // logged, moved aside (kept, under a name of its own) and the defaults are used.
    WindowPlacement Load();
    // Writes the placement when it differs from the file's: a new file that replaces the old
    // in one step, so a crash leaves the old one or the new one. False (logged) when it cannot.
    bool Save(const WindowPlacement& placement);

    // The placement a file's text holds; nothing, with what is wrong in `problem`, when the
    // text is not one.
    static std::optional<WindowPlacement> Parse(const std::string& text, std::string& problem);

private:
    std::filesystem::path file_;
    std::optional<WindowPlacement> saved_;
    bool saveFailed_ = false;
};

}  // namespace hw
