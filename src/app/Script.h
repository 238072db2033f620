#pragma once
#include <SDL_events.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/VirtualPad.h"

namespace hw {

class Engine;

// One timed step of a play script (--script FILE). Times are unscaled game time since the
// start; a step applies at the start of the first frame at or after its time.
struct ScriptStep {
    enum class Kind { Key, Pointer, Press, Focus, Clock, Quit, Pad };
    enum class Action { Down, Up, Tap };
    double seconds = 0;
    Kind kind = Kind::Quit;
    Action action = Action::Tap;
    SDL_Keycode key = SDLK_UNKNOWN;
    std::string keyName;
    // Pad steps: a controller button (SDL_GameControllerButton), or else a trigger (its axis).
    int padButton = -1;
    int padTrigger = -1;
    Vec2 canvas;       // pointer steps: canvas coordinates
    std::string path;  // press steps: the object's path
    bool gained = false;  // focus steps: the window gains the focus (else loses it)
    long long clockShift = 0;  // clock steps: seconds the wall clock moves
    int index = 0;     // the step's place in the file, for messages
};

struct ScriptReadResult {
    std::vector<ScriptStep> steps;
    std::string error;  // names the file and the step; empty when the file is sound
};

// Reads a script: a JSON list of steps such as [0.5, "key", "Return", "tap"],
// [1.0, "pointer", 640, 360, "tap"], [2.0, "press", "ResultWindow/GarageButton"],
// [3.0, "focus", "lost"], [4.0, "clock", "+24h"], [5.0, "pad", "a", "down"], [30.0, "quit"].
ScriptReadResult ReadScript(const std::string& file);
ScriptReadResult ParseScript(const std::string& text, const std::string& label);

// Plays a script into a run. Keys, pointer presses, focus changes and the quit become the SDL
// events a player (or the desktop) would make; `deliver` hands them to the window's event
// queue or, headless, straight to the same input translation. A tap is down in one frame and
// up in the next. A script with pad steps plays them on a virtual controller, attached from the
// start as a pad plugged in.
class ScriptPlayer {
public:
    using Deliver = std::function<void(const SDL_Event&)>;
    ScriptPlayer(std::vector<ScriptStep> steps, Deliver deliver)
        : steps_(std::move(steps)), deliver_(std::move(deliver)) {}

    // Applies what is due at the start of a frame beginning at `now`; returns what went wrong
    // (a press of an object that is not there), or "".
    std::string ApplyDue(double now, Engine& engine);
    bool done() const { return next_ >= steps_.size() && pendingUps_.empty(); }
    // Attaches the virtual controller when a step needs one; what went wrong, or "". A run
    // without a window takes the controller's events from SDL itself (`drains`).
    std::string AttachPad(bool drains);

    // Canvas coordinates (1080 high, as wide as the window's aspect) to window pixels.
    static Vec2 CanvasToScreen(Vec2 canvas, int screenHeight);

private:
    void Send(const ScriptStep& step, bool down, Engine& engine);

    std::vector<ScriptStep> steps_;
    Deliver deliver_;
    size_t next_ = 0;
    std::vector<const ScriptStep*> pendingUps_;
    std::unique_ptr<VirtualPad> pad_;
    bool drainsPad_ = false;
};

}  // namespace hw
