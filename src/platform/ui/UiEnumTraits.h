#pragma once
// How the UI's enumerations are read from scene files: by name or by number. Only the .cpp
// files that reflect UI components include this, after platform/core/FieldTraits.h.
#include "platform/core/FieldTraits.h"
#include "platform/ui/UiEnums.h"

namespace hw {

template <>
struct FieldTraits<ImageType> : NamedEnumTraits<ImageType> {};
template <>
struct FieldTraits<FillMethod> : NamedEnumTraits<FillMethod> {};
template <>
struct FieldTraits<TextAlign> : NamedEnumTraits<TextAlign> {};
template <>
struct FieldTraits<Navigation> : NamedEnumTraits<Navigation> {};

}  // namespace hw
