#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace hw {

// Deeper than any file of the game: the readers walk documents recursively, and JSON itself
// puts no bound on nesting.
inline constexpr int kMostJsonDepth = 200;

// Parses JSON text without throwing. Broken syntax, numbers beyond any type, and nesting deeper
// than `mostDepth` give nullopt and `error` (without the file's name: the caller adds it).
std::optional<nlohmann::json> ParseJsonText(std::string_view text, std::string& error, int mostDepth = kMostJsonDepth);

// ReadTextFile, then ParseJsonText; `error` names the file.
std::optional<nlohmann::json> ReadJsonFile(const std::filesystem::path& file, std::string& error);

}  // namespace hw
