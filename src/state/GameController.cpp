#include "state/GameController.h"

#include <algorithm>
#include <array>
#include <string>
#include <system_error>

#include "localization/LocalizationManager.h"
#include "localization/TextManager.h"
#include "platform/core/ClassState.h"
#include "platform/core/GameObject.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/time/GameClock.h"
#include "platform/util/Log.h"
#include "platform/util/Paths.h"
#include "state/CoinManager.h"
#include "state/GameData.h"
#include "state/PrefKeys.h"
#include "state/SceneController.h"
#include "state/UnlockedUpdateLevels.h"

using hw::PrefsStore;

HW_STATE(GameController, isLevelUp, false);
HW_STATE(GameController, created, false);

void GameController::Awake() {
    if (!created) {
        hw::DontDestroyOnLoad(gameObject());
        created = true;
    }
    // The splash has chosen the language; a menu that starts without it chooses it here, before
    // any label is filled.
    if (LocalizationManager::i().localizedContent.empty()) TextManager::InitLanguage();
    RunBootstrap();
    hw::GameClock::Current().SetTargetFrameRate(30);
}

void GameController::PlayGame() {
    // The scene name comes from the two 1-based ids: stage 2, section 3 loads "lvl_2_3".
    SceneController::LoadScene(
        "lvl_" + std::to_string(GameData::actualLevelId) + "_" + std::to_string(GameData::actualSectionId),
        SceneController::LoadingScene::MenuToGame);
}

void GameController::RunBootstrap() {
    GameData::LoadGameData();
    CoinManager::LoadCoins();

    // The migration is stored whole or not at all: cut short, it runs again from the old save
    // at the next start, since the mark that it ran goes with it.
    PrefsStore::Transaction bootstrap;
    if (!PrefsStore::HasKey(PrefKeys::isFirstStart)) {
        MigrateOldKeys();
        MigrateOldUpgradeFile(hw::Paths::DataDir() / "unlockedUpdates.data");
        PrefsStore::SetInt(PrefKeys::isFirstStart, 0);
    }

    if (GameData::showTutorial && CoinManager::coins == 0) {
        CoinManager::coins = 50;
        GameData::ResetUpdateLevels();
    }
}

void GameController::MigrateOldKeys() {
    // A key of the wrong type reads as the value already in memory.
    if (PrefsStore::HasKey(PrefKeys::actualLevel))
        GameData::SetActualLevelId(PrefsStore::GetInt(PrefKeys::actualLevel, GameData::actualLevelId));
    if (PrefsStore::HasKey(PrefKeys::actualSection))
        GameData::SetActualSectionId(PrefsStore::GetInt(PrefKeys::actualSection, GameData::actualSectionId));
    if (PrefsStore::HasKey(PrefKeys::actualCarIndex))
        GameData::SetActualCarIndex(PrefsStore::GetInt(PrefKeys::actualCarIndex, GameData::actualCarIndex));
    if (PrefsStore::HasKey(PrefKeys::playerMoney)) {
        CoinManager::coins = PrefsStore::GetInt(PrefKeys::playerMoney, CoinManager::coins);
        // The migration never runs again, so a balance left only in memory would be lost at
        // the next start if the player bought nothing first.
        CoinManager::SaveCoins();
    }
    if (PrefsStore::HasKey(PrefKeys::turboTutorial)) PrefsStore::SetInt(PrefKeys::showTurboTutorial, 0);
    if (PrefsStore::HasKey(PrefKeys::gameFinished))
        GameData::SetIfGameIsFinished(PrefsStore::GetInt(PrefKeys::gameFinished, GameData::IsGameFinished() ? 1 : 0) ==
                                      1);
    if (PrefsStore::HasKey(PrefKeys::tutorialStep3)) GameData::SetShowTutorial(false);
    if (PrefsStore::HasKey(PrefKeys::showIntro))
        GameData::SetIntro(PrefsStore::GetInt(PrefKeys::showIntro, GameData::showIntro ? 1 : 0) == 1);
    if (GameData::IsGameFinished()) GameData::SetOutro(false);
}

void GameController::MigrateOldUpgradeFile(const std::filesystem::path& file) {
    std::error_code ec;
    // With the error code the test does not throw; a path that cannot be examined counts as a
    // missing file.
    if (!std::filesystem::exists(file, ec)) return;

    auto read = UnlockedUpdateLevels::ReadFile(file);
    if (!read.levels) {
        hw::Log::Error("skipped the old upgrade file " + file.string() + ": " + read.error);
        return;
    }
    const UnlockedUpdateLevels& old = *read.levels;
    // The earlier version named its cars; they map to car indices in this order.
    const std::array<std::pair<const char*, const UnlockedUpdateLevels::Levels*>, GameData::kCarCount> byCar{{
        {"miniCooper", &old.miniCooper},
        {"dodge", &old.dodge},
        {"porshce", &old.porshce},
        {"mercedes", &old.mercedes},
    }};
    // Cars are handled one by one, so a car without levels does not stop the others from being
    // migrated.
    for (std::size_t car = 0; car < byCar.size(); ++car) {
        const auto& [name, member] = byCar[car];
        if (!*member) {
            hw::Log::Info(std::string("old upgrade file: ") + name + " holds no levels; car " + std::to_string(car) +
                          " keeps its own");
            continue;
        }
        const auto& source = **member;
        if (source.size() != GameData::kUpgradeKinds)
            hw::Log::Info(std::string("old upgrade file: ") + name + " holds " + std::to_string(source.size()) +
                          " levels, not 8; levels it lacks stay as they are");
        // Starts from the car's present levels, so a source of six entries changes kinds 0 to 5
        // and leaves 6 and 7 alone.
        std::array<int, GameData::kUpgradeKinds> levels = GameData::updateLevels[car];
        for (std::size_t kind = 0; kind < std::min(source.size(), levels.size()); ++kind) {
            const int top = GameData::maxUpdateLevels[kind];
            // A Wheel level of 5 becomes 3, the top of that kind, and the change is logged below.
            levels[kind] = std::clamp(int(source[kind]), 0, top);
            if (levels[kind] != source[kind])
                hw::Log::Info(std::string("old upgrade file: ") + name + " level " + std::to_string(source[kind]) +
                              " of upgrade " + std::to_string(kind) + " is outside 0.." + std::to_string(top) +
                              "; using " + std::to_string(levels[kind]));
        }
        GameData::SetUpgradeLevels(int(car), levels);
    }
}
