/*
 * Picks the game language and fills the static text fields from the tables of LocalizationManager.
 * Start-up and a later switch follow the same order: init loads the tables and sets the current
 * language, then LoadTexts copies the texts out. The fields are copies, so a new language reaches
 * them only when LoadTexts runs again.
 */
#include "localization/TextManager.h"

#include <utility>

#include "localization/LString.h"
#include "localization/LocalizationManager.h"
#include "platform/core/ClassState.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/util/Log.h"
#include "platform/util/TextCase.h"
#include "state/PrefKeys.h"

namespace {
bool IsLanguageIndex(int index) { return index >= 0 && index < static_cast<int>(TextManager::languages.size()); }

// The game's code "cn" is not a language code; ICU knows Chinese as "zh".
std::string_view CaseLocale(std::string_view code) { return code == "cn" ? std::string_view("zh") : code; }

}  // namespace

// Defined in the order of the dump: the texts before the upgrade tables, the tables, the rest.
#define HW_DEFINE_TEXT(field, source) HW_STATE(TextManager, field);
// Only the field half of each pair is used here; LoadTexts expands the same lists again and uses
// the source half.
HW_TEXTS_BEFORE_UPGRADES(HW_DEFINE_TEXT)
HW_STATE(TextManager, upgradeNameTexts);
HW_STATE(TextManager, upgradeInfoTexts);
HW_TEXTS_AFTER_UPGRADES(HW_DEFINE_TEXT)
#undef HW_DEFINE_TEXT
HW_STATE(TextManager, coinSpriteSuffix, " <sprite=0>");
HW_STATE(TextManager, languageIdx, 0);

void TextManager::InitLanguage() {
    hw::PrefsStore::EnsureOpen();
    // A missing, mistyped or out-of-range value falls through to the device language below.
    if (hw::PrefsStore::HasKey(PrefKeys::languageIdx)) {
        const auto type = hw::PrefsStore::GetType(PrefKeys::languageIdx);
        if (type == hw::PrefsStore::Type::Int) {
            const int stored = hw::PrefsStore::GetInt(PrefKeys::languageIdx);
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
    // Name and index agree even for "Unknown": init selects "cn" and GetLanguageIndex returns 6,
    // the position of Chinese.
    languageIdx = GetLanguageIndex(name);
    LoadTexts();
}

void TextManager::ChangeLanguage(int languageId) {
    if (!IsLanguageIndex(languageId)) {
        hw::Log::Error("no language with index " + std::to_string(languageId) + "; the language stays as it is");
        return;
    }
    // languageIdx is not assigned here, so SaveLanguageIdx stores what that field holds, not this
    // argument.
    LocalizationManager::i().init(languages[languageId]);
    LoadTexts();
}

void TextManager::SaveLanguageIdx() {
    hw::PrefsStore::EnsureOpen();
    hw::PrefsStore::SetInt(PrefKeys::languageIdx, languageIdx);
}

int TextManager::GetLanguageIndex(std::string_view language) {
    // Index 6 needs no test because it is also the result for every name not found.
    for (int index = 0; index < 6; ++index)
        if (languages[index] == language) return index;
    return 6;
}

std::string TextManager::GetText(std::string_view id) {
    auto& manager = LocalizationManager::i();
    // Upper-casing depends on the language, so the locale comes from the same current code as the
    // text.
    return hw::ToUpper(manager.GetText(id), CaseLocale(manager._currentLanguage));
}

void TextManager::LoadTexts() {
    // The text lists name Key and Fixed in their sources, so both lambdas must be in scope under
    // these names. Fixed texts skip the lookup and the upper-casing.
    auto Key = [](std::string_view id) { return GetText(id); };
    auto Fixed = [](const char* text) { return std::string(text); };
#define HW_LOAD_TEXT(field, source) field = source;
    HW_TEXTS_BEFORE_UPGRADES(HW_LOAD_TEXT)
    for (std::size_t k = 0; k < upgradeNameTexts.size(); ++k) {
        // The keys are built from the index: k = 3 reads UPG_3 and UPG_3_DESC. The eight slots
        // match UPG_0 to UPG_7.
        upgradeNameTexts[k] = GetText("UPG_" + std::to_string(k));
        upgradeInfoTexts[k] = GetText("UPG_" + std::to_string(k) + "_DESC");
    }
    HW_TEXTS_AFTER_UPGRADES(HW_LOAD_TEXT)
#undef HW_LOAD_TEXT
}
