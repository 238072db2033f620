#include "platform/util/Paths.h"

#include <cstdlib>
#include <system_error>
#include <unistd.h>

namespace hw {
namespace {
std::optional<std::filesystem::path>& DataDirSlot() {
    static std::optional<std::filesystem::path> dir;
    return dir;
}
std::optional<std::filesystem::path>& ResourceDirSlot() {
    static std::optional<std::filesystem::path> dir;
    return dir;
}

std::filesystem::path ExecutableDir() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // If the link cannot be read, the empty path makes the lookup in ResourceDir a relative
    // "resources", tested against the working directory.
    return ec ? std::filesystem::path{} : exe.parent_path();
}
}  // namespace

std::filesystem::path Paths::DefaultDataDir() {
    // A variable that is set but empty counts as unset.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "hillwreck";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "hillwreck";
    return std::filesystem::current_path() / "hillwreck-data";
}

const std::filesystem::path& Paths::DataDir() {
    auto& slot = DataDirSlot();
    if (!slot) SetDataDir(DefaultDataDir());
    return *slot;
}

void Paths::SetDataDir(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    DataDirSlot() = dir;
}

std::filesystem::path Paths::FindResourceDir(const std::filesystem::path& programDir) {
    std::error_code ec;
    // A build tree links resources/ in beside its programs.
    if (auto beside = programDir / "resources"; std::filesystem::is_directory(beside, ec)) return beside;
    // Installed under any prefix: the program in games/ (or bin/), its data in share/games/.
    auto installed = (programDir / HILLWRECK_INSTALLED_RESOURCES).lexically_normal();
    if (std::filesystem::is_directory(installed, ec)) return installed;
    // The checkout's own only for a program still in its build tree, so an installed game never
    // quietly plays from a checkout that happens to be on the machine.
    if (std::filesystem::equivalent(programDir, HILLWRECK_BUILD_DIR, ec))
        return std::filesystem::path(HILLWRECK_SOURCE_DIR) / "resources";
    // Missing: the first file read names the place it should have been in.
    return installed;
}

const std::filesystem::path& Paths::ResourceDir() {
    auto& slot = ResourceDirSlot();
    if (!slot) slot = FindResourceDir(ExecutableDir());
    return *slot;
}

void Paths::SetResourceDir(const std::filesystem::path& dir) { ResourceDirSlot() = dir; }

std::filesystem::path Paths::Resource(std::string_view relative) { return ResourceDir() / relative; }

bool Paths::IsResourcePath(std::string_view relative) {
    std::filesystem::path p(relative);
    bool inside = !p.empty() && p.is_relative();
    for (auto& part : p) inside = inside && part != "..";
    return inside;
}

}  // namespace hw
