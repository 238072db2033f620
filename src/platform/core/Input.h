#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace hw {

// Keys the game and its desktop controls use, and those a player may bind to a driving control
// (platform-neutral; KeyNames.h names them). Both shifts are one Shift, and so on.
// clang-format off
enum class Key : std::uint8_t {
    Unknown, Left, Right, Up, Down, Space, Escape, Return, Shift, A, D, W, S, P, M, F3, F11, F12,
    B, C, E, F, G, H, I, J, K, L, N, O, Q, R, T, U, V, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9, KeypadEnter,
    Tab, Backspace, Ctrl, Alt, Insert, Delete, Home, End, PageUp, PageDown,
    Comma, Period, Slash, Semicolon, Quote, LeftBracket, RightBracket, Backslash, Minus, Equals, Backquote,
    F1, F2, F4, F5, F6, F7, F8, F9, F10,
    // A game controller's buttons (the stick's and triggers' halves count as buttons).
    PadA, PadB, PadX, PadY, PadLeft, PadRight, PadUp, PadDown, PadLeftShoulder, PadRightShoulder, PadStart, PadBack,
    Count
};
// clang-format on

constexpr bool IsPadKey(Key k) { return k >= Key::PadA && k < Key::Count; }

// Keyboard and pointer state of the current frame. Events posted by the platform layer (or a
// test) take effect at the start of the next frame, in the order they came.
class Input {
public:
    // The mouse is pointer 0; a finger on a touch screen is 1 + SDL's number for it, so two
    // thumbs hold two on-screen controls at once.
    static constexpr std::int64_t kMouse = 0;
    struct PointerEvent {
        Vec2 screen;  // pixels, origin top left
        bool down;
        std::int64_t pointer = kMouse;
    };

    void PostKey(Key key, bool down) { queuedKeys_.push_back({key, down, false}); }
    // The keyboard's own repeat of a key held down: it moves a menu's focus again, and is no
    // new press for anything else.
    void PostKeyRepeat(Key key) { queuedKeys_.push_back({key, true, true}); }
    void PostPointer(Vec2 screen, bool down, std::int64_t pointer = kMouse) {
        queuedPointer_.push_back({screen, down, pointer});
    }

    bool GetKey(Key k) const { return held_[int(k)]; }
    bool GetKeyDown(Key k) const { return pressed_[int(k)]; }
    bool GetKeyUp(Key k) const { return released_[int(k)]; }
    // How many times the key went down in this frame (quick taps can come several to a frame),
    // and how many repeats of it came while it was held.
    int PressCount(Key k) const { return presses_[int(k)]; }
    int RepeatCount(Key k) const { return repeats_[int(k)]; }
    const std::vector<PointerEvent>& pointerEvents() const { return pointer_; }
    Vec2 pointerPosition() const { return pointerPos_; }

    // Frame step 1: this frame's presses and releases.
    void BeginFrame() {
        for (int i = 0; i < int(Key::Count); ++i) {
            pressed_[i] = released_[i] = false;
            presses_[i] = repeats_[i] = 0;
        }
        for (auto& [k, down, repeat] : queuedKeys_) {
            if (repeat) {
                if (held_[int(k)] && repeats_[int(k)] < kMaxCount) ++repeats_[int(k)];
                continue;
            }
            if (down && !held_[int(k)]) {
                pressed_[int(k)] = true;
                if (presses_[int(k)] < kMaxCount) ++presses_[int(k)];
            }
            if (!down && held_[int(k)]) released_[int(k)] = true;
            held_[int(k)] = down;
        }
        queuedKeys_.clear();
        pointer_.swap(queuedPointer_);
        queuedPointer_.clear();
        if (!pointer_.empty()) pointerPos_ = pointer_.back().screen;
    }

    // Every held key goes up in this frame, as if let go (the window lost the focus; SDL does
    // the same for the keyboard of a real window, a script's focus step relies on this).
    void ReleaseAll() {
        for (int i = 0; i < int(Key::Count); ++i)
            if (held_[i]) {
                held_[i] = false;
                released_[i] = true;
            }
    }

private:
    struct KeyEvent {
        Key key;
        bool down;
        bool repeat;
    };
    static constexpr std::uint8_t kMaxCount = 255;
    std::vector<KeyEvent> queuedKeys_;
    std::vector<PointerEvent> queuedPointer_, pointer_;
    bool held_[int(Key::Count)] = {};
    bool pressed_[int(Key::Count)] = {};
    bool released_[int(Key::Count)] = {};
    std::uint8_t presses_[int(Key::Count)] = {};
    std::uint8_t repeats_[int(Key::Count)] = {};
    Vec2 pointerPos_{};
};

}  // namespace hw
