#pragma once
#include <filesystem>
#include <memory>
#include <string>

namespace hw {

// Holds a folder for one process: an exclusive lock on a lock file in it, let go when the
// holder goes (or the process ends, however it ends).
class FolderLock {
public:
    enum class Outcome { Held, InUse, CannotLock };
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // The lock, or null with why: InUse when another process holds it, CannotLock when the
    // lock file cannot be made (a folder that cannot be written).
    static std::unique_ptr<FolderLock> Acquire(const std::filesystem::path& folder, Outcome& outcome,
                                               std::string& detail);
    static constexpr const char* kFileName = "hillwreck.lock";

private:
    explicit FolderLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace hw
