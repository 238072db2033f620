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
    return ec ? std::filesystem::path{} : exe.parent_path();
}
}  // namespace

std::filesystem::path Paths::DefaultDataDir() {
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

const std::filesystem::path& Paths::ResourceDir() {
    auto& slot = ResourceDirSlot();
    if (!slot) {
        auto beside = ExecutableDir() / "resources";
        std::error_code ec;
        if (std::filesystem::is_directory(beside, ec))
            slot = beside;
        else
            slot = std::filesystem::path(HILLWRECK_SOURCE_DIR) / "resources";
    }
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
