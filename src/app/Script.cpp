/*
 * Turns a JSON list of timed steps into input for a running game. Reading checks the steps in full
 * before anything plays, so a script is either accepted whole or refused with one message. During
 * play, each frame's call first releases the taps of the call before, then walks forward through
 * the steps that have come due. Key, pointer, focus and quit steps become SDL events for the
 * deliver callback, pad steps change the virtual controller, and press and clock steps act on the
 * game directly. The controller has to be attached before the first pad step plays.
 */
#include "app/Script.h"

#include <SDL_gamecontroller.h>
#include <SDL_keyboard.h>

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Pressable.h"
#include "platform/engine/Engine.h"
#include "platform/time/WallClock.h"
#include "platform/util/JsonText.h"
#include "platform/util/TextFile.h"

namespace hw {
namespace {

constexpr float kCanvasHeight = 1080;

// Writes out only for a known word; for anything else, a non-string included, it returns false and
// leaves out as it was.
bool ReadAction(const nlohmann::json& j, ScriptStep::Action& out) {
    if (!j.is_string()) return false;
    const std::string a = j.get<std::string>();
    if (a == "down")
        out = ScriptStep::Action::Down;
    else if (a == "up")
        out = ScriptStep::Action::Up;
    else if (a == "tap")
        out = ScriptStep::Action::Tap;
    else
        return false;
    return true;
}

// What is wrong with one step, or "" when it is sound.
std::string ReadStep(const nlohmann::json& j, ScriptStep& s) {
    // The size test runs before the elements are read, so j[0] and j[1] are sure to exist here.
    // Each kind below checks its own exact length in the same way before it touches later
    // elements.
    if (!j.is_array() || j.size() < 2 || !j[0].is_number() || !j[1].is_string())
        return "expected [seconds, \"key\" | \"pointer\" | \"press\" | \"focus\" | \"clock\" | \"pad\" | \"quit\", "
               "...]";
    s.seconds = j[0].get<double>();
    if (!std::isfinite(s.seconds) || s.seconds < 0) return "the time must be 0 or more seconds";
    const std::string kind = j[1].get<std::string>();
    if (kind == "key") {
        s.kind = ScriptStep::Kind::Key;
        if (j.size() != 4 || !j[2].is_string())
            return "a key step is [seconds, \"key\", \"KeyName\", \"down\" | \"up\" | \"tap\"]";
        s.keyName = j[2].get<std::string>();
        s.key = SDL_GetKeyFromName(s.keyName.c_str());
        if (s.key == SDLK_UNKNOWN)
            return "unknown key name '" + s.keyName +
                   "' (SDL key names: \"Return\", \"Right\", \"Space\", \"Escape\", \"F11\", \"D\" ...)";
        if (!ReadAction(j[3], s.action)) return "the key action must be \"down\", \"up\" or \"tap\"";
    } else if (kind == "pointer") {
        s.kind = ScriptStep::Kind::Pointer;
        if (j.size() != 5 || !j[2].is_number() || !j[3].is_number())
            return "a pointer step is [seconds, \"pointer\", x, y, \"down\" | \"up\" | \"tap\"]";
        s.canvas = {j[2].get<float>(), j[3].get<float>()};
        // The JSON number may be finite as a double and still not fit the float it is stored in,
        // 1e300 for example, so the check is made on the converted values.
        if (!std::isfinite(s.canvas.x) || !std::isfinite(s.canvas.y)) return "the pointer position must be finite";
        if (!ReadAction(j[4], s.action)) return "the pointer action must be \"down\", \"up\" or \"tap\"";
    } else if (kind == "press") {
        s.kind = ScriptStep::Kind::Press;
        if (j.size() != 3 || !j[2].is_string() || j[2].get<std::string>().empty())
            return "a press step is [seconds, \"press\", \"Object/Path\"]";
        s.path = j[2].get<std::string>();
    } else if (kind == "focus") {
        s.kind = ScriptStep::Kind::Focus;
        if (j.size() != 3 || !j[2].is_string() || (j[2] != "lost" && j[2] != "gained"))
            return "a focus step is [seconds, \"focus\", \"lost\" | \"gained\"]";
        s.gained = j[2] == "gained";
    } else if (kind == "clock") {
        s.kind = ScriptStep::Kind::Clock;
        // Stays empty both when the step has the wrong shape and when the text is not a valid
        // shift, so one message covers both cases.
        std::optional<std::int64_t> shift;
        if (j.size() == 3 && j[2].is_string()) shift = WallClock::ParseShift(j[2].get<std::string>());
        if (!shift) return "a clock step is [seconds, \"clock\", \"+Nh\" | \"-Nh\" | \"+Ns\" | \"-Ns\"]";
        s.clockShift = *shift;
    } else if (kind == "pad") {
        s.kind = ScriptStep::Kind::Pad;
        if (j.size() != 4 || !j[2].is_string())
            return "a pad step is [seconds, \"pad\", \"ButtonName\", \"down\" | \"up\" | \"tap\"]";
        s.keyName = j[2].get<std::string>();
        s.padButton = SDL_GameControllerGetButtonFromString(s.keyName.c_str());
        // A name that is no button may still be a trigger. padButton then stays negative, which is
        // how Send knows to use padTrigger instead. Stick axes such as "leftx" are known to SDL
        // but refused here, since down and up are only defined for the two triggers.
        if (s.padButton == SDL_CONTROLLER_BUTTON_INVALID) {
            s.padTrigger = SDL_GameControllerGetAxisFromString(s.keyName.c_str());
            if (s.padTrigger != SDL_CONTROLLER_AXIS_TRIGGERLEFT && s.padTrigger != SDL_CONTROLLER_AXIS_TRIGGERRIGHT)
                return "unknown controller button '" + s.keyName +
                       "' (SDL's names: \"a\", \"b\", \"x\", \"y\", \"start\", \"back\", \"dpleft\", \"dpright\", "
                       "\"dpup\", \"dpdown\", \"leftshoulder\", \"rightshoulder\", \"lefttrigger\", \"righttrigger\")";
        }
        if (!ReadAction(j[3], s.action)) return "the pad action must be \"down\", \"up\" or \"tap\"";
    } else if (kind == "quit") {
        s.kind = ScriptStep::Kind::Quit;
        if (j.size() != 2) return "a quit step is [seconds, \"quit\"]";
    } else {
        return "unknown step kind '" + kind + "' (key, pointer, press, focus, clock, pad, quit)";
    }
    return {};
}

}  // namespace

// Stops at the first bad step and empties the list, so the caller gets either all the steps or an
// error, never a partial script. An empty JSON list is accepted and gives no steps.
ScriptReadResult ParseScript(const std::string& text, const std::string& label) {
    ScriptReadResult r;
    std::string error;
    std::optional<nlohmann::json> parsed = ParseJsonText(text, error);
    if (!parsed) {
        r.error = label + ": " + error;
        return r;
    }
    const nlohmann::json& doc = *parsed;
    if (!doc.is_array()) {
        r.error = label + ": a script is a JSON list of steps";
        return r;
    }
    for (size_t i = 0; i < doc.size(); ++i) {
        ScriptStep s;
        s.index = int(i) + 1;
        // The step's own JSON is quoted in the message. The replace handler substitutes text that
        // is not valid UTF-8, where the default handler would throw while the message is being
        // built.
        std::string where = label + ": step " + std::to_string(s.index) + " " +
                            doc[i].dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        if (std::string wrong = ReadStep(doc[i], s); !wrong.empty()) {
            r.error = where + ": " + wrong;
            r.steps.clear();
            return r;
        }
        // Equal times are allowed and keep their file order. Going backwards is refused because
        // ApplyDue stops at the first step that is not yet due: with times 5 then 2, the second
        // would wait until 5.
        if (!r.steps.empty() && s.seconds < r.steps.back().seconds) {
            r.error = where + ": it comes before the step ahead of it (at " + std::to_string(r.steps.back().seconds) +
                      " s); steps go in time order";
            r.steps.clear();
            return r;
        }
        r.steps.push_back(std::move(s));
    }
    return r;
}

ScriptReadResult ReadScript(const std::string& file) {
    std::string error;
    std::optional<std::string> text = ReadTextFile(file, error);
    if (!text) return {{}, file + ": the script cannot be read: " + error};
    return ParseScript(*text, file);
}

// Both axes use the scale of the height, so the width plays no part. On a 720 pixel high screen
// the scale is 2/3, and canvas (640, 360) lands at about (426.7, 240), which Send rounds to (427,
// 240).
Vec2 ScriptPlayer::CanvasToScreen(Vec2 canvas, int screenHeight) {
    float scale = float(screenHeight) / kCanvasHeight;
    return canvas * scale;
}

std::string ScriptPlayer::AttachPad(bool drains) {
    drainsPad_ = drains;
    // The first pad step found is enough: one controller serves them all. Without such a step pad_
    // stays null and no device is made.
    for (const ScriptStep& s : steps_)
        if (s.kind == ScriptStep::Kind::Pad) {
            std::string error;
            pad_ = VirtualPad::Attach(error);
            return pad_ ? "" : "cannot attach the virtual controller the pad steps need: " + error;
        }
    return {};
}

// Handles key, pointer and pad steps only; whatever is neither Pad nor Key is treated as a pointer
// press. A pad step dereferences pad_, so AttachPad must have succeeded first.
void ScriptPlayer::Send(const ScriptStep& step, bool down, Engine& engine) {
    if (step.kind == ScriptStep::Kind::Pad) {
        // SDL makes the controller's events from the new state, as from a real pad's.
        if (step.padButton >= 0)
            pad_->SetButton(step.padButton, down);
        else
            pad_->SetTrigger(step.padTrigger, down);
        return;
    }
    SDL_Event e{};
    if (step.kind == ScriptStep::Kind::Key) {
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = step.key;
        // A keyboard event carries both a keycode and a scancode, so the scancode is looked up
        // from the current layout to go with the scripted key.
        e.key.keysym.scancode = SDL_GetScancodeFromKey(step.key);
    } else {
        Vec2 at = CanvasToScreen(step.canvas, engine.screenHeight());
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = int(std::lround(at.x));
        e.button.y = int(std::lround(at.y));
    }
    deliver_(e);
}

std::string ScriptPlayer::ApplyDue(double now, Engine& engine) {
    // Last frame's taps are released first.
    std::vector<const ScriptStep*> ups;
    // The swap empties pendingUps_ before this frame's taps are added, so a tap started below
    // waits for the next call. The pointers refer to elements of steps_, which must therefore not
    // be changed while a release is pending.
    ups.swap(pendingUps_);
    for (const ScriptStep* s : ups) Send(*s, false, engine);
    // The small tolerance absorbs rounding in summed frame times: eight additions of 0.1 give
    // 0.7999999999999999, and a step at 0.8 is still due in that frame.
    while (next_ < steps_.size() && steps_[next_].seconds <= now + 1e-9) {
        // next_ advances before the step is applied, so a press that fails is not tried again by a
        // later call. The steps after it remain unplayed until then.
        const ScriptStep& s = steps_[next_++];
        switch (s.kind) {
            case ScriptStep::Kind::Key:
            case ScriptStep::Kind::Pointer:
            case ScriptStep::Kind::Pad:
                // Down sends only the press and Up only the release. Tap sends the press now and
                // leaves its release to the next call, so the game sees the input held for a
                // frame.
                if (s.action != ScriptStep::Action::Up) Send(s, true, engine);
                if (s.action == ScriptStep::Action::Up) Send(s, false, engine);
                if (s.action == ScriptStep::Action::Tap) pendingUps_.push_back(&s);
                break;
            case ScriptStep::Kind::Press: {
                std::string where = "script step " + std::to_string(s.index) + " (press \"" + s.path + "\" at " +
                                    std::to_string(s.seconds) + " s): ";
                GameObject* o = GameObject::Find(s.path);
                if (!o) return where + "no active object has that path";
                Pressable* target = nullptr;
                // Takes the first component that is a Pressable and is active and enabled; a
                // disabled one is passed over in favour of a later one.
                for (auto& c : o->components())
                    if (auto* p = dynamic_cast<Pressable*>(c.get()); p && c->isActiveAndEnabled()) {
                        target = p;
                        break;
                    }
                if (!target) return where + "the object is not a button";
                if (!target->CanBePressed()) return where + "the button cannot be pressed now";
                // Both halves happen within the same frame, unlike a tap, and no pointer position
                // is involved.
                target->PressDown();
                target->PressUp();
                break;
            }
            case ScriptStep::Kind::Focus: {
                SDL_Event e{};
                e.type = SDL_WINDOWEVENT;
                e.window.event = s.gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
                deliver_(e);
                break;
            }
            case ScriptStep::Kind::Clock:
                WallClock::Move(s.clockShift);
                break;
            case ScriptStep::Kind::Quit: {
                SDL_Event e{};
                e.type = SDL_QUIT;
                deliver_(e);
                break;
            }
        }
    }
    // Runs after the steps, so that the button and trigger changes made above come before the
    // drain in the same frame. An early return for a failed press skips it.
    if (pad_ && drainsPad_) pad_->Drain(deliver_);
    return {};
}

}  // namespace hw
