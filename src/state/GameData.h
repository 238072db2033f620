/*
 * Declares one shared, static set of progress values next to constant tables for distances,
 * upgrades and crates. Call LoadGameData before relying on the inline accessors or the public
 * fields, since they return what memory holds and do not load. The best-result methods and those
 * that change upgrade levels load by themselves through EnsureLoaded.
 */
#pragma once
#include <array>
#include <cstddef>

#include "state/CarUpdateData.h"
#include "state/CarUpgrades.h"

// The player's progress and settings, and the game's fixed balance tables. Class-wide only;
// every setter writes its value through to the preference store at once.
class GameData {
public:
    static constexpr std::size_t kCarCount = 4;
    // Must equal the number of CarUpgrades values and the array sizes in CarUpdateData.
    static constexpr std::size_t kUpgradeKinds = 8;
    // 4 stages times 3 sections times 3 results: distance, average speed and zombies hit.
    static constexpr std::size_t kBestResultSlots = 36;

    static bool showIntro;
    static bool isMusicEnabled;
    static bool isSoundsEnabled;
    // Counts from 1 to 3; subtract one before passing it to GetSectionDistance.
    static int actualSectionId;
    // The stage number, from 1 to 4.
    static int actualLevelId;
    static const std::array<std::array<float, 3>, 4> sectionDistances;
    static int actualCarIndex;
    static bool showTutorial;
    // Three neighbouring slots per section, with the sections of a stage side by side.
    static std::array<float, kBestResultSlots> bestResults;
    // Indexed by car, then by upgrade kind. Writing to it directly skips both the range check and
    // the save.
    static std::array<std::array<int, kUpgradeKinds>, kCarCount> updateLevels;
    static const std::array<int, kUpgradeKinds> maxUpdateLevels;
    // The level in updateLevels picks the column of an effect table and the price of the next
    // step.
    static const std::array<CarUpdateData, kCarCount> carUpdateData;
    static const std::array<float, 12> crateWeightCoef;

    static bool IsGameFinished() { return isGameFinished; }
    static bool ShowOutro() { return showOutro; }
    static bool ShowIntro() { return showIntro; }
    static bool IsMusicEnabled() { return isMusicEnabled; }
    static bool IsSoundsEnabled() { return isSoundsEnabled; }
    static int ActualSectionId() { return actualSectionId; }
    static int ActualLevelId() { return actualLevelId; }
    static int ActualCarIndex() { return actualCarIndex; }
    static bool ShowTutorial() { return showTutorial; }

    static void LoadGameData();
    // The tables are stored whole: a writer loads them first, so a change never writes a
    // table over stored values it has not read.
    static void EnsureLoaded();

    static void SetActualLevelId(int levelId);
    static void SetActualSectionId(int sectionId);
    static void SetActualCarIndex(int carIdx);
    // Both indices 0-based.
    static float GetStageDistance(int stageNumber);
    static float GetSectionDistance(int stageNumber, int sectionNumber);

    static void SetIntro(bool show);
    static void SetOutro(bool show);
    static void SetShowTutorial(bool show);
    static void SetIfGameIsFinished(bool isFinished);
    static void EnableMusic(bool isEnabled);
    static void EnableSounds(bool isEnabled);

    // Stage and section 1-based.
    static float GetBestDistance(int levelID, int sectionID);
    static float GetBestAvgSpeed(int levelID, int sectionID);
    static float GetMostZombiesHit(int levelID, int sectionID);
    static void SetBestDistance(float distance, int levelID, int sectionID);
    static void SetBestAvgSpeed(float avgSpeed, int levelID, int sectionID);
    static void SetMostZombiesHit(float zombiesHit, int levelID, int sectionID);

    static int GetCarUpgradeLevel(int carIdx, int updateIdx);
    static int GetTotalUpgrades(int carIdx);
    static int GetMaxUpdateLevel(int updateIdx);
    static bool CanUpgradeCar(int carIdx, int updateIdx);
    static int GetUpgradePrice(int carIdx, int updateIdx);
    // Raises by one level and saves; at the top level it logs and changes nothing.
    static void IncreaseCarUpdateLevel(int carIdx, int updateIdx);
    static void SetUpgradeLevels(int carIdx, const std::array<int, kUpgradeKinds>& updates);
    static void ResetUpdateLevels();
    static const CarUpdateData& GetCarUpdate(int carIdx);

    static float GetCrateWeightCoef(int crateIdx);

private:
    static bool isGameFinished;
    static bool showOutro;
    // Tells EnsureLoaded whether the stored values have been read in this run.
    static bool isLoaded;

    // Both save helpers write from memory, so the change must be made before the call.
    static void SaveCarLevels(int carIdx);
    static void SaveBestResults();
};
