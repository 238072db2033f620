#pragma once
#include <array>
#include <cstddef>
#include <string_view>

// The upgrade levels of one car; the four car keys hold the same thing.
#define HW_PREF_CAR_LEVELS \
    "the car's 8 upgrade levels in upgrade-kind order (Turbo, Wheel, Armor, Gun, Fuel, Weight, Engine, Transmission)"

// Every preference key the game reads or writes, each written once here; docs/save-format.md
// lists the same keys, texts and forms, and a test holds the two together.
//   KEY(name, form, when missing, what it holds): a key of this version.
//   OLD(name, form, what the first start makes of it): a key of the earlier version, read once by
//   the first start's migration and never written.
// Keys the migration reads that this version keeps as they are (actualCarIndex, showIntro) are
// this version's.
// clang-format off
#define HW_PREF_KEYS(KEY, OLD)                                                                                     \
    KEY(actualStageId, Integer, "stage 1", "the stage played, 1 to 4")                                             \
    KEY(actualSectionId, Integer, "section 1", "the section played, 1 to 3")                                       \
    KEY(actualCarIndex, Integer, "car 0", "the car chosen in the garage, 0 to 3")                                  \
    KEY(car0, IntArray, "all levels 0", HW_PREF_CAR_LEVELS)                                                        \
    KEY(car1, IntArray, "all levels 0", HW_PREF_CAR_LEVELS)                                                        \
    KEY(car2, IntArray, "all levels 0", HW_PREF_CAR_LEVELS)                                                        \
    KEY(car3, IntArray, "all levels 0", HW_PREF_CAR_LEVELS)                                                        \
    KEY(bestResults, FloatArray, "all 0",                                                                          \
        "36 slots; slot 9 × (stage − 1) + 3 × (section − 1) is the best distance, the next the best average "      \
        "speed, the next the most zombies hit")                                                                    \
    KEY(showIntro, Bool, "true", "the intro's story is still to be shown")                                         \
    KEY(showOutro, Bool, "false", "the outro is still to be shown")                                                \
    KEY(isGameFinished, Bool, "false", "the last section of the last stage has been finished")                     \
    KEY(showTutorial, Bool, "true", "the garage's tutorial is still to be played")                                 \
    KEY(isMusicEnabled, Bool, "true", "the music is on")                                                           \
    KEY(isSoundsEnabled, Bool, "true", "the sound effects are on")                                                 \
    KEY(isGhostEnabled, Bool, "true", "the ghost of the section's best run drives along")                          \
    KEY(coins, Integer, "50 coins", "the coin balance")                                                            \
    KEY(isFirstStart, Bool, "the first start runs",                                                                \
        "always 0; only its presence counts: the first start has run")                                             \
    KEY(showTurboTutorial, Bool, "no turbo instructions",                                                          \
        "1 once a turbo is bought: the next run shows the turbo's instructions and stores 0")                      \
    KEY(menuAdReward, Integer, "the video pays 150",                                                               \
        "the coins of the last run, before a video doubled them; the garage's video pays at least this")           \
    KEY(languageIdx, Integer, "the device's language", "the language chosen in the settings, 0 to 6")              \
    KEY(bonusDays, Integer, "no claims yet", "how many times the daily bonus has been claimed")                    \
    KEY(firstDailyBonusClaimed, Bool, "never claimed", "always 1: the daily bonus has been claimed once")          \
    KEY(playDate, String, "no claim yet: the bonus can be claimed",                                                \
        "when the wait for the next daily bonus began (the last claim), local time as `MM/dd/yy H:mm:ss`; it "     \
        "lasts 24 hours")                                                                                          \
    OLD(actualLevel, Integer, "`actualStageId`")                                                                   \
    OLD(actualSection, Integer, "`actualSectionId`")                                                               \
    OLD(playerMoney, Integer, "the coin balance, stored under `coins` with the migration")                         \
    OLD(turboTutorial, Any, "`showTurboTutorial` = 0")                                                             \
    OLD(gameFinished, Bool, "`isGameFinished`; when finished, `showOutro` = 0")                                    \
    OLD(tutorialStep3, Any, "`showTutorial` = 0")
// clang-format on

// The preference keys as class-wide constants; each one's value is its own name.
class PrefKeys {
public:
#define HW_PREF_DECLARE(name, ...) static constexpr std::string_view name = #name;
    HW_PREF_KEYS(HW_PREF_DECLARE, HW_PREF_DECLARE)
#undef HW_PREF_DECLARE

    // The key of each car's upgrade levels, by car index.
    static constexpr std::array<std::string_view, 4> cars{car0, car1, car2, car3};

    // How a key's value is kept in the store.
    enum class Form {
        Integer,     // the store's int
        Bool,        // an int, 1 for true and 0 for false
        IntArray,    // a string of Base64 text, the packed int array
        FloatArray,  // a string of Base64 text, the packed float array
        String,      // the store's string
        Any,         // whatever was stored; only the key's presence counts
    };
    struct Key {
        std::string_view name;
        Form form;
        bool old;                      // the earlier version's, read once by the first start
        std::string_view whenMissing;  // what the game uses while it is absent (this version's keys)
        std::string_view holds;        // for an old key, what the first start makes of it
    };

#define HW_PREF_COUNT(...) +1
    static constexpr std::size_t keyCount = 0 HW_PREF_KEYS(HW_PREF_COUNT, HW_PREF_COUNT);
#undef HW_PREF_COUNT

    // Every key once, in declaration order (for the save command, tests and tools).
    static const std::array<Key, keyCount> all;
    // The key of that name, or nullptr for a key this version does not know.
    static const Key* Find(std::string_view name);
    // The form as docs/save-format.md names it: "integer", "bool preference", ...
    static std::string_view FormName(Form form);
};
