#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace hw {

// Enough for any file the game reads; a larger one is not ours.
inline constexpr std::size_t kMostFileBytes = std::size_t(64) << 20;

// Reads a whole regular file. A missing file, a directory or other non-file, a read error and a
// file longer than `mostBytes` give nullopt and what is wrong in `error` (the caller names the file).
// Never throws: a stream over a directory throws from deep inside the standard library.
std::optional<std::string> ReadTextFile(const std::filesystem::path& file, std::string& error,
                                        std::size_t mostBytes = kMostFileBytes);

// Moves a damaged file of the data folder to FILE.damaged-TIME (a free name), so whoever made it
// can look at it and the game starts afresh. Returns what became of it, for the log line.
std::string SetAsideDamaged(const std::filesystem::path& file);

}  // namespace hw
