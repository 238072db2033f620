#pragma once
#include <array>
#include <string>
#include <string_view>

// The single texts of TextManager, each once: its field and where its text comes from (a key of
// the text resource, or a fixed text), in the order they are filled and shown. The two upgrade
// tables come between the two lists.
// clang-format off
#define HW_TEXTS_BEFORE_UPGRADES(X)                 \
    X(playText, Key(LString::PLAY))                 \
    X(mapText, Key(LString::MAP))                   \
    X(stageText, Key(LString::STAGE))               \
    X(maxText, Fixed("最高级"))                     \
    X(settingsText, Key(LString::SETTINGS))         \
    X(quitText, Key(LString::QUIT))                 \
    X(quitQuestionText, Key(LString::AREYOUSURE))   \
    X(yesText, Fixed("YES"))                        \
    X(noText, Fixed("NO"))                          \
    X(garageText, Key(LString::GARAGE))
#define HW_TEXTS_AFTER_UPGRADES(X)                                     \
    X(rateUsText, Key(LString::RATEUS))                                \
    X(likeItText, Key(LString::LIKEIT))                                \
    X(giveUs5Text, Key(LString::GIVEUS5))                              \
    X(introText, Key(LString::INTRO))                                  \
    X(outroText, Key(LString::OUTRO))                                  \
    X(skipText, Key(LString::SKIP))                                    \
    X(endGameText, Key(LString::ENDGAME))                              \
    X(nextinText, Key(LString::NEXTIN))                                \
    X(dailyBonusNotificationText, Key(LString::DAILYBONUSNOTIFICATION)) \
    X(dontMissTheChanceText, Key(LString::DONTMISSTHECHANCE))          \
    X(dailyBonusText, Key(LString::DAILYBONUS))                        \
    X(walletOfCoinText, Key(LString::WALLETOFCOIN))                    \
    X(shopText, Key(LString::SHOP))                                    \
    X(collectText, Key(LString::COLLECT))                              \
    X(turboWindow1Text, Key(LString::TURBO_INSTR_1))                   \
    X(turboWindow2Text, Key(LString::TURBO_INSTR_2))                   \
    X(turboWindow3Text, Key(LString::TURBO_INSTR_3))                   \
    X(stageCompletedText, Key(LString::STAGE_COMPLETED))               \
    X(distanceText, Key(LString::RESULT_1))                            \
    X(zombiesHitsText, Key(LString::RESULT_2))                         \
    X(averageSpeedText, Key(LString::RESULT_3))                        \
    X(totalCoinsText, Key(LString::RESULT_4))                          \
    X(adText, Key(LString::VIEWADTORECEIVEREWARD))                     \
    X(pauseText, Key(LString::PAUSE))                                  \
    X(restartText, Key(LString::RESTART))                              \
    X(resumeText, Key(LString::RESUME))                                \
    X(outOfFuelText, Key(LString::FAIL_1))                             \
    X(outOfTurboText, Key(LString::FAIL_2))                            \
    X(tooSlowText, Key(LString::FAIL_3))                               \
    X(progressNotSavedText, Key(LString::NOTSAVED))                    \
    HW_TEXTS_OF_CONTROLS(X)
// The controls page's.
#define HW_TEXTS_OF_CONTROLS(X)                                    \
    X(controlsText, Key(LString::CONTROLS))                        \
    X(controlGasText, Key(LString::CONTROL_GAS))                   \
    X(controlTiltBackText, Key(LString::CONTROL_TILTBACK))         \
    X(controlTiltForwardText, Key(LString::CONTROL_TILTFORWARD))   \
    X(controlTurboText, Key(LString::CONTROL_TURBO))               \
    X(controlPauseText, Key(LString::CONTROL_PAUSE))               \
    X(controlsKeysText, Key(LString::CONTROLS_KEYS))               \
    X(controlsPadText, Key(LString::CONTROLS_PAD))                 \
    X(controlsPressKeyText, Key(LString::CONTROLS_PRESSKEY))       \
    X(controlsPressButtonText, Key(LString::CONTROLS_PRESSBUTTON)) \
    X(controlsTakenText, Key(LString::CONTROLS_TAKEN))             \
    X(controlsNotBindableText, Key(LString::CONTROLS_NOTBINDABLE)) \
    X(controlsDefaultsText, Key(LString::CONTROLS_DEFAULTS))       \
    X(controlsNotSavedText, Key(LString::CONTROLS_NOTSAVED))
// clang-format on

// Chooses and stores the language and holds the upper-cased texts that the scenes' text
// controllers copy into their labels. Class-wide only.
class TextManager {
public:
    static int languageIdx;
    // Language names by index; the index is also the position of the code in
    // LocalizationManager::languages.
    static inline const std::array<std::string, 7> languages{"English", "German",     "Spanish", "French",
                                                             "Italian", "Portuguese", "Chinese"};
    static std::array<std::string, 8> upgradeNameTexts;
    static std::array<std::string, 8> upgradeInfoTexts;
    // Rich-text suffix that shows the coin picture after an amount.
    static std::string coinSpriteSuffix;

#define HW_DECLARE_TEXT(field, source) static std::string field;
    HW_TEXTS_BEFORE_UPGRADES(HW_DECLARE_TEXT)
    HW_TEXTS_AFTER_UPGRADES(HW_DECLARE_TEXT)
#undef HW_DECLARE_TEXT

    // Start-up: the stored language, else the device's; then the texts.
    static void InitLanguage();
    // Switches to the language with that index (0 to 6) and reloads the texts.
    static void ChangeLanguage(int languageId);
    // Stores languageIdx under "languageIdx".
    static void SaveLanguageIdx();
    // Index of a language name; every name outside the first six, "Chinese" included, is 6.
    static int GetLanguageIndex(std::string_view language);

private:
    static std::string GetText(std::string_view id);
    static void LoadTexts();
};
