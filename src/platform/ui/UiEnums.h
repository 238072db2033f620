#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace hw {

// The UI's enumerations. Scene files name their values ("Radial360") or give their numbers.
template <class E>
struct EnumNames;

enum class ImageType : std::uint8_t { Simple, Filled };
template <>
struct EnumNames<ImageType> {
    static constexpr std::array<std::string_view, 2> names{"Simple", "Filled"};
};

// Horizontal fills from the left (origin 0) or the right (1); vertical from the bottom (0) or
// the top (1); radial from the bottom (0), right (1), top (2) or left (3), clockwise or not.
enum class FillMethod : std::uint8_t { Horizontal, Vertical, Radial360 };
template <>
struct EnumNames<FillMethod> {
    static constexpr std::array<std::string_view, 3> names{"Horizontal", "Vertical", "Radial360"};
};

enum class TextAlign : std::uint8_t {
    TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight
};
template <>
struct EnumNames<TextAlign> {
    static constexpr std::array<std::string_view, 9> names{"TopLeft", "Top",        "TopRight", "Left",       "Center",
                                                           "Right",   "BottomLeft", "Bottom",   "BottomRight"};
};
// 0 left, 1 centre, 2 right; 0 top, 1 middle, 2 bottom.
constexpr int HorizontalOf(TextAlign a) { return int(a) % 3; }
constexpr int VerticalOf(TextAlign a) { return int(a) / 3; }

// How arrows and the stick leave a control: not at all, to the nearest control that way, or to
// the neighbours the designer named.
enum class Navigation : std::uint8_t { None, Automatic, Explicit };
template <>
struct EnumNames<Navigation> {
    static constexpr std::array<std::string_view, 3> names{"None", "Automatic", "Explicit"};
};

}  // namespace hw
