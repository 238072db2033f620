#pragma once
#include <string_view>

// The tags that code looks for; scene files give objects these and any others designers like.
namespace hw::Tags {
inline constexpr std::string_view kUntagged = "Untagged";
// Camera::main() is the first camera on an object with this tag.
inline constexpr std::string_view kMainCamera = "MainCamera";
}  // namespace hw::Tags
