#pragma once
#include <array>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

// Chooses and stores the language and holds the upper-cased texts that the scenes' text
// controllers copy into their labels. Class-wide only.
class TextManager {
public:
    static inline int languageIdx = 0;
    // Language names by index; the index is also the position of the code in
    // LocalizationManager::languages.
    static inline const std::array<std::string, 7> languages{"English", "German",     "Spanish", "French",
                                                             "Italian", "Portuguese", "Chinese"};
    static inline std::array<std::string, 8> upgradeNameTexts{};
    static inline std::array<std::string, 8> upgradeInfoTexts{};
    // Rich-text suffix that shows the coin picture after an amount.
    static inline std::string coinSpriteSuffix = " <sprite=0>";

    static inline std::string playText;
    static inline std::string mapText;
    static inline std::string stageText;
    static inline std::string maxText;
    static inline std::string settingsText;
    static inline std::string quitText;
    static inline std::string quitQuestionText;
    static inline std::string yesText;
    static inline std::string noText;
    static inline std::string garageText;
    static inline std::string rateUsText;
    static inline std::string likeItText;
    static inline std::string giveUs5Text;
    static inline std::string introText;
    static inline std::string outroText;
    static inline std::string skipText;
    static inline std::string endGameText;
    static inline std::string nextinText;
    static inline std::string dailyBonusNotificationText;
    static inline std::string dontMissTheChanceText;
    static inline std::string dailyBonusText;
    static inline std::string walletOfCoinText;
    static inline std::string shopText;
    static inline std::string collectText;
    static inline std::string turboWindow1Text;
    static inline std::string turboWindow2Text;
    static inline std::string turboWindow3Text;
    static inline std::string stageCompletedText;
    static inline std::string distanceText;
    static inline std::string zombiesHitsText;
    static inline std::string averageSpeedText;
    static inline std::string totalCoinsText;
    static inline std::string adText;
    static inline std::string pauseText;
    static inline std::string restartText;
    static inline std::string resumeText;
    static inline std::string outOfFuelText;
    static inline std::string outOfTurboText;
    static inline std::string tooSlowText;

    // Start-up: the stored language, else the device's; then the texts.
    static void InitLanguage();
    // Switches to the language with that index (0 to 6) and reloads the texts.
    static void ChangeLanguage(int languageId);
    // Stores languageIdx under "languageIdx".
    static void SaveLanguageIdx();
    // Index of a language name; every name outside the first six, "Chinese" included, is 6.
    static int GetLanguageIndex(std::string_view language);

    // languageIdx and every text, keyed by field name.
    static nlohmann::ordered_json DumpState();
    // Back to the values the process starts with.
    static void ResetState();

private:
    static std::string GetText(std::string_view id);
    static void LoadTexts();
};
