#pragma once
// How the scene manager's enumerations are read from scene files: by name or by number. Only the
// .cpp files that reflect components with such fields include this.
#include <array>
#include <string_view>

#include "platform/core/FieldTraits.h"
#include "platform/core/SceneManager.h"

namespace hw {

template <>
struct EnumNames<LoadSceneMode> {
    static constexpr std::array<std::string_view, 2> names{"Single", "Additive"};
};
template <>
struct EnumNames<ThreadPriority> {
    static constexpr std::array<std::string_view, 4> names{"Low", "BelowNormal", "Normal", "High"};
};

template <>
struct FieldTraits<LoadSceneMode> : NamedEnumTraits<LoadSceneMode> {};
template <>
struct FieldTraits<ThreadPriority> : NamedEnumTraits<ThreadPriority> {};

}  // namespace hw
