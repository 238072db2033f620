#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>

#include "platform/core/ClassState.h"
#include "platform/host/Analytics.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/util/Log.h"
#include "platform/util/Paths.h"
#include "platform/util/Random.h"
#include "scenes/GameTypes.h"
#include "support/AudioTest.h"
#include "support/GameTest.h"
#include "support/TempDir.h"
#include "support/TestHolder.h"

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
        hw::Random::Stream().ClearPins();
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

// OpenAL Soft reads its configuration once a process, before its first device opens, so every
// device a test opens writes to one wave file in a folder of this process: mono, float samples,
// no limiter or dither, so that what a test reads back is the plain mix.
std::optional<TempDir>& SoundDir() {
    static std::optional<TempDir> dir;
    return dir;
}

void RecordThroughTheWaveWriter() {
    SoundDir().emplace();
    std::filesystem::path conf = SoundDir()->path() / "alsoft.conf";
    std::ofstream(conf) << "[general]\ndrivers = wave\nchannels = mono\nsample-type = float32\nfrequency = 44100\n"
                           "period_size = 441\noutput-limiter = false\ndither = false\nhrtf = false\n"
                           "[wave]\nfile = " << RecordingFile().string() << "\n";
    setenv("ALSOFT_CONF", conf.c_str(), 1);
    setenv("ALSOFT_DRIVERS", "wave", 1);
}

}  // namespace

std::filesystem::path RecordingFile() { return SoundDir()->path() / "recording.wav"; }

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
    // The game's types as the game registers them, and the fixture scenes' own component.
    RegisterGameTypes();
    hw::RegisterComponent<hwtest::TestHolder>("TestHolder");
    // Tests read the log through Log::Captured(); stderr stays readable.
    hw::Log::SetEcho(false);
    hwtest::RecordThroughTheWaveWriter();
    ::testing::UnitTest::GetInstance()->listeners().Append(new hwtest::FreshStart);
    int status = RUN_ALL_TESTS();
    hwtest::SoundDir().reset();
    return status;
}
