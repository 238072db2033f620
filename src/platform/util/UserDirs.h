#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace hw {

// The desktop's folders of the user, found as `xdg-user-dir` finds them: from
// $XDG_CONFIG_HOME/user-dirs.dirs (by default ~/.config/user-dirs.dirs).
class UserDirs {
public:
    // Looks up an environment variable; null when it is not set.
    using Env = std::function<const char*(const char* name)>;

    // The pictures folder: the file's XDG_PICTURES_DIR, else ~/Pictures. A line the file gets
    // wrong is logged, naming the file, and the default is used.
    static std::filesystem::path Pictures();
    static std::filesystem::path Pictures(const Env& env);

    // One folder from the text of a user-dirs.dirs file: the last line that sets `key`, as
    // "$HOME/..." (or "${HOME}/...") or an absolute path, quoted or not. Nothing when no line
    // sets it; nothing and `problem` set when the last one is malformed or names a relative path.
    static std::optional<std::filesystem::path> Find(std::string_view text, std::string_view key,
                                                     const std::filesystem::path& home, std::string& problem);
};

}  // namespace hw
