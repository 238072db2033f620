/*
 * Reads whole files into memory within a size bound, and renames damaged ones out of the way.
 * Failures come back as text for the caller to report.
 */
#include "platform/util/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/util/FreshFile.h"

namespace hw {

std::optional<std::string> ReadTextFile(const std::filesystem::path& file, std::string& error, std::size_t mostBytes) {
    auto fail = [&](const std::string& why) -> std::optional<std::string> {
        error = why;
        return std::nullopt;
    };
    // O_NONBLOCK keeps the open from waiting for a writer when the path is a FIFO; the plain-file
    // check below then turns it away.
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return fail(errno == ENOENT ? "the file is missing" : std::string("cannot be opened: ") + std::strerror(errno));
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st{};
    if (::fstat(fd, &st) != 0) return fail(std::string("cannot be read: ") + std::strerror(errno));
    if (S_ISDIR(st.st_mode)) return fail("is a folder, not a file");
    if (!S_ISREG(st.st_mode)) return fail("is not a plain file");
    if (std::size_t(st.st_size) > mostBytes)
        return fail("is " + std::to_string(st.st_size) + " bytes long, more than the " + std::to_string(mostBytes) +
                    " a file of the game may hold");
    std::string text;
    text.resize(std::size_t(st.st_size));
    std::size_t got = 0;
    // The size may change while we read: read to the end, within the bound.
    for (;;) {
        // A full buffer does not prove the end of the file, so it grows until read returns 0, but
        // to one byte past the bound at most. With a bound of 10 and a 10-byte file it grows to 11
        // and the next read gives 0; an 11th byte would show that the file is too long.
        if (got == text.size()) {
            if (text.size() >= mostBytes + 1) break;
            text.resize(std::min(mostBytes + 1, std::max<std::size_t>(text.size() * 2, 4096)));
        }
        ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(std::string("cannot be read: ") + std::strerror(errno));
        }
        if (n == 0) break;
        got += std::size_t(n);
    }
    if (got > mostBytes)
        return fail("is more than the " + std::to_string(mostBytes) + " bytes a file of the game may hold");
    text.resize(got);
    return text;
}

std::string SetAsideDamaged(const std::filesystem::path& file) {
    std::filesystem::path aside = file;
    aside += ".damaged-" + LocalTimestamp();
    // On POSIX a rename replaces an existing target, so an unused name is needed to keep an
    // earlier damaged copy.
    aside = FreeName(aside);
    std::error_code ec;
    std::filesystem::rename(file, aside, ec);
    if (ec) return "the file could not be moved aside (" + ec.message() + ")";
    return "the file is kept as " + aside.string();
}

}  // namespace hw
