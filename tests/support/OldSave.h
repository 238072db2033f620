#pragma once
#include <filesystem>

#include "platform/prefs/PrefsStore.h"

namespace hwtest {

// What an earlier version of the game leaves in a data folder: its keys in the store (stage 3,
// section 2, car 2, 1200 coins, the turbo tutorial and the tutorial seen, the game finished, the
// intro off) and its upgrade file, the one in tests/fixtures/old-save.
inline void WriteOldSave(const std::filesystem::path& dataDir) {
    for (auto [key, value] : {std::pair{"actualLevel", 3}, {"actualSection", 2}, {"actualCarIndex", 2},
                              {"playerMoney", 1200}, {"turboTutorial", 1}, {"gameFinished", 1},
                              {"tutorialStep3", 1}, {"showIntro", 0}})
        hw::PrefsStore::SetInt(key, value);
    std::filesystem::copy_file(std::filesystem::path(HILLWRECK_TEST_FIXTURES) / "old-save" / "unlockedUpdates.data",
                               dataDir / "unlockedUpdates.data");
}

}  // namespace hwtest
