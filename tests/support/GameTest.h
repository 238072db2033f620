#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/util/Log.h"

namespace hwtest {

// The scratch folder of the running test: made fresh before it starts, removed after it. The
// game's data directory is its "data" folder (see TestMain.cpp, which also puts the store,
// the log capture and every class-wide value back to a fresh start before each test).
const std::filesystem::path& TestDir();
std::filesystem::path DataDir();

// True when a line logged during this test contains `part`.
bool Logged(const std::string& part);

// The base of the game's tests: the fresh data directory at hand.
class GameTest : public ::testing::Test {
protected:
    GameTest() : dir(DataDir()) {}
    static bool Logged(const std::string& part) { return hwtest::Logged(part); }
    const std::filesystem::path dir;
};

inline std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

}  // namespace hwtest
