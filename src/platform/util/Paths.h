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

    // Root of the built-in resources, found from the running program's folder.
    static const std::filesystem::path& ResourceDir();
    // resources/ beside the program (a build tree), else the installed share/games/hillwreck
    // relative to it, else the checkout's resources/ when the program is in its build tree.
    static std::filesystem::path FindResourceDir(const std::filesystem::path& programDir);
    static void SetResourceDir(const std::filesystem::path& dir);
    // A resource file by its path below resources/ ("scenes/menu.json").
    static std::filesystem::path Resource(std::string_view relative);
    // Whether a path named by a resource file stays below resources/: relative, with no "..".
    static bool IsResourcePath(std::string_view relative);
};

}  // namespace hw
