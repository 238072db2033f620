#pragma once
#include <filesystem>
#include <optional>
#include <string_view>

namespace hw {

// Where the game keeps its saves and where it finds its built-in resources.
class Paths {
public:
    // The data directory: --data-dir when given, else $XDG_DATA_HOME/hillwreck
    // (default ~/.local/share/hillwreck). Created on first use.
    static const std::filesystem::path& DataDir();
    static void SetDataDir(const std::filesystem::path& dir);
    static std::filesystem::path DefaultDataDir();

    // Root of the built-in resources: resources/ beside the binary, else the source tree's.
    static const std::filesystem::path& ResourceDir();
    static void SetResourceDir(const std::filesystem::path& dir);
    // A resource file by its path below resources/ ("scenes/menu.json").
    static std::filesystem::path Resource(std::string_view relative);
    // Whether a path named by a resource file stays below resources/: relative, with no "..".
    static bool IsResourcePath(std::string_view relative);
};

}  // namespace hw
