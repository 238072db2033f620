#include "platform/util/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace hw {

FolderLock::~FolderLock() {
    if (fd_ >= 0) close(fd_);
}

std::unique_ptr<FolderLock> FolderLock::Acquire(const std::filesystem::path& folder, Outcome& outcome,
                                                std::string& detail) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::filesystem::path file = folder / kFileName;
    int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        outcome = Outcome::CannotLock;
        detail = file.string() + ": " + std::strerror(errno);
        return nullptr;
    }
    // flock belongs to the open file: a second process (or a second open here) is refused, and
    // the kernel lets go when the process ends.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int err = errno;
        close(fd);
        outcome = err == EWOULDBLOCK ? Outcome::InUse : Outcome::CannotLock;
        detail = file.string() + ": " + std::strerror(err);
        return nullptr;
    }
    outcome = Outcome::Held;
    return std::unique_ptr<FolderLock>(new FolderLock(fd));
}

}  // namespace hw
