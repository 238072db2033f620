#pragma once
#include <filesystem>
#include <string>

namespace hw {

// Local time as 20240501-123045, for file names.
std::string LocalTimestamp();

// The first of `base`, `base`-2, `base`-3 ... (before its extension) that names nothing yet.
std::filesystem::path FreeName(const std::filesystem::path& base);

// Creates a new file for writing named `stem` + `ext` in `folder`, or stem-2, stem-3 ... when
// that is taken: never one that is there already, even when another process writes there at
// the same moment. Returns the open descriptor and sets `created`, or returns -1 with `error`.
int CreateFreshFile(const std::filesystem::path& folder, const std::string& stem, const std::string& ext,
                    std::filesystem::path& created, std::string& error);

// Writes `text` to FILE.new and puts that in place of `file`, so that a write cut short leaves
// the old file whole. False with `error` naming what failed.
bool ReplaceFile(const std::filesystem::path& file, const std::string& text, std::string& error);

}  // namespace hw
