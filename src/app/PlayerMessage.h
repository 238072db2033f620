#pragma once
#include <string>

struct SDL_Window;

namespace hw {

struct RunOptions;

// What a desktop launch must tell the player (a second copy, no window, a data folder it cannot
// keep anything in). stderr alone is never seen from a desktop icon, so the message also comes
// in a box, when there is a display and someone in front of it: not headless, and not a run that
// ends by itself (a script, --frames, --seconds, --screenshot), which must never wait on a box.
class PlayerMessage {
public:
    // Whether a run with these options may show a box at all.
    static bool MayShowBox(const RunOptions& o);
    // The line on stderr ("hillwreck: " first), then the box (over `parent` when given) if the
    // run may show one and a display answers. The box waits for its OK.
    static void Tell(const RunOptions& o, const std::string& text, SDL_Window* parent = nullptr);
};

}  // namespace hw
