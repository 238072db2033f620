#pragma once
#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace hwtest {

// What a run of the built game binary printed, and how it ended.
struct BinaryRun {
    int status = -1;
    std::string out, err;
};

// Runs a shell command line and collects what it printed.
inline BinaryRun RunCommand(const std::string& commandLine) {
    std::string pattern = (std::filesystem::temp_directory_path() / "hillwreck-stderr-XXXXXX").string();
    int fd = mkstemp(pattern.data());
    if (fd >= 0) close(fd);
    std::string cmd = commandLine + " 2>" + pattern;
    BinaryRun r;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
        int st = pclose(p);
        r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    }
    std::ifstream in(pattern);
    r.err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    std::error_code ec;
    std::filesystem::remove(pattern, ec);
    return r;
}

// Runs `hillwreck ARGS` (the words are passed to the shell as they stand).
inline BinaryRun RunHillwreck(const std::string& args) {
    std::string command = HILLWRECK_BINARY;
    command.append(1, ' ').append(args);
    return RunCommand(command);
}

}  // namespace hwtest
