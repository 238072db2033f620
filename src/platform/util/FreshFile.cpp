/*
 * Finds unused file names, creates files under them and replaces a file's text. FreeName and
 * CreateFreshFile go through the same numbered names, but FreeName only looks, while
 * CreateFreshFile claims a name by making the file. ReplaceFile instead keeps the name and swaps
 * what stands behind it.
 */
#include "platform/util/FreshFile.h"

#include <fcntl.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>


namespace hw {
namespace {
constexpr int kMostTries = 1000;

// For run.log, 1 gives run.log and 2 gives run-2.log. Only the last extension stays behind the
// number: a.tar.gz becomes a.tar-2.gz.
std::filesystem::path Numbered(const std::filesystem::path& base, int n) {
    if (n == 1) return base;
    std::filesystem::path p = base.parent_path() / base.stem();
    p += "-" + std::to_string(n);
    p += base.extension();
    return p;
}
}  // namespace

std::string LocalTimestamp() {
    char stamp[32];
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    return stamp;
}

std::filesystem::path FreeName(const std::filesystem::path& base) {
    for (int n = 1;; ++n) {
        std::filesystem::path p = Numbered(base, n);
        std::error_code ec;
        // The link itself is examined, not its target, so a dangling link counts as taken.
        if (std::filesystem::symlink_status(p, ec).type() == std::filesystem::file_type::not_found) return p;
    }
}

int CreateFreshFile(const std::filesystem::path& folder, const std::string& stem, const std::string& ext,
                    std::filesystem::path& created, std::string& error) {
    const std::filesystem::path base = folder / (stem + ext);
    for (int n = 1; n <= kMostTries; ++n) {
        std::filesystem::path p = Numbered(base, n);
        // O_EXCL: the name is ours only if this call made the file.
        int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) {
            // The caller now owns the descriptor and must close it.
            created = p;
            return fd;
        }
        // Only a taken name is worth another number; other errors end the search at once.
        if (errno != EEXIST) {
            error = "cannot create " + p.string() + ": " + std::strerror(errno);
            return -1;
        }
    }
    error = "cannot create a new file in " + folder.string() + ": " + std::to_string(kMostTries) +
            " names starting with '" + stem + "' are taken";
    return -1;
}

bool ReplaceFile(const std::filesystem::path& file, const std::string& text, std::string& error) {
    std::filesystem::path temp = file;
    // Beside the target, so the rename stays within one folder.
    temp += ".new";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out) {
            error = "cannot write " + temp.string();
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, file, ec);
    if (ec) error = "cannot write " + file.string() + ": " + ec.message();
    return !ec;
}

}  // namespace hw
