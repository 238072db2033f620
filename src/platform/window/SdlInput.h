#pragma once
#include <SDL_events.h>

#include "platform/core/Input.h"

namespace hw {

class World;

// Turns SDL's input events into the engine's: keys, mouse buttons, game controllers, the
// window losing and gaining the focus, and the window being closed. The window feeds it what
// it polls; a scripted headless run feeds it the same events it would have pushed to the
// window, so both take one path into the game.
class SdlInput {
public:
    // True when the event was an input event (and went to the engine).
    bool Handle(const SDL_Event& e, World& world);

    // The game's key for an SDL key; Key::Unknown for keys the game does not use.
    static Key KeyFromSdl(SDL_Keycode k);

private:
    bool padAxisHeld_[int(Key::Count)] = {};
};

}  // namespace hw
