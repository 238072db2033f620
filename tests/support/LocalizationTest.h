#pragma once
#include <array>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/prefs/PrefsStore.h"
#include "platform/util/Paths.h"
#include "state/PrefKeys.h"
#include "support/GameTest.h"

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

// The fresh start every test gets, with the locale variables in the test's hands.
class LocalizationTest : public hwtest::GameTest {
protected:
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
        ASSERT_TRUE(hw::PrefsStore::SetInt(PrefKeys::languageIdx, value));
    }

    const std::filesystem::path tempDir_ = hwtest::TestDir();
    LocaleEnv env_;
};

}  // namespace loctest
