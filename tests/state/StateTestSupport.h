/*
 * Gives each test a start that nothing earlier can colour, with a fixture that resets the store,
 * class state and log around it and helpers that search the captured log or move raw bytes to and
 * from files.
 */
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/core/ClassState.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/util/Log.h"
#include "platform/util/Paths.h"
#include "TempDir.h"

namespace hwtest {

// Every test gets an empty data directory of its own, a closed store, class-wide state at
// its process-start values and a clean log capture.
class FreshDataDir : public ::testing::Test {
protected:
    void SetUp() override {
        dir = tempDir_.path();
        // Closed before the directory changes, so a store still open from an earlier test is not
        // carried into this one.
        hw::PrefsStore::Close();
        hw::Paths::SetDataDir(dir);
        hw::ClassState::ResetAll();
        hw::Log::Capture(true);
        hw::Log::ClearCaptured();
    }

    void TearDown() override {
        // TearDown runs before tempDir_ is destroyed, so the store is closed first.
        hw::PrefsStore::Close();
        hw::Log::Capture(false);
        hw::Log::ClearCaptured();
    }

    // Matches a whole captured line; LoggedContaining is for text with a part that varies.
    bool Logged(const std::string& line) const {
        const auto& lines = hw::Log::Captured();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    bool LoggedContaining(const std::string& part) const {
        for (const auto& l : hw::Log::Captured())
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    TempDir tempDir_;
    std::filesystem::path dir;
};

// A file that cannot be opened gives an empty vector, the same as an empty file.
inline std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

}  // namespace hwtest
