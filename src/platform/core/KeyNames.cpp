/*
 * Translates key values to text and back through one table that holds two strings for each key.
 * Rows follow the order of the Key enum without Unknown, so the row index is the key's value minus
 * one. A new key needs its row at the matching place: the static_assert notices a missing row, but
 * not two rows in the wrong order.
 */
#include "platform/core/KeyNames.h"

#include <iterator>

namespace hw {
namespace {

struct Names {
    // The identifier that KeyFromName accepts.
    const char* name;
    // The text to show a player; it can hold non-ASCII characters such as arrows.
    const char* label;
};
// In the order of Key, from the first after Unknown.
// clang-format off
constexpr Names kNames[] = {
    {"Left", "←"},
    {"Right", "→"},
    {"Up", "↑"},
    {"Down", "↓"},
    {"Space", "Space"},
    {"Escape", "Esc"},
    {"Return", "Enter"},
    {"Shift", "Shift"},
    {"A", "A"},
    {"D", "D"},
    {"W", "W"},
    {"S", "S"},
    {"P", "P"},
    {"M", "M"},
    {"F3", "F3"},
    {"F11", "F11"},
    {"F12", "F12"},
    {"B", "B"},
    {"C", "C"},
    {"E", "E"},
    {"F", "F"},
    {"G", "G"},
    {"H", "H"},
    {"I", "I"},
    {"J", "J"},
    {"K", "K"},
    {"L", "L"},
    {"N", "N"},
    {"O", "O"},
    {"Q", "Q"},
    {"R", "R"},
    {"T", "T"},
    {"U", "U"},
    {"V", "V"},
    {"X", "X"},
    {"Y", "Y"},
    {"Z", "Z"},
    {"Num0", "0"},
    {"Num1", "1"},
    {"Num2", "2"},
    {"Num3", "3"},
    {"Num4", "4"},
    {"Num5", "5"},
    {"Num6", "6"},
    {"Num7", "7"},
    {"Num8", "8"},
    {"Num9", "9"},
    {"Keypad0", "Keypad 0"},
    {"Keypad1", "Keypad 1"},
    {"Keypad2", "Keypad 2"},
    {"Keypad3", "Keypad 3"},
    {"Keypad4", "Keypad 4"},
    {"Keypad5", "Keypad 5"},
    {"Keypad6", "Keypad 6"},
    {"Keypad7", "Keypad 7"},
    {"Keypad8", "Keypad 8"},
    {"Keypad9", "Keypad 9"},
    {"KeypadEnter", "Keypad Enter"},
    {"Tab", "Tab"},
    {"Backspace", "Backspace"},
    {"Ctrl", "Ctrl"},
    {"Alt", "Alt"},
    {"Insert", "Insert"},
    {"Delete", "Delete"},
    {"Home", "Home"},
    {"End", "End"},
    {"PageUp", "Page Up"},
    {"PageDown", "Page Down"},
    {"Comma", ","},
    {"Period", "."},
    {"Slash", "/"},
    {"Semicolon", ";"},
    {"Quote", "'"},
    {"LeftBracket", "["},
    {"RightBracket", "]"},
    {"Backslash", "\\"},
    {"Minus", "-"},
    {"Equals", "="},
    {"Backquote", "`"},
    {"F1", "F1"},
    {"F2", "F2"},
    {"F4", "F4"},
    {"F5", "F5"},
    {"F6", "F6"},
    {"F7", "F7"},
    {"F8", "F8"},
    {"F9", "F9"},
    {"F10", "F10"},
    {"PadA", "Pad A"},
    {"PadB", "Pad B"},
    {"PadX", "Pad X"},
    {"PadY", "Pad Y"},
    {"PadLeft", "Pad ←"},
    {"PadRight", "Pad →"},
    {"PadUp", "Pad ↑"},
    {"PadDown", "Pad ↓"},
    {"PadLeftShoulder", "Pad LB"},
    {"PadRightShoulder", "Pad RB"},
    {"PadStart", "Pad Start"},
    {"PadBack", "Pad Back"},
};
// clang-format on
static_assert(std::size(kNames) == std::size_t(Key::Count) - 1, "every key has a name");

}  // namespace

// Left has value 1 and reads row 0. Unknown would read row -1 and Count would run past the end, so
// both give an empty string instead of null.
const char* KeyName(Key k) { return k == Key::Unknown || k >= Key::Count ? "" : kNames[int(k) - 1].name; }

// Has the same bounds as KeyName, but the result can't be fed back: Escape gives "Esc", which
// KeyFromName doesn't know.
const char* KeyLabel(Key k) { return k == Key::Unknown || k >= Key::Count ? "" : kNames[int(k) - 1].label; }

// An exact, case-sensitive search through the names, not the labels: "Num0" is found, while "0"
// gives Unknown. Starting at 1 keeps Unknown itself out of the search.
Key KeyFromName(std::string_view name) {
    for (int i = 1; i < int(Key::Count); ++i)
        if (name == kNames[i - 1].name) return Key(i);
    return Key::Unknown;
}

}  // namespace hw
