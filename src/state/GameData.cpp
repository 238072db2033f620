/*
 * Holds the player's progress, settings, best results and car upgrade levels in memory, beside
 * constant tables of distances, upgrade effects and prices. LoadGameData copies what the
 * preferences store has over the defaults and brings stage, section, car and upgrade numbers into
 * range; the setters change memory and store together. Upgrade levels are saved as one array per
 * car, and best results as one flat array, so the methods that change them load the stored values
 * first. Cars, upgrade kinds and the distance tables count from 0, while the current stage and
 * section and the best results count from 1.
 */
#include "state/GameData.h"

#include <algorithm>
#include <optional>
#include <string>

#include "platform/core/ClassState.h"
#include "platform/prefs/PackedArray.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/util/Log.h"
#include "state/PrefKeys.h"

using hw::PrefsStore;

// These starting values hold for a player with no save: LoadGameData replaces one only when its
// key exists in the store. Such a player begins at stage 1, section 1, with car 0 and the tutorial
// on.
HW_STATE(GameData, showIntro, true);
HW_STATE(GameData, isMusicEnabled, true);
HW_STATE(GameData, isSoundsEnabled, true);
HW_STATE(GameData, actualSectionId, 1);
HW_STATE(GameData, actualLevelId, 1);
// Rows are stages and columns are sections, both counted from 0, although actualLevelId and
// actualSectionId start at 1. Stage 1, section 1 is therefore the 448 at [0][0].
HW_STATE_CONST(GameData, sectionDistances, {
    {448.0f, 691.0f, 984.0f},
    {456.0f, 793.0f, 1161.0f},
    {515.0f, 940.0f, 1262.0f},
    {585.0f, 942.0f, 1250.0f},
});
HW_STATE(GameData, actualCarIndex, 0);
HW_STATE(GameData, showTutorial, true);
HW_STATE(GameData, bestResults);
// One row per car with one level per upgrade kind. The same number picks the current effect column
// and the price of the next step: car 0 with Fuel at level 0 has the effect 7.0 and pays 50 for
// level 1.
HW_STATE(GameData, updateLevels);
// In the order of the kinds: Turbo 8, Wheel 3, Armor 3, Gun 10, Fuel 8, Weight 3, Engine 6,
// Transmission 6. Each must equal the number of prices of its kind and be one less than the
// columns of its effect rows, since level 0 has an effect but no price. Wheel has 3 prices and 4
// effects. Change the tables and this list together.
HW_STATE_CONST(GameData, maxUpdateLevels, 8, 3, 3, 10, 8, 3, 6, 6);
// Indexed by crate kind, three neighbouring kinds to a weight: 0 to 2 give 1, 3 to 5 give 2, and 9
// to 11 give 4.
HW_STATE_CONST(GameData, crateWeightCoef, 1.0f, 1.0f, 1.0f, 2.0f, 2.0f, 2.0f, 3.0f, 3.0f, 3.0f, 4.0f, 4.0f, 4.0f);
HW_STATE_AS(GameData, isGameFinished, "IsGameFinished", false);
HW_STATE_AS(GameData, showOutro, "ShowOutro", false);
// Set at the end of LoadGameData and tested by EnsureLoaded, so that methods called before the
// menu has loaded anything still see the stored values.
HW_STATE(GameData, isLoaded, false);

// updateData rows per kind: Turbo turboPower, maxTurboSpeed, maxTurboAmount; Wheel
// hillAccelerationCoef; Armor armor; Gun bullets; Fuel fuelAmount; Weight obstacle weight
// coefficient; Engine acceleration, fuelBurnRate; Transmission maxSpeed. Columns are levels.
const std::array<CarUpdateData, GameData::kCarCount> GameData::carUpdateData{{
    // Car 0
    CarUpdateData{
        {{
            UpdateTable{{0.0f, 2000.0f, 2050.0f, 2100.0f, 2150.0f, 2200.0f, 2250.0f, 2300.0f, 2350.0f}, {0.0f, 26.0f, 28.0f, 30.0f, 32.0f, 34.0f, 36.0f, 38.0f, 40.0f}, {0.0f, 1.8f, 2.0f, 2.2f, 2.4f, 2.6f, 2.8f, 3.0f, 3.2f}},  // Turbo
            UpdateTable{{-150.0f, -100.0f, -50.0f, 0.0f}},  // Wheel
            UpdateTable{{0.4f, 0.3f, 0.2f, 0.1f}},  // Armor
            UpdateTable{{0.0f, 6.0f, 8.0f, 10.0f, 12.0f, 14.0f, 16.0f, 18.0f, 20.0f, 22.0f, 24.0f}},  // Gun
            UpdateTable{{7.0f, 8.0f, 9.0f, 10.0f, 11.0f, 12.0f, 13.0f, 14.0f, 15.0f}},  // Fuel
            UpdateTable{{6.67f, 5.0f, 4.0f, 3.33f}},  // Weight
            UpdateTable{{350.0f, 375.0f, 400.0f, 425.0f, 450.0f, 475.0f, 500.0f}, {0.45f, 0.43f, 0.41f, 0.39f, 0.37f, 0.35f, 0.33f}},  // Engine
            UpdateTable{{17.0f, 18.5f, 20.0f, 21.5f, 23.0f, 24.5f, 26.0f}},  // Transmission
        }},
        {{
            std::vector<int>{112, 75, 93, 121, 149, 177, 205, 233},  // Turbo
            std::vector<int>{137, 221, 305},  // Wheel
            std::vector<int>{142, 233, 324},  // Armor
            std::vector<int>{163, 95, 110, 125, 140, 155, 170, 195, 210, 225},  // Gun
            std::vector<int>{50, 103, 141, 179, 217, 255, 293, 331},  // Fuel
            std::vector<int>{140, 226, 312},  // Weight
            std::vector<int>{81, 144, 207, 270, 333, 396},  // Engine
            std::vector<int>{92, 143, 194, 245, 296, 347},  // Transmission
        }},
    },
    // Car 1
    CarUpdateData{
        {{
            UpdateTable{{0.0f, 2200.0f, 2250.0f, 2300.0f, 2350.0f, 2400.0f, 2450.0f, 2500.0f, 2550.0f}, {0.0f, 30.0f, 32.0f, 34.0f, 36.0f, 38.0f, 40.0f, 42.0f, 44.0f}, {0.0f, 2.0f, 2.2f, 2.4f, 2.6f, 2.8f, 3.0f, 3.2f, 3.4f}},  // Turbo
            UpdateTable{{-300.0f, -200.0f, -100.0f, 0.0f}},  // Wheel
            UpdateTable{{0.25f, 0.2f, 0.15f, 0.1f}},  // Armor
            UpdateTable{{0.0f, 6.0f, 8.0f, 10.0f, 12.0f, 14.0f, 16.0f, 18.0f, 20.0f, 22.0f, 24.0f}},  // Gun
            UpdateTable{{9.0f, 10.0f, 11.0f, 12.0f, 13.0f, 14.0f, 15.0f, 16.0f, 17.0f}},  // Fuel
            UpdateTable{{3.33f, 2.86f, 2.5f, 2.22f}},  // Weight
            UpdateTable{{500.0f, 525.0f, 550.0f, 575.0f, 600.0f, 625.0f, 650.0f}, {0.45f, 0.43f, 0.41f, 0.39f, 0.37f, 0.35f, 0.33f}},  // Engine
            UpdateTable{{24.0f, 25.0f, 26.0f, 27.0f, 28.0f, 29.0f, 30.0f}},  // Transmission
        }},
        {{
            std::vector<int>{224, 130, 186, 242, 298, 354, 410, 466},  // Turbo
            std::vector<int>{274, 442, 610},  // Wheel
            std::vector<int>{284, 466, 648},  // Armor
            std::vector<int>{326, 190, 220, 250, 280, 310, 340, 390, 420, 450},  // Gun
            std::vector<int>{100, 206, 282, 358, 434, 510, 586, 662},  // Fuel
            std::vector<int>{280, 452, 624},  // Weight
            std::vector<int>{162, 288, 414, 540, 666, 792},  // Engine
            std::vector<int>{184, 286, 388, 490, 592, 694},  // Transmission
        }},
    },
    // Car 2
    CarUpdateData{
        {{
            UpdateTable{{0.0f, 2400.0f, 2450.0f, 2500.0f, 2550.0f, 2600.0f, 2650.0f, 2700.0f, 2750.0f}, {0.0f, 32.0f, 34.0f, 36.0f, 38.0f, 40.0f, 42.0f, 44.0f, 46.0f}, {0.0f, 2.0f, 2.2f, 2.4f, 2.6f, 2.8f, 3.0f, 3.2f, 3.4f}},  // Turbo
            UpdateTable{{-500.0f, -350.0f, -200.0f, -50.0f}},  // Wheel
            UpdateTable{{0.25f, 0.2f, 0.15f, 0.1f}},  // Armor
            UpdateTable{{0.0f, 6.0f, 8.0f, 10.0f, 12.0f, 14.0f, 16.0f, 18.0f, 20.0f, 22.0f, 24.0f}},  // Gun
            UpdateTable{{7.0f, 8.0f, 9.0f, 10.0f, 11.0f, 12.0f, 13.0f, 14.0f, 15.0f}},  // Fuel
            UpdateTable{{2.0f, 1.82f, 1.67f, 1.54f}},  // Weight
            UpdateTable{{700.0f, 725.0f, 750.0f, 775.0f, 800.0f, 825.0f, 850.0f}, {0.45f, 0.43f, 0.41f, 0.39f, 0.37f, 0.35f, 0.33f}},  // Engine
            UpdateTable{{27.0f, 28.0f, 29.0f, 30.0f, 31.0f, 32.0f, 33.0f}},  // Transmission
        }},
        {{
            std::vector<int>{336, 195, 279, 363, 447, 531, 615, 699},  // Turbo
            std::vector<int>{411, 663, 915},  // Wheel
            std::vector<int>{426, 699, 972},  // Armor
            std::vector<int>{489, 285, 330, 375, 420, 465, 510, 585, 630, 675},  // Gun
            std::vector<int>{150, 309, 423, 537, 651, 765, 879, 993},  // Fuel
            std::vector<int>{420, 678, 936},  // Weight
            std::vector<int>{243, 432, 621, 810, 999, 1188},  // Engine
            std::vector<int>{276, 429, 582, 735, 888, 1041},  // Transmission
        }},
    },
    // Car 3
    CarUpdateData{
        {{
            UpdateTable{{0.0f, 2600.0f, 2650.0f, 2700.0f, 2750.0f, 2800.0f, 2850.0f, 2900.0f, 2950.0f}, {0.0f, 32.0f, 34.0f, 36.0f, 38.0f, 40.0f, 42.0f, 44.0f, 46.0f}, {0.0f, 2.0f, 2.2f, 2.4f, 2.6f, 2.8f, 3.0f, 3.2f, 3.4f}},  // Turbo
            UpdateTable{{-500.0f, -350.0f, -200.0f, -50.0f}},  // Wheel
            UpdateTable{{0.25f, 0.2f, 0.15f, 0.1f}},  // Armor
            UpdateTable{{0.0f, 6.0f, 8.0f, 10.0f, 12.0f, 14.0f, 16.0f, 18.0f, 20.0f, 22.0f, 24.0f}},  // Gun
            UpdateTable{{7.0f, 8.0f, 9.0f, 10.0f, 11.0f, 12.0f, 13.0f, 14.0f, 15.0f}},  // Fuel
            UpdateTable{{1.42f, 1.33f, 1.25f, 1.18f}},  // Weight
            UpdateTable{{700.0f, 725.0f, 750.0f, 775.0f, 800.0f, 825.0f, 850.0f}, {0.45f, 0.43f, 0.41f, 0.39f, 0.37f, 0.35f, 0.33f}},  // Engine
            UpdateTable{{26.0f, 27.0f, 28.0f, 29.0f, 30.0f, 31.0f, 32.0f}},  // Transmission
        }},
        {{
            std::vector<int>{448, 260, 372, 484, 596, 708, 820, 932},  // Turbo
            std::vector<int>{548, 884, 1220},  // Wheel
            std::vector<int>{568, 932, 1296},  // Armor
            std::vector<int>{652, 380, 440, 500, 560, 620, 680, 780, 840, 900},  // Gun
            std::vector<int>{200, 412, 564, 716, 868, 1020, 1172, 1324},  // Fuel
            std::vector<int>{560, 904, 1248},  // Weight
            std::vector<int>{324, 576, 828, 1080, 1332, 1584},  // Engine
            std::vector<int>{368, 572, 776, 980, 1184, 1388},  // Transmission
        }},
    },

}};

namespace {

// Logs a bad index and leaves the answer to the caller, which returns a fallback or does nothing.
// CarKey and SaveCarLevels index without a check, so public methods taking a car index ask here
// first.
bool ValidCar(int carIdx) {
    if (carIdx >= 0 && std::size_t(carIdx) < GameData::kCarCount) return true;
    hw::Log::Error("GameData: car index " + std::to_string(carIdx) + " is outside 0..3");
    return false;
}

// The same test for the second index of the level, price and top-level tables. Callers put it
// after ValidCar with a short circuit, so a call with both indices wrong logs only the car.
bool ValidKind(int updateIdx) {
    if (updateIdx >= 0 && std::size_t(updateIdx) < GameData::kUpgradeKinds) return true;
    hw::Log::Error("GameData: upgrade kind " + std::to_string(updateIdx) + " is outside 0..7");
    return false;
}

// Slot of the best distance of a 1-based stage and section; the speed and the zombie count
// follow it. Out-of-range numbers give no slot.
std::optional<std::size_t> BestSlot(int levelID, int sectionID) {
    // The bounds are those of the 1-based numbers, 4 stages of 3 sections, so a 0-based index of 0
    // is refused here, though GetSectionDistance accepts it.
    if (levelID < 1 || levelID > 4 || sectionID < 1 || sectionID > 3) {
        hw::Log::Error("GameData: stage " + std::to_string(levelID) + " section " + std::to_string(sectionID) +
                       " has no best results");
        return std::nullopt;
    }
    // Nine slots per stage and three per section. Stage 2, section 3 gives 9 * 1 + 3 * 2 = 15, so
    // its distance is in 15, its speed in 16 and its zombie count in 17. The last, stage 4,
    // section 3, starts at 33 and ends at 35, which fills the 36 slots exactly.
    return std::size_t(9 * (levelID - 1) + 3 * (sectionID - 1));
}

// CarKey indexes the key list by car number, so a car added without a key of its own stops the
// build here.
static_assert(PrefKeys::cars.size() == GameData::kCarCount);

std::string CarKey(int carIdx) { return std::string(PrefKeys::cars[std::size_t(carIdx)]); }

// Flags are stored as integers, and only 1 reads as true; a stored 2 is false. The current value
// goes along as the fallback for the read.
bool GetBool(std::string_view key, bool current) { return PrefsStore::GetInt(key, current ? 1 : 0) == 1; }

void SetBool(std::string_view key, bool value) { PrefsStore::SetInt(key, value ? 1 : 0); }

// A stored stage, section or car outside its range would name no scene or car: the nearest one
// is played, and the stored value is left as it is.
int StoredInRange(std::string_view key, int value, int low, int high) {
    // A stored stage of 7 with the range 1..4 becomes 4 and is logged, while a value within the
    // range passes through silently.
    int clamped = std::clamp(value, low, high);
    if (clamped != value)
        hw::Log::Error("the stored " + std::string(key) + " " + std::to_string(value) + " is outside " +
                       std::to_string(low) + ".." + std::to_string(high) + "; using " + std::to_string(clamped));
    return clamped;
}

// A level outside its kind's range would index past the end of the upgrade tables.
int ClampLevel(int level, std::size_t kind) { return std::clamp(level, 0, GameData::maxUpdateLevels[kind]); }

}  // namespace

// Can run more than once: each call reads the store again, and a key that is missing leaves its
// member as it was. Nothing is written back, so a corrected number is corrected and logged again
// on the next load until a setter stores a new one.
void GameData::LoadGameData() {
    if (PrefsStore::HasKey(PrefKeys::showOutro)) showOutro = GetBool(PrefKeys::showOutro, showOutro);
    if (PrefsStore::HasKey(PrefKeys::showIntro)) showIntro = GetBool(PrefKeys::showIntro, showIntro);
    if (PrefsStore::HasKey(PrefKeys::isGameFinished))
        isGameFinished = GetBool(PrefKeys::isGameFinished, isGameFinished);
    if (PrefsStore::HasKey(PrefKeys::showTutorial)) showTutorial = GetBool(PrefKeys::showTutorial, showTutorial);

    if (PrefsStore::HasKey(PrefKeys::actualSectionId))
        actualSectionId = StoredInRange(PrefKeys::actualSectionId,
                                        PrefsStore::GetInt(PrefKeys::actualSectionId, actualSectionId), 1, 3);
    if (PrefsStore::HasKey(PrefKeys::actualStageId))
        actualLevelId =
            StoredInRange(PrefKeys::actualStageId, PrefsStore::GetInt(PrefKeys::actualStageId, actualLevelId), 1, 4);

    // Each car has its own key and is judged alone, so one damaged array does not cost the other
    // cars their levels.
    for (std::size_t car = 0; car < kCarCount; ++car) {
        const std::string key = CarKey(int(car));
        // An unreadable array keeps the levels in memory: an empty one would be indexed past its end.
        auto stored = hw::ReadIntArray(key);
        if (!stored) continue;
        // The length must match exactly. A shorter array would be read past its end below, and
        // with a different length it is not known which level belongs to which kind, so the array
        // is refused as a whole.
        if (stored->size() != kUpgradeKinds) {
            hw::Log::Error(key + " holds " + std::to_string(stored->size()) +
                           " upgrade levels, not 8; the levels in memory are kept");
            continue;
        }
        for (std::size_t kind = 0; kind < kUpgradeKinds; ++kind) {
            // Unlike a wrong length, a wrong level is mended one by one: a Wheel level of 5
            // becomes 3, a negative one becomes 0, and the other levels of the car are taken as
            // stored.
            int level = (*stored)[kind];
            int clamped = ClampLevel(level, kind);
            if (clamped != level)
                hw::Log::Error(key + ": level " + std::to_string(level) + " of upgrade " + std::to_string(kind) +
                               " is outside 0.." + std::to_string(maxUpdateLevels[kind]) + "; using " +
                               std::to_string(clamped));
            updateLevels[car][kind] = clamped;
        }
    }

    // The upper bound comes from kCarCount and is the last valid index, 3 for four cars.
    if (PrefsStore::HasKey(PrefKeys::actualCarIndex))
        actualCarIndex =
            StoredInRange(PrefKeys::actualCarIndex, PrefsStore::GetInt(PrefKeys::actualCarIndex, actualCarIndex), 0,
                          int(kCarCount) - 1);

    if (PrefsStore::HasKey(PrefKeys::isMusicEnabled))
        isMusicEnabled = GetBool(PrefKeys::isMusicEnabled, isMusicEnabled);
    if (PrefsStore::HasKey(PrefKeys::isSoundsEnabled))
        isSoundsEnabled = GetBool(PrefKeys::isSoundsEnabled, isSoundsEnabled);

    // The length is tested before copying because std::copy does not know where bestResults ends;
    // a longer array would be written past it.
    if (auto stored = hw::ReadFloatArray(PrefKeys::bestResults)) {
        if (stored->size() == kBestResultSlots)
            std::copy(stored->begin(), stored->end(), bestResults.begin());
        else
            hw::Log::Error(std::string(PrefKeys::bestResults) + " holds " + std::to_string(stored->size()) +
                           " slots, not 36; the best results in memory are kept");
    }
    // Set even when some values were refused, so EnsureLoaded does not repeat the load and its log
    // lines on every later call.
    isLoaded = true;
}

void GameData::EnsureLoaded() {
    if (!isLoaded) LoadGameData();
}

// The store key is actualStageId although the member says level; LoadGameData reads the same key.
// The number is kept as given, and the range 1..4 is applied when it is loaded.
void GameData::SetActualLevelId(int levelId) {
    actualLevelId = levelId;
    PrefsStore::SetInt(PrefKeys::actualStageId, levelId);
}

void GameData::SetActualSectionId(int sectionId) {
    actualSectionId = sectionId;
    PrefsStore::SetInt(PrefKeys::actualSectionId, sectionId);
}

void GameData::SetActualCarIndex(int carIdx) {
    actualCarIndex = carIdx;
    PrefsStore::SetInt(PrefKeys::actualCarIndex, carIdx);
}

// Takes a stage index from 0, one less than actualLevelId. Index 0 gives 448 + 691 + 984 = 2123.
// An index outside the table is logged and gives 0, so a caller that divides by the result must
// allow for that.
float GameData::GetStageDistance(int stageNumber) {
    if (stageNumber < 0 || stageNumber >= int(sectionDistances.size())) {
        hw::Log::Error("GameData: stage index " + std::to_string(stageNumber) + " is outside 0..3");
        return 0.0f;
    }
    const auto& s = sectionDistances[std::size_t(stageNumber)];
    return s[0] + s[1] + s[2];
}

// Both numbers count from 0: stage 1 with section 2 gives 1161, the last section of the second
// stage.
float GameData::GetSectionDistance(int stageNumber, int sectionNumber) {
    if (stageNumber < 0 || stageNumber >= 4 || sectionNumber < 0 || sectionNumber >= 3) {
        hw::Log::Error("GameData: stage index " + std::to_string(stageNumber) + " section index " +
                       std::to_string(sectionNumber) + " is outside the section table");
        return 0.0f;
    }
    return sectionDistances[std::size_t(stageNumber)][std::size_t(sectionNumber)];
}

// Like the other flag setters below, it changes the member first and then the store, so the new
// value counts at once without another load.
void GameData::SetIntro(bool show) {
    showIntro = show;
    SetBool(PrefKeys::showIntro, show);
}

void GameData::SetOutro(bool show) {
    showOutro = show;
    SetBool(PrefKeys::showOutro, show);
}

void GameData::SetShowTutorial(bool show) {
    showTutorial = show;
    SetBool(PrefKeys::showTutorial, show);
}

void GameData::SetIfGameIsFinished(bool isFinished) {
    isGameFinished = isFinished;
    SetBool(PrefKeys::isGameFinished, isFinished);
}

void GameData::EnableMusic(bool isEnabled) {
    isMusicEnabled = isEnabled;
    SetBool(PrefKeys::isMusicEnabled, isEnabled);
}

void GameData::EnableSounds(bool isEnabled) {
    isSoundsEnabled = isEnabled;
    SetBool(PrefKeys::isSoundsEnabled, isEnabled);
}

// Numbers count from 1. A result of 0 also stands for a stage or section that does not exist,
// which differs from a true zero only by the line in the log.
float GameData::GetBestDistance(int levelID, int sectionID) {
    EnsureLoaded();
    auto slot = BestSlot(levelID, sectionID);
    return slot ? bestResults[*slot] : 0.0f;
}

float GameData::GetBestAvgSpeed(int levelID, int sectionID) {
    EnsureLoaded();
    auto slot = BestSlot(levelID, sectionID);
    return slot ? bestResults[*slot + 1] : 0.0f;
}

float GameData::GetMostZombiesHit(int levelID, int sectionID) {
    EnsureLoaded();
    auto slot = BestSlot(levelID, sectionID);
    return slot ? bestResults[*slot + 2] : 0.0f;
}

// Replaces the stored distance without comparing the two, so the caller decides whether the new
// one is better. Loading comes first because the save writes the whole array: without it, the
// other slots would go out with whatever memory held and overwrite earlier results.
void GameData::SetBestDistance(float distance, int levelID, int sectionID) {
    EnsureLoaded();
    if (auto slot = BestSlot(levelID, sectionID)) {
        bestResults[*slot] = distance;
        SaveBestResults();
    }
}

void GameData::SetBestAvgSpeed(float avgSpeed, int levelID, int sectionID) {
    EnsureLoaded();
    if (auto slot = BestSlot(levelID, sectionID)) {
        bestResults[*slot + 1] = avgSpeed;
        SaveBestResults();
    }
}

void GameData::SetMostZombiesHit(float zombiesHit, int levelID, int sectionID) {
    EnsureLoaded();
    if (auto slot = BestSlot(levelID, sectionID)) {
        bestResults[*slot + 2] = zombiesHit;
        SaveBestResults();
    }
}

// The indices are tested before the load, so a bad call returns 0 without touching the store.
int GameData::GetCarUpgradeLevel(int carIdx, int updateIdx) {
    if (!ValidCar(carIdx) || !ValidKind(updateIdx)) return 0;
    EnsureLoaded();
    return updateLevels[std::size_t(carIdx)][std::size_t(updateIdx)];
}

// Adds up the car's eight levels, from 0 up to 8 + 3 + 3 + 10 + 8 + 3 + 6 + 6 = 47. It sums what
// is in memory and does not start a load itself.
int GameData::GetTotalUpgrades(int carIdx) {
    if (!ValidCar(carIdx)) return 0;
    int total = 0;
    for (int level : updateLevels[std::size_t(carIdx)]) total += level;
    return total;
}

int GameData::GetMaxUpdateLevel(int updateIdx) {
    if (!ValidKind(updateIdx)) return 0;
    return maxUpdateLevels[std::size_t(updateIdx)];
}

// A plain inequality is enough because loading, setting and increasing keep each level within 0
// and its top; a level that differs from the top is below it.
bool GameData::CanUpgradeCar(int carIdx, int updateIdx) {
    if (!ValidCar(carIdx) || !ValidKind(updateIdx)) return false;
    return updateLevels[std::size_t(carIdx)][std::size_t(updateIdx)] != maxUpdateLevels[std::size_t(updateIdx)];
}

// The current level is the index of the next step's price. For Turbo on car 0, level 0 costs 112
// to raise and level 1 costs 75. Zero means there is nothing to sell or an index was bad, not that
// the step is free, so CanUpgradeCar should be asked before the price is used.
int GameData::GetUpgradePrice(int carIdx, int updateIdx) {
    if (!ValidCar(carIdx) || !ValidKind(updateIdx)) return 0;
    const auto& prices = carUpdateData[std::size_t(carIdx)].updatePrices[std::size_t(updateIdx)];
    const int level = updateLevels[std::size_t(carIdx)][std::size_t(updateIdx)];
    // A kind at its top level has no next level to sell.
    if (level < 0 || std::size_t(level) >= prices.size()) return 0;
    return prices[std::size_t(level)];
}

// Raises the level by one and stores it, but takes no coins; paying is left to the caller. Since a
// refusal at the top level is only logged, a caller that charges first has to ask CanUpgradeCar
// beforehand.
void GameData::IncreaseCarUpdateLevel(int carIdx, int updateIdx) {
    if (!ValidCar(carIdx) || !ValidKind(updateIdx)) return;
    EnsureLoaded();
    int& level = updateLevels[std::size_t(carIdx)][std::size_t(updateIdx)];
    // A level past the top would be read past the end of the effect tables on the next run.
    if (level >= maxUpdateLevels[std::size_t(updateIdx)]) {
        hw::Log::Error("GameData: upgrade " + std::to_string(updateIdx) + " of car " + std::to_string(carIdx) +
                       " is at its top level already");
        return;
    }
    ++level;
    SaveCarLevels(carIdx);
}

// Replaces the levels of one car, each brought into its kind's range, so a Gun level of 12 is kept
// as 10. The load comes first because LoadGameData writes into the same rows and would otherwise
// put stored levels over the new ones.
void GameData::SetUpgradeLevels(int carIdx, const std::array<int, kUpgradeKinds>& updates) {
    EnsureLoaded();
    if (!ValidCar(carIdx)) return;
    auto& levels = updateLevels[std::size_t(carIdx)];
    for (std::size_t kind = 0; kind < kUpgradeKinds; ++kind) levels[kind] = ClampLevel(updates[kind], kind);
    SaveCarLevels(carIdx);
}

// Sets each car back to level 0 in memory and in the store. The load beforehand sets isLoaded, so
// no later EnsureLoaded reads the store over the cleared rows.
void GameData::ResetUpdateLevels() {
    EnsureLoaded();
    for (std::size_t car = 0; car < kCarCount; ++car) {
        updateLevels[car].fill(0);
        SaveCarLevels(int(car));
    }
}

// Returns a reference, so a bad index needs a real object to refer to; car 0 stands in and the log
// tells of it.
const CarUpdateData& GameData::GetCarUpdate(int carIdx) {
    if (!ValidCar(carIdx)) return carUpdateData[0];
    return carUpdateData[std::size_t(carIdx)];
}

// The fallback of 1 equals the weight of the lightest kinds.
float GameData::GetCrateWeightCoef(int crateIdx) {
    if (crateIdx < 0 || crateIdx >= int(crateWeightCoef.size())) {
        hw::Log::Error("GameData: crate kind " + std::to_string(crateIdx) + " is outside 0..11");
        return 1.0f;
    }
    return crateWeightCoef[std::size_t(crateIdx)];
}

// Writes all eight levels of the car, the length LoadGameData insists on. The index is not checked
// here; callers have done so.
void GameData::SaveCarLevels(int carIdx) {
    hw::SetIntArray(CarKey(carIdx), updateLevels[std::size_t(carIdx)]);
}

// Writes the whole array for a change in one slot, because LoadGameData accepts it only with all
// 36 slots present.
void GameData::SaveBestResults() { hw::SetFloatArray(PrefKeys::bestResults, bestResults); }
