/*
 * Stores finished runs as files and picks the best one for a section and car. Keep encodes a run
 * once, writes those bytes as the next numbered run, drops the oldest beyond the limit, then
 * compares the run with the standing best and may write the same bytes over it. Both Keep and Best
 * fetch the best through ReadOwn, which moves a file it cannot read out of the way, while Read on
 * its own leaves the file where it is.
 */
#include "replay/ReplayLibrary.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/core/ClassState.h"
#include "platform/util/FreshFile.h"
#include "platform/util/Log.h"
#include "platform/util/Paths.h"

namespace fs = std::filesystem;

HW_STATE(ReplayLibrary, keepsRuns, true);

namespace {

// Set by Keep after the run's file is written, so a failed Keep leaves the previous path here.
fs::path lastKept;

// run-000042.hwr -> 42; -1 for any other name.
long long RunNumber(const fs::path& file) {
    const std::string name = file.filename().string();
    // The fixed length of 14 (4 + 6 digits + 4) also turns away a leftover temporary file such as
    // run-000042.hwr.tmp-77, which would otherwise be listed as a run.
    if (name.size() != 14 || name.compare(0, 4, "run-") != 0 || name.compare(10, 4, ".hwr") != 0) return -1;
    long long n = 0;
    for (size_t i = 4; i < 10; ++i) {
        if (name[i] < '0' || name[i] > '9') return -1;
        n = n * 10 + (name[i] - '0');
    }
    return n;
}

std::string RunName(long long n) {
    // The remainder leaves at most six digits, so the padding count below cannot wrap: 42 gives
    // four zeros and run-000042.hwr.
    std::string digits = std::to_string(n % 1000000);
    return "run-" + std::string(6 - digits.size(), '0') + digits + ".hwr";
}

}  // namespace

fs::path ReplayLibrary::Folder() { return hw::Paths::DataDir() / "replays"; }

fs::path ReplayLibrary::BestFile(const std::string& scene, int carIndex) {
    return Folder() / ("best-" + scene + "-car" + std::to_string(carIndex) + ".hwr");
}

const fs::path& ReplayLibrary::LastKept() { return lastKept; }

// Strict on purpose of order: two equal outcomes give false both ways, so in Keep a tie leaves the
// old best in place.
bool ReplayLibrary::Better(const ReplayOutcome& a, const ReplayOutcome& b) {
    if (a.finished != b.finished) return a.finished;
    if (a.finished) return a.time < b.time;
    return a.distance > b.distance;
}

bool ReplayLibrary::Read(const fs::path& file, Replay& out, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot be read";
        return false;
    }
    std::string bytes(std::istreambuf_iterator<char>(in), {});
    std::string why;
    if (!ReplayFile::Decode(bytes, out, why)) {
        error = file.string() + ": " + why;
        return false;
    }
    return true;
}

// A file that does not exist is an ordinary empty result with no log line. One that fails to read
// is renamed, which frees its name for the next best.
std::optional<Replay> ReplayLibrary::ReadOwn(const fs::path& file) {
    std::error_code ec;
    if (!fs::exists(file, ec)) return std::nullopt;
    Replay r;
    std::string error;
    if (Read(file, r, error)) return r;
    fs::path aside = file;
    aside += ".damaged-" + hw::LocalTimestamp();
    aside = hw::FreeName(aside);
    fs::rename(file, aside, ec);
    hw::Log::Error(error + (ec ? "; it could not be moved aside (" + ec.message() + ")"
                               : "; it is kept as " + aside.filename().string() + " and not used"));
    return std::nullopt;
}

bool ReplayLibrary::WriteWhole(const fs::path& file, const std::string& bytes) {
    fs::path temp = file;
    // The process id keeps two running games from writing into the same temporary file.
    temp += ".tmp-" + std::to_string(getpid());
    auto fail = [&](const std::string& why) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        hw::Log::Error("cannot write the replay " + file.string() + " (" + why + ")");
        return false;
    };
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail(std::strerror(errno));
    size_t done = 0;
    // One write may take fewer bytes than asked: of 5000 it may take 4096, and the next turn then
    // asks for the remaining 904. An interrupted call is simply repeated.
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Read before close, which can change errno.
            std::string why = std::strerror(errno);
            ::close(fd);
            return fail(why);
        }
        done += size_t(n);
    }
    // On the disk before it takes the old file's place, so a crash leaves one or the other.
    bool synced = ::fsync(fd) == 0;
    std::string why = synced ? "" : std::strerror(errno);
    // The close comes first in the condition, so the descriptor is released even when the sync
    // failed.
    if (::close(fd) != 0 || !synced) return fail(why.empty() ? std::strerror(errno) : why);
    std::error_code ec;
    fs::rename(temp, file, ec);
    if (ec) return fail(ec.message());
    return true;
}

std::vector<fs::path> ReplayLibrary::Runs() {
    std::vector<std::pair<long long, fs::path>> found;
    std::error_code ec;
    // With no folder the iterator's constructor sets ec and the loop ends at once, giving an empty
    // list.
    for (fs::directory_iterator it(Folder(), ec), end; !ec && it != end; it.increment(ec))
        if (long long n = RunNumber(it->path()); n >= 0) found.push_back({n, it->path()});
    std::sort(found.begin(), found.end());
    std::vector<fs::path> out;
    for (auto& f : found) out.push_back(f.second);
    return out;
}

std::optional<fs::path> ReplayLibrary::Keep(const Replay& run) {
    if (!keepsRuns) return std::nullopt;
    std::error_code ec;
    fs::create_directories(Folder(), ec);
    if (ec) {
        hw::Log::Error("cannot make the replay folder " + Folder().string() + " (" + ec.message() + ")");
        return std::nullopt;
    }
    const std::string bytes = ReplayFile::Encode(run);
    std::vector<fs::path> runs = Runs();
    // Counts on from the highest number present, not from how many files there are: after run 42
    // comes 43, even if older ones were deleted.
    const long long next = runs.empty() ? 1 : RunNumber(runs.back()) % 999999 + 1;
    const fs::path file = Folder() / RunName(next);
    if (!WriteWhole(file, bytes)) return std::nullopt;
    lastKept = file;
    runs.push_back(file);
    // With 21 runs, 0 + 20 < 21 removes the first and 1 + 20 < 21 stops. Adding on the left avoids
    // an unsigned subtraction that would wrap with fewer than 20 runs.
    for (size_t i = 0; i + kKeptRuns < runs.size(); ++i) fs::remove(runs[i], ec);

    const fs::path bestFile = BestFile(run.scene, run.carIndex);
    // From here a failure no longer changes the result: the run's own file is already in place and
    // is what gets returned.
    std::optional<Replay> best = ReadOwn(bestFile);
    // A best that this game cannot play is no best to beat: the new run takes its place.
    if (!best || !ReplayFile::Incompatibility(*best).empty() || Better(run.outcome, best->outcome))
        WriteWhole(bestFile, bytes);
    return file;
}

std::optional<Replay> ReplayLibrary::Best(const std::string& scene, int carIndex) {
    std::optional<Replay> best = ReadOwn(BestFile(scene, carIndex));
    // The unplayable best stays on disk under its name until Keep replaces it.
    if (best && !ReplayFile::Incompatibility(*best).empty()) return std::nullopt;
    return best;
}
