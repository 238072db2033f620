/*
 * Sorts SDL events by type and posts what they mean to the world or its input, with key and button
 * codes translated through two fixed mappings. Those mappings keep nothing between calls; the one
 * thing remembered is which stick and trigger directions are held, so that a stream of axis
 * positions turns into single presses and releases. Events must therefore arrive in the order they
 * happened, through the same object.
 */
#include "platform/window/SdlInput.h"

#include <SDL.h>

#include "platform/core/World.h"

namespace hw {
namespace {
Key MapKey(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) {
        // Indexed by distance from SDLK_a, so the table must stay alphabetical: SDLK_c is 2 past
        // it and gives Key::C. The letters in Key itself may stand in another order.
        static constexpr Key kLetters[] = {Key::A, Key::B, Key::C, Key::D, Key::E, Key::F, Key::G, Key::H, Key::I,
                                           Key::J, Key::K, Key::L, Key::M, Key::N, Key::O, Key::P, Key::Q, Key::R,
                                           Key::S, Key::T, Key::U, Key::V, Key::W, Key::X, Key::Y, Key::Z};
        return kLetters[k - SDLK_a];
    }
    // Here the order in Key does matter: SDLK_3 gives the value 3 past Num0, so the digits must
    // follow one another there, and likewise Keypad1 to Keypad9 for the next line.
    if (k >= SDLK_0 && k <= SDLK_9) return Key(int(Key::Num0) + (k - SDLK_0));
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return Key(int(Key::Keypad1) + (k - SDLK_KP_1));
    switch (k) {
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_SPACE: return Key::Space;
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_RETURN: return Key::Return;
        // Left and right share one key, here and for Ctrl and Alt, so the game cannot tell the
        // sides apart.
        case SDLK_LSHIFT:
        case SDLK_RSHIFT: return Key::Shift;
        case SDLK_LCTRL:
        case SDLK_RCTRL: return Key::Ctrl;
        case SDLK_LALT:
        case SDLK_RALT: return Key::Alt;
        // Apart from the keypad range above because SDL numbers keypad 0 after 9, not before 1.
        case SDLK_KP_0: return Key::Keypad0;
        case SDLK_KP_ENTER: return Key::KeypadEnter;
        case SDLK_TAB: return Key::Tab;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_INSERT: return Key::Insert;
        case SDLK_DELETE: return Key::Delete;
        case SDLK_HOME: return Key::Home;
        case SDLK_END: return Key::End;
        case SDLK_PAGEUP: return Key::PageUp;
        case SDLK_PAGEDOWN: return Key::PageDown;
        case SDLK_COMMA: return Key::Comma;
        case SDLK_PERIOD: return Key::Period;
        case SDLK_SLASH: return Key::Slash;
        case SDLK_SEMICOLON: return Key::Semicolon;
        case SDLK_QUOTE: return Key::Quote;
        case SDLK_LEFTBRACKET: return Key::LeftBracket;
        case SDLK_RIGHTBRACKET: return Key::RightBracket;
        case SDLK_BACKSLASH: return Key::Backslash;
        case SDLK_MINUS: return Key::Minus;
        case SDLK_EQUALS: return Key::Equals;
        case SDLK_BACKQUOTE: return Key::Backquote;
        case SDLK_F1: return Key::F1;
        case SDLK_F2: return Key::F2;
        case SDLK_F3: return Key::F3;
        case SDLK_F4: return Key::F4;
        case SDLK_F5: return Key::F5;
        case SDLK_F6: return Key::F6;
        case SDLK_F7: return Key::F7;
        case SDLK_F8: return Key::F8;
        case SDLK_F9: return Key::F9;
        case SDLK_F10: return Key::F10;
        case SDLK_F11: return Key::F11;
        case SDLK_F12: return Key::F12;
        default: return Key::Unknown;
    }
}
// The directions and the right shoulder give the same keys that Handle posts for the left stick
// and the right trigger, so the game sees one control whichever is used.
Key MapButton(Uint8 b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: return Key::PadA;
        case SDL_CONTROLLER_BUTTON_B: return Key::PadB;
        case SDL_CONTROLLER_BUTTON_X: return Key::PadX;
        case SDL_CONTROLLER_BUTTON_Y: return Key::PadY;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return Key::PadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return Key::PadRight;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return Key::PadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return Key::PadDown;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return Key::PadLeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return Key::PadRightShoulder;
        case SDL_CONTROLLER_BUTTON_START: return Key::PadStart;
        case SDL_CONTROLLER_BUTTON_BACK: return Key::PadBack;
        default: return Key::Unknown;
    }
}
}  // namespace

Key SdlInput::KeyFromSdl(SDL_Keycode k) { return MapKey(k); }

// The result tells whether this kind of event is dealt with here, not whether something was
// posted: a right click returns true and posts nothing. Codes without a mapping are still posted,
// as Key::Unknown.
bool SdlInput::Handle(const SDL_Event& e, World& world) {
    switch (e.type) {
        case SDL_QUIT: world.RequestQuit(); return true;
        case SDL_WINDOWEVENT:
            // Put in the background or down to the task bar: the game is away until it has
            // the focus again.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED)
                world.PostFocusChange(false);
            else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                world.PostFocusChange(true);
            else
                return false;
            return true;
        case SDL_KEYDOWN:
            // SDL reports a key held down as further key-down events with `repeat` set; posted
            // apart, they do not look like new presses.
            if (e.key.repeat)
                world.input().PostKeyRepeat(MapKey(e.key.keysym.sym));
            else
                world.input().PostKey(MapKey(e.key.keysym.sym), true);
            return true;
        case SDL_KEYUP: world.input().PostKey(MapKey(e.key.keysym.sym), false); return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            world.input().PostKey(MapButton(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        case SDL_CONTROLLERAXISMOTION: {
            // The left stick and the triggers act as buttons past a third of their travel.
            auto axisKeys = [&](Key negative, Key positive) {
                // An axis runs from -32768 to 32767, so 11000 is about 0.34 of the way. Positions
                // 5000, 12000, 20000, 3000 post one press at 12000 and one release at 3000.
                bool neg = e.caxis.value<-11000, pos = e.caxis.value> 11000;
                // Posted only on a change of state. A swing from one side to the other within a
                // single event releases the negative key before it presses the positive one.
                if (neg != padAxisHeld_[int(negative)]) world.input().PostKey(negative, neg);
                if (pos != padAxisHeld_[int(positive)]) world.input().PostKey(positive, pos);
                padAxisHeld_[int(negative)] = neg;
                padAxisHeld_[int(positive)] = pos;
            };
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) axisKeys(Key::PadLeft, Key::PadRight);
            // SDL's vertical axis is negative upwards, hence PadUp as the negative key.
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) axisKeys(Key::PadUp, Key::PadDown);
            // A trigger rests at 0 and only goes up, so its negative side never trips and
            // Key::Unknown merely fills the place.
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) axisKeys(Key::Unknown, Key::PadRightShoulder);
            return true;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL also reports every touch as a mouse click; the finger events below carry it.
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                world.input().PostPointer({float(e.button.x), float(e.button.y)}, e.type == SDL_MOUSEBUTTONDOWN);
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
            // Fingers come in shares of the window's size.
            world.input().PostPointer(
                {e.tfinger.x * float(world.screenWidth()), e.tfinger.y * float(world.screenHeight())},
                e.type == SDL_FINGERDOWN, 1 + std::int64_t(e.tfinger.fingerId));
            // A touch at 0.5 across a window 1280 wide lands at 640. The finger's id is raised by
            // one, so finger 0 is posted as pointer 1, while the mouse passes no id.
            return true;
        // Mouse and finger motion end here too, so a pointer's position is posted only with a
        // press or a release.
        default: return false;
    }
}

}  // namespace hw
