#include "localization/TextManager.h"

#include <utility>

#include "localization/LString.h"
#include "localization/LocalizationManager.h"
#include "platform/core/ClassState.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/util/Log.h"
#include "platform/util/TextCase.h"

namespace {
constexpr std::string_view kLanguageIdxKey = "languageIdx";

bool IsLanguageIndex(int index) { return index >= 0 && index < static_cast<int>(TextManager::languages.size()); }

// The game's code "cn" is not a language code; ICU knows Chinese as "zh".
std::string_view CaseLocale(std::string_view code) { return code == "cn" ? std::string_view("zh") : code; }

// The single texts in the order LoadTexts fills them, with the two upgrade tables after garageText.
using TextField = std::pair<const char*, std::string*>;
const std::array<TextField, 10>& TextsBeforeUpgrades() {
    static const std::array<TextField, 10> fields{{
        {"playText", &TextManager::playText},
        {"mapText", &TextManager::mapText},
        {"stageText", &TextManager::stageText},
        {"maxText", &TextManager::maxText},
        {"settingsText", &TextManager::settingsText},
        {"quitText", &TextManager::quitText},
        {"quitQuestionText", &TextManager::quitQuestionText},
        {"yesText", &TextManager::yesText},
        {"noText", &TextManager::noText},
        {"garageText", &TextManager::garageText},
    }};
    return fields;
}
const std::array<TextField, 29>& TextsAfterUpgrades() {
    static const std::array<TextField, 29> fields{{
        {"rateUsText", &TextManager::rateUsText},
        {"likeItText", &TextManager::likeItText},
        {"giveUs5Text", &TextManager::giveUs5Text},
        {"introText", &TextManager::introText},
        {"outroText", &TextManager::outroText},
        {"skipText", &TextManager::skipText},
        {"endGameText", &TextManager::endGameText},
        {"nextinText", &TextManager::nextinText},
        {"dailyBonusNotificationText", &TextManager::dailyBonusNotificationText},
        {"dontMissTheChanceText", &TextManager::dontMissTheChanceText},
        {"dailyBonusText", &TextManager::dailyBonusText},
        {"walletOfCoinText", &TextManager::walletOfCoinText},
        {"shopText", &TextManager::shopText},
        {"collectText", &TextManager::collectText},
        {"turboWindow1Text", &TextManager::turboWindow1Text},
        {"turboWindow2Text", &TextManager::turboWindow2Text},
        {"turboWindow3Text", &TextManager::turboWindow3Text},
        {"stageCompletedText", &TextManager::stageCompletedText},
        {"distanceText", &TextManager::distanceText},
        {"zombiesHitsText", &TextManager::zombiesHitsText},
        {"averageSpeedText", &TextManager::averageSpeedText},
        {"totalCoinsText", &TextManager::totalCoinsText},
        {"adText", &TextManager::adText},
        {"pauseText", &TextManager::pauseText},
        {"restartText", &TextManager::restartText},
        {"resumeText", &TextManager::resumeText},
        {"outOfFuelText", &TextManager::outOfFuelText},
        {"outOfTurboText", &TextManager::outOfTurboText},
        {"tooSlowText", &TextManager::tooSlowText},
    }};
    return fields;
}
}  // namespace

void TextManager::InitLanguage() {
    hw::PrefsStore::EnsureOpen();
    if (hw::PrefsStore::HasKey(kLanguageIdxKey)) {
        const auto type = hw::PrefsStore::GetType(kLanguageIdxKey);
        if (type == hw::PrefsStore::Type::Int) {
            const int stored = hw::PrefsStore::GetInt(kLanguageIdxKey);
            if (IsLanguageIndex(stored)) {
                languageIdx = stored;
                LocalizationManager::i().init(languages[stored]);
                LoadTexts();
                return;
            }
            // Only the settings window writes the key, with 0 to 6; anything else would index past
            // the language table. The stored value is left as it is.
            hw::Log::Error("the stored language index " + std::to_string(stored) +
                           " is not 0 to 6; using the device language");
        } else {
            hw::Log::Error("the stored language index is not an integer; using the device language");
        }
    }
    const std::string name = LocalizationManager::GetApplicationSystemLanguage();
    LocalizationManager::i().init(name);
    languageIdx = GetLanguageIndex(name);
    LoadTexts();
}

void TextManager::ChangeLanguage(int languageId) {
    if (!IsLanguageIndex(languageId)) {
        hw::Log::Error("no language with index " + std::to_string(languageId) + "; the language stays as it is");
        return;
    }
    LocalizationManager::i().init(languages[languageId]);
    LoadTexts();
}

void TextManager::SaveLanguageIdx() {
    hw::PrefsStore::EnsureOpen();
    hw::PrefsStore::SetInt(kLanguageIdxKey, languageIdx);
}

int TextManager::GetLanguageIndex(std::string_view language) {
    for (int index = 0; index < 6; ++index)
        if (languages[index] == language) return index;
    return 6;
}

std::string TextManager::GetText(std::string_view id) {
    auto& manager = LocalizationManager::i();
    return hw::ToUpper(manager.GetText(id), CaseLocale(manager._currentLanguage));
}

void TextManager::LoadTexts() {
    playText = GetText(LString::PLAY);
    mapText = GetText(LString::MAP);
    stageText = GetText(LString::STAGE);
    maxText = "最高级";
    settingsText = GetText(LString::SETTINGS);
    quitText = GetText(LString::QUIT);
    quitQuestionText = GetText(LString::AREYOUSURE);
    yesText = "YES";
    noText = "NO";
    garageText = GetText(LString::GARAGE);
    for (std::size_t k = 0; k < upgradeNameTexts.size(); ++k) {
        upgradeNameTexts[k] = GetText("UPG_" + std::to_string(k));
        upgradeInfoTexts[k] = GetText("UPG_" + std::to_string(k) + "_DESC");
    }
    rateUsText = GetText(LString::RATEUS);
    likeItText = GetText(LString::LIKEIT);
    giveUs5Text = GetText(LString::GIVEUS5);
    introText = GetText(LString::INTRO);
    outroText = GetText(LString::OUTRO);
    skipText = GetText(LString::SKIP);
    endGameText = GetText(LString::ENDGAME);
    nextinText = GetText(LString::NEXTIN);
    dailyBonusNotificationText = GetText(LString::DAILYBONUSNOTIFICATION);
    dontMissTheChanceText = GetText(LString::DONTMISSTHECHANCE);
    dailyBonusText = GetText(LString::DAILYBONUS);
    walletOfCoinText = GetText(LString::WALLETOFCOIN);
    shopText = GetText(LString::SHOP);
    collectText = GetText(LString::COLLECT);
    turboWindow1Text = GetText(LString::TURBO_INSTR_1);
    turboWindow2Text = GetText(LString::TURBO_INSTR_2);
    turboWindow3Text = GetText(LString::TURBO_INSTR_3);
    stageCompletedText = GetText(LString::STAGE_COMPLETED);
    distanceText = GetText(LString::RESULT_1);
    zombiesHitsText = GetText(LString::RESULT_2);
    averageSpeedText = GetText(LString::RESULT_3);
    totalCoinsText = GetText(LString::RESULT_4);
    adText = GetText(LString::VIEWADTORECEIVEREWARD);
    pauseText = GetText(LString::PAUSE);
    restartText = GetText(LString::RESTART);
    resumeText = GetText(LString::RESUME);
    outOfFuelText = GetText(LString::FAIL_1);
    outOfTurboText = GetText(LString::FAIL_2);
    tooSlowText = GetText(LString::FAIL_3);
}

nlohmann::ordered_json TextManager::DumpState() {
    nlohmann::ordered_json out;
    for (const auto& [name, field] : TextsBeforeUpgrades()) out[name] = *field;
    out["upgradeNameTexts"] = upgradeNameTexts;
    out["upgradeInfoTexts"] = upgradeInfoTexts;
    for (const auto& [name, field] : TextsAfterUpgrades()) out[name] = *field;
    out["coinSpriteSuffix"] = coinSpriteSuffix;
    out["languageIdx"] = languageIdx;
    return out;
}

void TextManager::ResetState() {
    languageIdx = 0;
    upgradeNameTexts = {};
    upgradeInfoTexts = {};
    coinSpriteSuffix = " <sprite=0>";
    for (const auto& [name, field] : TextsBeforeUpgrades()) field->clear();
    for (const auto& [name, field] : TextsAfterUpgrades()) field->clear();
}

HW_CLASS_STATE(TextManager, TextManager::DumpState, TextManager::ResetState)
