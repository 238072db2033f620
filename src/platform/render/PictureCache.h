#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace hw {

// Pictures made from SVG files, kept on disk between runs: a start that finds every picture it
// draws there never loads the SVG library (its code and its fonts are a tenth of the game's
// memory) and shows its screens sooner. A picture is found by what its file holds and its size,
// so a changed file is drawn again; a kept picture that does not read back whole is dropped and
// made anew. Off until a folder is given (the game's window gives one; tests and headless
// commands keep none). Any thread.
class PictureCache {
public:
    // Keeps pictures in `dir` (made when needed), the least recently used going once they take
    // more than `mostBytes`. An empty path turns the cache off.
    static void SetDirectory(const std::filesystem::path& dir, std::uint64_t mostBytes = kDefaultBytes);
    // $XDG_CACHE_HOME/hillwreck/pictures, default ~/.cache/hillwreck/pictures.
    static std::filesystem::path DefaultDirectory();
    static bool Enabled();

    // The picture of `file` (below resources/) at a size, if one is kept: true with `pixels` set.
    static bool Load(const std::string& file, int width, int height, std::vector<std::uint32_t>& pixels);
    // The same a band of rows at a time, so a large picture goes to its texture without being held
    // whole: `take(firstRow, rows, pixels)` for each band in order. False if none is kept or it did
    // not read back whole, when what was taken is to be thrown away.
    using TakeRows = std::function<void(int firstRow, int rows, const std::uint32_t* pixels)>;
    static bool LoadRows(const std::string& file, int width, int height, int bandRows, const TakeRows& take);
    // Keeps a picture just made. A folder that cannot be written keeps nothing, silently.
    static void Store(const std::string& file, int width, int height, const std::vector<std::uint32_t>& pixels);

    // What the cache did since the folder was set, for tests and benchmarks.
    struct Counts {
        int found = 0, missed = 0, stored = 0, dropped = 0, evicted = 0;
    };
    static Counts counts();

    static constexpr std::uint64_t kDefaultBytes = 256ull << 20;
};

}  // namespace hw
