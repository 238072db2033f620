/*
 * Remembers the window's placement between runs as one small JSON object. Load reads the file and
 * passes its text to Parse, which accepts a placement whole or rejects it with a reason; a missing
 * file gives the defaults without a log line. Save writes through a neighbouring temporary file.
 * Load and Save both keep the last placement known to be on disk in saved_, which lets Save skip a
 * write that would change nothing.
 */
#include "app/WindowSettings.h"

#include <fstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "platform/util/JsonText.h"
#include "platform/util/TextFile.h"
#include "platform/util/Log.h"

namespace hw {

std::optional<WindowPlacement> WindowSettings::Parse(const std::string& text, std::string& problem) {
    std::optional<nlohmann::json> parsed = ParseJsonText(text, problem);
    if (!parsed) return std::nullopt;
    const nlohmann::json& doc = *parsed;
    if (!doc.is_object()) {
        problem = "not a JSON object";
        return std::nullopt;
    }
    WindowPlacement p;
    for (const char* side : {"width", "height"}) {
        auto it = doc.find(side);
        // Both bounds are tested as long long before the narrowing to int, so 4294968576 is
        // refused instead of wrapping round to 1280. A value written as 1280.0 is refused too,
        // since the parser holds it as a floating-point number.
        if (it == doc.end() || !it->is_number_integer() || it->get<long long>() < kMinWindowSide ||
            it->get<long long>() > kMaxWindowSide) {
            problem = std::string("\"") + side + "\" must be a whole number of pixels from " +
                      std::to_string(kMinWindowSide) + " to " + std::to_string(kMaxWindowSide);
            return std::nullopt;
        }
        (side[0] == 'w' ? p.width : p.height) = it->get<int>();
    }
    auto full = doc.find("fullscreen");
    if (full == doc.end() || !full->is_boolean()) {
        problem = "\"fullscreen\" must be true or false";
        return std::nullopt;
    }
    p.fullscreen = full->get<bool>();
    return p;
}

WindowPlacement WindowSettings::Load() {
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) return {};
    std::string problem;
    std::optional<std::string> text = ReadTextFile(file_, problem);
    std::optional<WindowPlacement> p;
    if (text) p = Parse(*text, problem);
    if (p) {
        saved_ = p;
        return *p;
    }
    // Kept for whoever wrote it by hand; the window is remembered afresh from now on.
    Log::Error(file_.string() + ": " + problem + "; the window opens at its default size; " + SetAsideDamaged(file_));
    return {};
}

bool WindowSettings::Save(const WindowPlacement& placement) {
    if (saved_ && *saved_ == placement) return true;
    std::filesystem::path fresh = file_;
    // Appending to the whole name turns window.json into window.json.new in the same folder, so
    // the rename stays within one directory.
    fresh += ".new";
    auto fail = [&](const std::string& why) {
        std::error_code ignored;
        std::filesystem::remove(fresh, ignored);
        // Once a run is enough: a folder that cannot be written stays so.
        if (!saveFailed_)
            Log::Error("cannot write " + file_.string() + " (" + why + "); the window's size will not be kept");
        saveFailed_ = true;
        return false;
    };
    nlohmann::ordered_json doc{
        {"width", placement.width}, {"height", placement.height}, {"fullscreen", placement.fullscreen}};
    std::ofstream out(fresh, std::ios::trunc);
    out << doc.dump() << "\n";
    // Closed before the check, because buffered text may fail to reach the disk only when it is
    // flushed.
    out.close();
    if (!out) return fail("cannot write " + fresh.filename().string());
    std::error_code ec;
    std::filesystem::rename(fresh, file_, ec);
    if (ec) return fail(ec.message());
    // Set only after the rename, so a failed save is tried again at the next call.
    saved_ = placement;
    return true;
}

}  // namespace hw
