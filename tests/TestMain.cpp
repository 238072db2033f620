#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "platform/core/ClassState.h"
#include "platform/host/Analytics.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/util/Log.h"
#include "platform/util/Paths.h"
#include "support/GameTest.h"
#include "support/TempDir.h"

namespace hwtest {
namespace {

std::optional<TempDir>& Scratch() {
    static std::optional<TempDir> dir;
    return dir;
}

// Every test starts as a fresh process would, in a scratch folder of its own: the store
// closed, every class-wide value at its start value, the real resources, analytics nowhere,
// the log captured from empty. Done here once, for every test.
class FreshStart : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        hw::PrefsStore::Close();
        Scratch().emplace();
        std::filesystem::create_directories(DataDir());
        hw::Paths::SetDataDir(DataDir());
        hw::Paths::SetResourceDir(std::filesystem::path(HILLWRECK_SOURCE_DIR) / "resources");
        hw::Analytics::SetSink(nullptr);
        hw::ClassState::ResetAll();
        hw::Log::Capture(true);
        hw::Log::ClearCaptured();
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        hw::PrefsStore::Close();
        hw::Analytics::SetSink(nullptr);
        hw::Log::Capture(false);
        hw::Log::ClearCaptured();
        Scratch().reset();
    }
};

}  // namespace

const std::filesystem::path& TestDir() { return Scratch()->path(); }
std::filesystem::path DataDir() { return TestDir() / "data"; }

bool Logged(const std::string& part) {
    for (const auto& line : hw::Log::Captured())
        if (line.find(part) != std::string::npos) return true;
    return false;
}

}  // namespace hwtest

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Tests read the log through Log::Captured(); stderr stays readable.
    hw::Log::SetEcho(false);
    ::testing::UnitTest::GetInstance()->listeners().Append(new hwtest::FreshStart);
    return RUN_ALL_TESTS();
}
