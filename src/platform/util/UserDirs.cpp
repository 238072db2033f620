/*
 * Finds the user's pictures folder by reading the desktop's user-dirs.dirs file. Pictures works
 * out the home and config folders through an environment lookup that callers can replace, then
 * hands the file's text to Find. Find goes through it line by line, uses ReadValue to unquote each
 * matching assignment, and turns the value into a path. A missing file, a missing key or a bad
 * line leads to the Pictures folder under home.
 */
#include "platform/util/UserDirs.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/util/Log.h"

namespace hw {
namespace {

// The carriage return counts as blank so that lines ending in CR LF parse like those ending in LF.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The value of one assignment, as the shell reads it: a double-quoted word (backslash escapes
// the next character) or a bare word up to a blank or a comment. What is wrong, or "".
std::string ReadValue(std::string_view rest, std::string& value) {
    // The characters are appended to `value`, so it must come in empty; after an error it may hold
    // part of the word.
    size_t i = 0;
    if (!rest.empty() && rest[0] == '"') {
        for (i = 1; i < rest.size() && rest[i] != '"'; ++i) {
            // Stepping over the backslash takes the next character as it is, so \" does not end
            // the word. A backslash that ends the line stands for itself.
            if (rest[i] == '\\' && i + 1 < rest.size()) ++i;
            value += rest[i];
        }
        if (i >= rest.size()) return "the quote is not closed";
        ++i;
    } else {
        for (; i < rest.size() && !IsBlank(rest[i]) && rest[i] != '#'; ++i) {
            if (rest[i] == '"' || rest[i] == '\'') return "a quote inside an unquoted value";
            if (rest[i] == '\\' && i + 1 < rest.size()) ++i;
            value += rest[i];
        }
    }
    while (i < rest.size() && IsBlank(rest[i])) ++i;
    if (i < rest.size() && rest[i] != '#') return "something follows the value";
    return {};
}

std::filesystem::path HomeDir(const UserDirs::Env& env) {
    // An empty HOME counts as not set. The password database is asked next, and the current folder
    // is the last resort.
    if (const char* home = env("HOME"); home && *home) return home;
    std::vector<char> buffer(16384);
    passwd pw{}, *found = nullptr;
    if (getpwuid_r(getuid(), &pw, buffer.data(), buffer.size(), &found) == 0 && found && pw.pw_dir && *pw.pw_dir)
        return pw.pw_dir;
    return std::filesystem::current_path();
}

}  // namespace

std::optional<std::filesystem::path> UserDirs::Find(std::string_view text, std::string_view key,
                                                    const std::filesystem::path& home, std::string& problem) {
    std::optional<std::filesystem::path> found;
    problem.clear();
    int number = 0;
    size_t start = 0;
    // With `<=` the empty piece after a final newline is still visited, harmlessly; `start` then
    // passes the size and the loop ends.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++number;
        while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
        // The '=' must follow the key directly, so a longer name that begins with the key does not
        // match, nor does a commented-out line. The length test comes first because it keeps
        // line[key.size()] in range.
        if (line.size() <= key.size() || line.substr(0, key.size()) != key || line[key.size()] != '=') continue;
        // The last line that sets the key decides, as the shell would have it.
        found.reset();
        problem.clear();
        std::string where = "line " + std::to_string(number) + ": ";
        std::string value;
        if (std::string wrong = ReadValue(line.substr(key.size() + 1), value); !wrong.empty()) {
            problem = where + wrong;
            continue;
        }
        std::string_view v = value;
        std::filesystem::path dir;
        // The prefix must be followed by '/' or by nothing, so "$HOMEWORK/a" is not taken as being
        // under home. Slashes after it are dropped because joining a path with an absolute one
        // discards the left side: home / "/a" would be just "/a".
        auto underHome = [&](std::string_view prefix) {
            if (v.substr(0, prefix.size()) != prefix || (v.size() > prefix.size() && v[prefix.size()] != '/'))
                return false;
            std::string_view below = v.substr(prefix.size());
            while (!below.empty() && below.front() == '/') below.remove_prefix(1);
            dir = below.empty() ? home : home / below;
            return true;
        };
        if (!underHome("$HOME") && !underHome("${HOME}")) {
            if (v.empty() || v.front() != '/') {
                problem = where + std::string(key) + " '" + value + "' is neither under $HOME nor an absolute path";
                continue;
            }
            dir = std::filesystem::path(value);
        }
        dir = dir.lexically_normal();
        // A trailing slash leaves an empty file name after normalising, so "/data/Pictures/"
        // becomes "/data/Pictures". The root "/" is its own parent and stays as it is.
        if (dir.has_parent_path() && !dir.has_filename()) dir = dir.parent_path();
        found = dir;
    }
    return found;
}

std::filesystem::path UserDirs::Pictures() {
    return Pictures([](const char* name) { return static_cast<const char*>(std::getenv(name)); });
}

std::filesystem::path UserDirs::Pictures(const Env& env) {
    const std::filesystem::path home = HomeDir(env);
    const std::filesystem::path fallback = home / "Pictures";
    // A relative XDG_CONFIG_HOME is to be ignored, as the base-directory rules say.
    std::filesystem::path config = home / ".config";
    if (const char* xdg = env("XDG_CONFIG_HOME"); xdg && *xdg == '/') config = xdg;
    const std::filesystem::path file = config / "user-dirs.dirs";
    std::ifstream in(file);
    if (!in) return fallback;
    std::stringstream text;
    text << in.rdbuf();
    std::string problem;
    std::optional<std::filesystem::path> dir = Find(text.str(), "XDG_PICTURES_DIR", home, problem);
    // Find never returns a folder together with a problem, so the fallback named in this message
    // is the folder returned below.
    if (!problem.empty()) Log::Info(file.string() + ": " + problem + "; using " + fallback.string());
    return dir ? *dir : fallback;
}

}  // namespace hw
