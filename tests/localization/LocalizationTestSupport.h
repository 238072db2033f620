#pragma once
#include <array>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/ClassState.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/util/Log.h"
#include "platform/util/Paths.h"

namespace loctest {

// Sets the locale variables for one test and puts the old values back afterwards.
class LocaleEnv {
public:
    LocaleEnv() {
        for (std::size_t v = 0; v < kNames.size(); ++v)
            if (const char* value = std::getenv(kNames[v])) saved_[v] = value;
    }
    ~LocaleEnv() {
        for (std::size_t v = 0; v < kNames.size(); ++v) {
            if (saved_[v])
                setenv(kNames[v], saved_[v]->c_str(), 1);
            else
                unsetenv(kNames[v]);
        }
    }
    LocaleEnv(const LocaleEnv&) = delete;
    LocaleEnv& operator=(const LocaleEnv&) = delete;

    // Only the given variables are set; the others are cleared. nullptr leaves one unset.
    void Set(const char* lcAll, const char* lcMessages, const char* lang) {
        const std::array<const char*, 3> values{lcAll, lcMessages, lang};
        for (std::size_t v = 0; v < kNames.size(); ++v) {
            if (values[v])
                setenv(kNames[v], values[v], 1);
            else
                unsetenv(kNames[v]);
        }
    }

private:
    static constexpr std::array<const char*, 3> kNames{"LC_ALL", "LC_MESSAGES", "LANG"};
    std::array<std::optional<std::string>, 3> saved_;
};

// Fresh data directory and preference store, class-wide state reset, the real resources, the
// log captured; all undone at the end.
class LocalizationTest : public ::testing::Test {
protected:
    void SetUp() override {
        hw::ClassState::ResetAll();
        hw::PrefsStore::Close();
        std::random_device seed;
        tempDir_ = std::filesystem::temp_directory_path() /
                   ("hillwreck-loc-" + std::to_string(seed()) + "-" + std::to_string(seed()));
        std::filesystem::create_directories(tempDir_);
        hw::Paths::SetDataDir(tempDir_ / "data");
        hw::Paths::SetResourceDir(std::filesystem::path(HILLWRECK_SOURCE_DIR) / "resources");
        hw::Log::Capture(true);
        hw::Log::ClearCaptured();
    }
    void TearDown() override {
        hw::Log::Capture(false);
        hw::Log::ClearCaptured();
        hw::PrefsStore::Close();
        hw::Paths::SetResourceDir(std::filesystem::path(HILLWRECK_SOURCE_DIR) / "resources");
        hw::ClassState::ResetAll();
        std::error_code ec;
        std::filesystem::remove_all(tempDir_, ec);
    }

    // Points the resources at a temporary directory whose text resource is a copy of a fixture.
    void UseTextResourceFixture(const std::string& fixture) {
        const auto resources = tempDir_ / "resources";
        std::filesystem::create_directories(resources / "localized_texts");
        std::filesystem::copy_file(std::filesystem::path(HILLWRECK_TEST_FIXTURES) / "localization" / fixture,
                                   resources / "localized_texts" / "text.xml",
                                   std::filesystem::copy_options::overwrite_existing);
        hw::Paths::SetResourceDir(resources);
    }

    void StoreLanguageIdx(int value) {
        hw::PrefsStore::EnsureOpen();
        ASSERT_TRUE(hw::PrefsStore::SetInt("languageIdx", value));
    }

    bool LogHas(const std::string& part) const {
        for (const auto& line : hw::Log::Captured())
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    std::filesystem::path tempDir_;
    LocaleEnv env_;
};

}  // namespace loctest
