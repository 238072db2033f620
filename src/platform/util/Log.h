#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace hw {

// The engine's log: info and error lines go to stderr and to log.txt in the data directory.
class Log {
public:
    static void Info(std::string_view message);
    static void Error(std::string_view message);

    // Where log.txt is written; until set, lines go to stderr only.
    static void SetFile(const std::filesystem::path& file);
    static void CloseFile();
    // Headless tools keep stderr quiet; the file still gets every line.
    static void SetEcho(bool toStderr);

    // Tests read back what was logged since the last Clear.
    static void Capture(bool on);
    static const std::vector<std::string>& Captured();
    static void ClearCaptured();
};

}  // namespace hw
