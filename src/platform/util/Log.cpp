/*
 * Sends each message to as many as three places: a list in memory, stderr and a log file, each
 * switched on its own. Info and Error differ only in the level they pass to Write, which holds one
 * lock for the whole message so that lines from several threads do not mix.
 */
#include "platform/util/Log.h"

#include <cstdio>
#include <ctime>
#include <mutex>

namespace hw {
namespace {
std::FILE* g_file = nullptr;
bool g_echo = true;
bool g_capture = false;
std::vector<std::string>& CapturedLines() {
    static std::vector<std::string> lines;
    return lines;
}

// Scenes are read on threads of their own, and what they find wrong is logged from there.
std::recursive_mutex& Lock() {
    static std::recursive_mutex lock;
    return lock;
}

void Write(const char* level, std::string_view message) {
    std::lock_guard<std::recursive_mutex> hold(Lock());
    // Kept without level or time.
    if (g_capture) CapturedLines().emplace_back(message);
    // The length is passed along because a string_view need not end in a zero.
    if (g_echo) std::fprintf(stderr, "[%s] %.*s\n", level, int(message.size()), message.data());
    if (g_file) {
        char stamp[32];
        std::time_t now = std::time(nullptr);
        std::tm tm{};
        localtime_r(&now, &tm);
        std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &tm);
        std::fprintf(g_file, "%s [%s] %.*s\n", stamp, level, int(message.size()), message.data());
        // Flushed per message, so a later abrupt end does not lose it.
        std::fflush(g_file);
    }
}
}  // namespace

void Log::Info(std::string_view message) { Write("info", message); }
void Log::Error(std::string_view message) { Write("error", message); }

void Log::SetFile(const std::filesystem::path& file) {
    CloseFile();
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    g_file = std::fopen(file.c_str(), "a");
    // With g_file null, this reaches only the echo and the capture.
    if (!g_file) Write("error", "cannot open the log file " + file.string());
}

void Log::CloseFile() {
    if (g_file) std::fclose(g_file);
    // Cleared so that Write skips the file and a second close does nothing.
    g_file = nullptr;
}

void Log::SetEcho(bool toStderr) { g_echo = toStderr; }
void Log::Capture(bool on) { g_capture = on; }
// A reference to the live list: later messages and ClearCaptured change it.
const std::vector<std::string>& Log::Captured() { return CapturedLines(); }
void Log::ClearCaptured() { CapturedLines().clear(); }

}  // namespace hw
