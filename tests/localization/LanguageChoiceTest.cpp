/*
 * Checks how the game picks, stores and applies its text language, from locale variables or a
 * stored preference through to the static text fields of TextManager. InitLanguage is the start-up
 * path: a stored index from 0 to 6 wins, and otherwise the device language name is turned into an
 * index. ChangeLanguage is the path for a new choice, and LocalizationManager holds the text
 * tables that both end up reading. Language, texts and the open preference store are class-wide
 * state, so the tests need the clean start the fixture gives them and must set locale, preferences
 * and resource file before the first call that loads texts.
 */
#include <string>

#include <gtest/gtest.h>

#include "localization/LString.h"
#include "localization/LocalizationManager.h"
#include "localization/TextManager.h"
#include "platform/core/ClassState.h"
#include "platform/host/DeviceLanguage.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/util/Paths.h"
#include "platform/util/TextCase.h"
#include "state/PrefKeys.h"
#include "support/LocalizationTest.h"

using loctest::LocalizationTest;

namespace {
// A restart of the game: the class-wide language state is gone, the preference file stays.
void Restart() {
    // The store is closed, not cleared, so an index saved before this call must still be found by
    // the next InitLanguage.
    hw::PrefsStore::Close();
    hw::ClassState::ResetAll();
}
}  // namespace

// One row of locale variables with the results expected at each step. A null variable is unset,
// while "" is set but empty. For example, LANG "xx_XX.UTF-8" gives the device name "xx", which is
// not recognised and becomes "Unknown", so the index is 6 and the code "cn".
struct LocaleCase {
    const char* name;
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    const char* deviceName;  // what the platform reports
    const char* systemName;  // after recognition
    // Index and code must name the same entry of the language table: 0 en, 1 de, 2 es, 3 fr, 4 it,
    // 5 pt, 6 cn.
    int index;
    const char* code;
};

class FirstStartLanguage : public LocalizationTest, public ::testing::WithParamInterface<LocaleCase> {};

TEST_P(FirstStartLanguage, FollowsTheDeviceLocaleAndStoresNothing) {
    const auto& c = GetParam();
    env_.Set(c.lcAll, c.lcMessages, c.lang);
    EXPECT_EQ(hw::DeviceLanguageName(), c.deviceName);
    EXPECT_EQ(LocalizationManager::GetApplicationSystemLanguage(), c.systemName);

    TextManager::InitLanguage();
    EXPECT_EQ(TextManager::languageIdx, c.index);
    EXPECT_EQ(LocalizationManager::i()._currentLanguage, c.code);
    // A detected language must not be saved. If it were, the next start would find a stored index,
    // which wins over the locale, and the game would stop following the device.
    EXPECT_FALSE(hw::PrefsStore::HasKey(PrefKeys::languageIdx));
    // The tables file Chinese under "cn", but upper-casing is given the language tag "zh", so that
    // one code is swapped for the second argument. The other codes serve for both.
    EXPECT_EQ(TextManager::playText,
              hw::ToUpper(LocalizationManager::i().GetText(c.code, LString::PLAY), std::string(c.code) == "cn" ? "zh" : c.code));
    // An unknown lookup yields an empty text, so the comparison above could pass with "" on both
    // sides. This check rules that out.
    EXPECT_FALSE(TextManager::playText.empty());
}

// The last argument builds the test names from the name field, so these must be unique and hold
// just letters, digits or underscores, or GoogleTest rejects them.
INSTANTIATE_TEST_SUITE_P(
    Locales, FirstStartLanguage,
    ::testing::Values(
        LocaleCase{"German", nullptr, nullptr, "de_DE.UTF-8", "German", "German", 1, "de"},
        LocaleCase{"English", nullptr, nullptr, "en_US.UTF-8", "English", "English", 0, "en"},
        LocaleCase{"BrazilianPortuguese", nullptr, nullptr, "pt_BR.UTF-8", "Portuguese", "Portuguese", 5, "pt"},
        LocaleCase{"ChineseChina", nullptr, nullptr, "zh_CN.UTF-8", "Chinese", "Chinese", 6, "cn"},
        LocaleCase{"FrenchWithModifier", nullptr, nullptr, "fr_FR@euro", "French", "French", 3, "fr"},
        // Outside the seven: Chinese.
        LocaleCase{"Russian", nullptr, nullptr, "ru_RU", "Russian", "Russian", 6, "cn"},
        LocaleCase{"Slovak", nullptr, nullptr, "sk_SK.UTF-8", "Slovak", "Slovak", 6, "cn"},
        // Not one of the system-language names at all: Unknown, and so Chinese.
        LocaleCase{"Klingon", nullptr, nullptr, "tlh", "Klingon", "Unknown", 6, "cn"},
        LocaleCase{"UnnamedCode", nullptr, nullptr, "xx_XX.UTF-8", "xx", "Unknown", 6, "cn"},
        // LC_ALL beats LC_MESSAGES beats LANG; an empty variable counts as unset.
        LocaleCase{"LcAllOverridesLang", "it_IT.UTF-8", nullptr, "de_DE.UTF-8", "Italian", "Italian", 4, "it"},
        LocaleCase{"LcMessagesOverridesLang", nullptr, "es_ES.UTF-8", "de_DE.UTF-8", "Spanish", "Spanish", 2, "es"},
        LocaleCase{"EmptyLcAllIsSkipped", "", nullptr, "de_DE.UTF-8", "German", "German", 1, "de"},
        // The C locale speaks English, as does a process with no locale at all.
        LocaleCase{"CUtf8", nullptr, nullptr, "C.UTF-8", "English", "English", 0, "en"},
        LocaleCase{"Posix", "POSIX", nullptr, nullptr, "English", "English", 0, "en"},
        LocaleCase{"NoLocale", nullptr, nullptr, nullptr, "English", "English", 0, "en"}),
    [](const auto& info) { return std::string(info.param.name); });

// The device says German, index 1, and the store says 3, so a French result can only come from the
// stored index.
TEST_F(LocalizationTest, StoredIndexWinsOverTheDeviceLanguage) {
    env_.Set(nullptr, nullptr, "de_DE.UTF-8");
    StoreLanguageIdx(3);
    TextManager::InitLanguage();
    EXPECT_EQ(TextManager::languageIdx, 3);
    EXPECT_EQ(LocalizationManager::i()._currentLanguage, "fr");
    EXPECT_EQ(TextManager::settingsText, "PARAMÈTRES");
}

TEST_F(LocalizationTest, ChosenLanguageSurvivesARestartOnAnEnglishDevice) {
    env_.Set(nullptr, nullptr, "en_GB.UTF-8");
    TextManager::InitLanguage();
    ASSERT_EQ(TextManager::languageIdx, 0);

    // What the settings window does after four steps to the right.
    TextManager::languageIdx = 4;
    // SaveLanguageIdx takes no argument and stores what languageIdx holds, so the field has to be
    // set first. Setting the field does not load texts; the ChangeLanguage call after it does
    // that.
    TextManager::SaveLanguageIdx();
    TextManager::ChangeLanguage(TextManager::languageIdx);
    EXPECT_EQ(TextManager::playText, "GIOCA");

    Restart();
    // These two assertions show that the old state is really gone. Without them, an index of 4 and
    // "GIOCA" left over from before the restart would pass the checks below without the preference
    // being read.
    ASSERT_EQ(TextManager::languageIdx, 0);
    ASSERT_TRUE(TextManager::playText.empty());
    TextManager::InitLanguage();
    EXPECT_EQ(TextManager::languageIdx, 4);
    EXPECT_EQ(LocalizationManager::i()._currentLanguage, "it");
    EXPECT_EQ(TextManager::playText, "GIOCA");
    EXPECT_EQ(hw::PrefsStore::GetInt(PrefKeys::languageIdx, -1), 4);
}

// Values outside 0 to 6: the first one past the end, a negative one, and 1 << 30, which is
// 1073741824.
struct BadStoredIndexCase {
    const char* name;
    int value;
};

class BadStoredIndex : public LocalizationTest, public ::testing::WithParamInterface<BadStoredIndexCase> {};

// An index past the language table falls back to the device language and keeps the stored value.
TEST_P(BadStoredIndex, FallsBackToTheDeviceLanguage) {
    // German is index 1, which differs from both the reset value 0 and the Chinese default 6, so
    // the result shows that the device language was used.
    env_.Set(nullptr, nullptr, "de_DE.UTF-8");
    StoreLanguageIdx(GetParam().value);
    TextManager::InitLanguage();
    EXPECT_EQ(TextManager::languageIdx, 1);
    EXPECT_EQ(LocalizationManager::i()._currentLanguage, "de");
    EXPECT_EQ(TextManager::playText, "SPIELEN");
    EXPECT_TRUE(Logged("stored language index " + std::to_string(GetParam().value)));
    // The default 12345 is none of the tested values, so a deleted key would show. A default of -1
    // would hide the loss in the MinusOne case.
    EXPECT_EQ(hw::PrefsStore::GetInt(PrefKeys::languageIdx, 12345), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Values, BadStoredIndex,
                         ::testing::Values(BadStoredIndexCase{"Seven", 7}, BadStoredIndexCase{"MinusOne", -1},
                                           BadStoredIndexCase{"Huge", 1 << 30}),
                         [](const auto& info) { return std::string(info.param.name); });

// The string "4" must not be converted: that would give Italian, while the Spanish device gives 2.
// The string itself has to stay in the store unchanged.
TEST_F(LocalizationTest, StoredIndexOfAnotherTypeFallsBackAndIsKept) {
    env_.Set(nullptr, nullptr, "es_ES.UTF-8");
    hw::PrefsStore::EnsureOpen();
    ASSERT_TRUE(hw::PrefsStore::SetString(PrefKeys::languageIdx, "4"));
    TextManager::InitLanguage();
    EXPECT_EQ(TextManager::languageIdx, 2);
    EXPECT_TRUE(Logged("stored language index is not an integer"));
    EXPECT_EQ(hw::PrefsStore::GetString(PrefKeys::languageIdx), "4");
}

// Matching is exact and case-sensitive, so "english" ends at 6 like an empty name. "Chinese" gets
// the same index as an unknown name, and the result cannot tell the two apart.
TEST_F(LocalizationTest, GetLanguageIndexKnowsSixNamesAndSendsTheRestToChinese) {
    const std::pair<const char*, int> cases[] = {{"English", 0}, {"German", 1},     {"Spanish", 2},
                                                 {"French", 3},  {"Italian", 4},    {"Portuguese", 5},
                                                 {"Chinese", 6}, {"Russian", 6},    {"Unknown", 6},
                                                 {"", 6},        {"english", 6}};
    for (const auto& [name, index] : cases) EXPECT_EQ(TextManager::GetLanguageIndex(name), index) << name;
}

TEST_F(LocalizationTest, UnknownLanguageNameSelectsChinese) {
    LocalizationManager::i().init("Klingon");
    EXPECT_EQ(LocalizationManager::i()._currentLanguage, "cn");
    EXPECT_EQ(LocalizationManager::i().GetText(LString::MAP), "地图");
}

// No lookup loads the tables by itself. Until init runs, the current language is already "cn" but
// the content is empty, so GetText returns an empty text instead of failing.
TEST_F(LocalizationTest, LookupsBeforeTheFirstInitAreEmpty) {
    EXPECT_EQ(LocalizationManager::i()._currentLanguage, "cn");
    EXPECT_TRUE(LocalizationManager::i().localizedContent.empty());
    EXPECT_EQ(LocalizationManager::i().GetText(LString::PLAY), "");
}

TEST_F(LocalizationTest, EveryLanguageGetsEveryKeyAndUnknownLookupsAreEmpty) {
    auto& manager = LocalizationManager::i();
    manager.init("English");
    // Although init is given one language, it fills the tables of all seven, so the loop can look
    // up other codes without calling it again.
    ASSERT_EQ(manager.localizedContent.size(), 7u);
    for (const auto& code : manager.languages) {
        EXPECT_EQ(manager.localizedContent.at(code).size(), LString::keyCount) << code;
        EXPECT_EQ(manager.GetText(code, "NO_SUCH_KEY"), "");
    }
    EXPECT_EQ(manager.GetText("sk", LString::PLAY), "");
    EXPECT_EQ(manager.GetText("chn", LString::PLAY), "");
    // GetText returns the text in the case of the resource. Upper-casing happens when TextManager
    // fills its fields, where the same key ends up as "GETRIEBE".
    EXPECT_EQ(manager.GetText("de", LString::UPG_7), "Getriebe");
}

TEST_F(LocalizationTest, FixedTextsAreTheSameInEveryLanguageAndTheRestChange) {
    TextManager::ChangeLanguage(0);
    // This has to be a copy, because the ChangeLanguage calls below overwrite playText and a
    // reference would change along with it.
    const std::string englishPlay = TextManager::playText;
    for (int index = 0; index < 7; ++index) {
        TextManager::ChangeLanguage(index);
        EXPECT_EQ(TextManager::maxText, "最高级") << index;
        EXPECT_EQ(TextManager::yesText, "YES") << index;
        EXPECT_EQ(TextManager::noText, "NO") << index;
        EXPECT_EQ(TextManager::coinSpriteSuffix, " <sprite=0>") << index;
        // Index 0 is English itself, so comparing it with the saved English text would fail.
        if (index != 0) {
            EXPECT_NE(TextManager::playText, englishPlay) << index;
        }
    }
}

// Every text of the table comes from its own key, upper-cased in the language of the text.
TEST_F(LocalizationTest, LoadTextsFillsEveryFieldFromItsKey) {
    // The language must be chosen before the fields are read, and index 1 has to match the "de"
    // used for both lookup and casing in the helper below.
    TextManager::ChangeLanguage(1);
    auto& manager = LocalizationManager::i();
    const auto upper = [&](std::string_view key) { return hw::ToUpper(manager.GetText("de", key), "de"); };
    // Pairs the address of each field with its key, so a field filled from the wrong key shows up
    // by name in the failure message. A new text field needs its own row here to be covered.
    const std::pair<const std::string*, std::string_view> fields[] = {
        {&TextManager::playText, LString::PLAY},
        {&TextManager::mapText, LString::MAP},
        {&TextManager::stageText, LString::STAGE},
        {&TextManager::settingsText, LString::SETTINGS},
        {&TextManager::quitText, LString::QUIT},
        {&TextManager::quitQuestionText, LString::AREYOUSURE},
        {&TextManager::garageText, LString::GARAGE},
        {&TextManager::rateUsText, LString::RATEUS},
        {&TextManager::likeItText, LString::LIKEIT},
        {&TextManager::giveUs5Text, LString::GIVEUS5},
        {&TextManager::introText, LString::INTRO},
        {&TextManager::outroText, LString::OUTRO},
        {&TextManager::skipText, LString::SKIP},
        {&TextManager::endGameText, LString::ENDGAME},
        {&TextManager::nextinText, LString::NEXTIN},
        {&TextManager::dailyBonusNotificationText, LString::DAILYBONUSNOTIFICATION},
        {&TextManager::dontMissTheChanceText, LString::DONTMISSTHECHANCE},
        {&TextManager::dailyBonusText, LString::DAILYBONUS},
        {&TextManager::walletOfCoinText, LString::WALLETOFCOIN},
        {&TextManager::shopText, LString::SHOP},
        {&TextManager::collectText, LString::COLLECT},
        {&TextManager::turboWindow1Text, LString::TURBO_INSTR_1},
        {&TextManager::turboWindow2Text, LString::TURBO_INSTR_2},
        {&TextManager::turboWindow3Text, LString::TURBO_INSTR_3},
        {&TextManager::stageCompletedText, LString::STAGE_COMPLETED},
        {&TextManager::distanceText, LString::RESULT_1},
        {&TextManager::zombiesHitsText, LString::RESULT_2},
        {&TextManager::averageSpeedText, LString::RESULT_3},
        {&TextManager::totalCoinsText, LString::RESULT_4},
        {&TextManager::adText, LString::VIEWADTORECEIVEREWARD},
        {&TextManager::pauseText, LString::PAUSE},
        {&TextManager::restartText, LString::RESTART},
        {&TextManager::resumeText, LString::RESUME},
        {&TextManager::outOfFuelText, LString::FAIL_1},
        {&TextManager::outOfTurboText, LString::FAIL_2},
        {&TextManager::tooSlowText, LString::FAIL_3},
    };
    for (const auto& [field, key] : fields) {
        // A missing key gives an empty text on both sides of the next comparison, which would then
        // pass.
        EXPECT_FALSE(field->empty()) << key;
        EXPECT_EQ(*field, upper(key)) << key;
    }
    // The upgrade keys are built from the array index: k = 4 reads "UPG_4" for the name and
    // "UPG_4_DESC" for the description.
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(TextManager::upgradeNameTexts[k], upper("UPG_" + std::to_string(k))) << k;
        EXPECT_EQ(TextManager::upgradeInfoTexts[k], upper("UPG_" + std::to_string(k) + "_DESC")) << k;
    }
    // Fixed strings are needed here because the loops use the same lookup and casing on both sides
    // and would agree even on a wrong result. In "GRÖSSERER" the ß has become SS, so upper-casing
    // can lengthen a text.
    EXPECT_EQ(TextManager::upgradeNameTexts[7], "GETRIEBE");
    EXPECT_EQ(TextManager::upgradeInfoTexts[4], "EIN GRÖSSERER TANK BRINGT DICH WEITER.");
    // Loading the texts never touches the stored choice.
    EXPECT_FALSE(hw::PrefsStore::IsOpen() && hw::PrefsStore::HasKey(PrefKeys::languageIdx));
}

TEST_F(LocalizationTest, ChangeLanguageToANonIndexKeepsTheLanguage) {
    // Spanish is neither the reset index 0 nor the default "cn", so falling back to either would
    // be noticed. Unlike InitLanguage with a bad stored index, ChangeLanguage keeps the current
    // language and does not turn to the device.
    TextManager::ChangeLanguage(2);
    const std::string spanish = TextManager::playText;
    TextManager::ChangeLanguage(7);
    TextManager::ChangeLanguage(-1);
    EXPECT_EQ(TextManager::playText, spanish);
    EXPECT_EQ(LocalizationManager::i()._currentLanguage, "es");
    EXPECT_TRUE(Logged("no language with index 7"));
}

TEST_F(LocalizationTest, SmallResourceUpperCasesPerLanguageAndKeepsTheFirstDuplicate) {
    // The fixture must be in place before ChangeLanguage, which is what loads the texts.
    UseTextResourceFixture("small.xml");
    TextManager::ChangeLanguage(1);
    EXPECT_EQ(TextManager::playText, "WEISS & GROSS");
    EXPECT_EQ(TextManager::mapText, "KARTE");
    EXPECT_TRUE(Logged("duplicate key \"PLAY\""));
    EXPECT_TRUE(Logged("localized_texts/text.xml"));

    // A key the resource lacks, and an entry lacking the language, show as empty labels.
    EXPECT_EQ(TextManager::settingsText, "");
    TextManager::ChangeLanguage(3);
    EXPECT_EQ(TextManager::playText, "JOUER À L'ÉTÉ");
    // The German "KARTE" was in this field a moment ago. A missing translation must clear it,
    // neither keeping the old text nor borrowing one from another language.
    EXPECT_EQ(TextManager::mapText, "");
    TextManager::ChangeLanguage(0);
    EXPECT_EQ(TextManager::playText, "PLAY NOW");
    TextManager::ChangeLanguage(6);
    EXPECT_EQ(TextManager::playText, "开始");
}

// The parameter is the file name of a fixture that cannot be used as a text resource.
class BrokenResource : public LocalizationTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(BrokenResource, LogsOneLineNamingTheFileAndLeavesEveryTextEmpty) {
    UseTextResourceFixture(GetParam());
    env_.Set(nullptr, nullptr, "de_DE.UTF-8");
    TextManager::InitLanguage();
    // An assertion that stops the test, since front() on an empty log would be undefined. The
    // count of one also shows that the failure is not repeated for each text or language.
    ASSERT_EQ(hw::Log::Captured().size(), 1u);
    const std::string& line = hw::Log::Captured().front();
    // The expected path is that of text.xml in the temporary resource directory, not the name of
    // the fixture put there.
    EXPECT_NE(line.find((tempDir_ / "resources/localized_texts/text.xml").string()), std::string::npos) << line;
    // The language is still chosen when no texts can be read: the index follows the German device,
    // and the seven language entries exist. The fixed maxText does not depend on the resource.
    EXPECT_EQ(TextManager::languageIdx, 1);
    EXPECT_EQ(TextManager::playText, "");
    EXPECT_EQ(TextManager::upgradeInfoTexts[3], "");
    EXPECT_EQ(TextManager::tooSlowText, "");
    EXPECT_EQ(TextManager::maxText, "最高级");
    EXPECT_EQ(LocalizationManager::i().localizedContent.size(), 7u);
}

// With no name function, GoogleTest numbers these cases 0 to 3 by position, so inserting a file in
// the middle renames the ones after it.
INSTANTIATE_TEST_SUITE_P(Fixtures, BrokenResource,
                         ::testing::Values("malformed.xml", "wrong_root.xml", "no_strings.xml", "missing_id.xml"));

TEST_F(LocalizationTest, MissingResourceFileIsLoggedAndTextsAreEmpty) {
    // Nothing in this test creates that directory, so the text file cannot be found. The log must
    // call it missing, in one line.
    hw::Paths::SetResourceDir(tempDir_ / "no-resources");
    TextManager::ChangeLanguage(0);
    ASSERT_EQ(hw::Log::Captured().size(), 1u);
    EXPECT_NE(hw::Log::Captured().front().find("text.xml: the file is missing"), std::string::npos);
    EXPECT_EQ(TextManager::playText, "");
}

TEST_F(LocalizationTest, DumpAndResetCoverTheLanguageState) {
    // Portugal gives the same index 5 as Brazil does in the locale table above, so the region
    // plays no part for Portuguese.
    env_.Set(nullptr, nullptr, "pt_PT.UTF-8");
    TextManager::InitLanguage();
    auto dump = hw::ClassState::DumpAll();
    EXPECT_EQ(dump["TextManager"]["languageIdx"], 5);
    EXPECT_EQ(dump["TextManager"]["playText"], "JOGAR");
    EXPECT_EQ(dump["TextManager"]["upgradeNameTexts"].size(), 8u);
    EXPECT_EQ(dump["LocalizationManager"]["_currentLanguage"], "pt");

    hw::ClassState::ResetAll();
    // The earlier dump is a snapshot and has to be taken again. This happens before i() is called,
    // so "created" can still be false.
    dump = hw::ClassState::DumpAll();
    EXPECT_EQ(dump["TextManager"]["languageIdx"], 0);
    EXPECT_EQ(dump["TextManager"]["playText"], "");
    // A reset restores starting values and does not simply blank everything: the fixed suffix is
    // back while the loaded texts are empty.
    EXPECT_EQ(dump["TextManager"]["coinSpriteSuffix"], " <sprite=0>");
    EXPECT_EQ(dump["LocalizationManager"]["created"], false);
    EXPECT_EQ(LocalizationManager::i()._currentLanguage, "cn");
}
