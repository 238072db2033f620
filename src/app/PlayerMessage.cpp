#include "app/PlayerMessage.h"

#include <SDL.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "app/CommandLine.h"

namespace hw {
namespace {

bool HasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* value = std::getenv(name); value && *value) return true;
    return false;
}

// stderr's one line as a box reads it: each part after a semicolon a sentence of its own line.
std::string AsSentences(const std::string& line) {
    std::string out;
    std::size_t from = 0;
    while (from < line.size()) {
        std::size_t end = line.find("; ", from);
        std::string part = line.substr(from, end == std::string::npos ? std::string::npos : end - from);
        if (!part.empty() && part[0] >= 'a' && part[0] <= 'z') part[0] = char(part[0] - 'a' + 'A');
        out += (out.empty() ? "" : "\n") + part + ".";
        if (end == std::string::npos) break;
        from = end + 2;
    }
    return out;
}

}  // namespace

bool PlayerMessage::MayShowBox(const RunOptions& o) {
    return !o.headless && !o.script && !o.frames && !o.seconds && !o.screenshot && HasDisplay();
}

void PlayerMessage::Tell(const RunOptions& o, const std::string& text, SDL_Window* parent) {
    std::cerr << "hillwreck: " << text << "\n";
    if (!MayShowBox(o)) return;
    // SDL shows it without its video being started; without a display that answers it fails,
    // and the line above has said it.
    const std::string sentences = AsSentences(text);
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, "Hillwreck", sentences.c_str(), parent) != 0)
        std::cerr << "hillwreck: (no message box: " << SDL_GetError() << ")\n";
}

}  // namespace hw
