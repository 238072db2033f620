/*
 * Checks that hw::ToUpper follows the casing rules of the language code passed with the text,
 * comparing whole UTF-8 strings.
 */
#include <gtest/gtest.h>

#include "platform/util/TextCase.h"

TEST(TextCase, UpperCasesWithTheRulesOfTheLanguage) {
    struct Case {
        const char* text;
        const char* language;
        const char* expected;
    };
    // The word istanbul stands under both tr and en, so a mapping that ignores the language must
    // fail one of the two rows.
    const Case cases[] = {
        {"Straße", "de", "STRASSE"},
        {"Münzen gesamt", "de", "MÜNZEN GESAMT"},
        {"Étape terminée\u00a0!", "fr", "ÉTAPE TERMINÉE\u00a0!"},
        {"¡Sin gasolina!", "es", "¡SIN GASOLINA!"},
        {"istanbul", "tr", "İSTANBUL"},
        {"istanbul", "en", "ISTANBUL"},
        {"燃油耗尽！", "zh", "燃油耗尽！"},
        {"Play <sprite=0>", "en", "PLAY <SPRITE=0>"},
        {"", "de", ""},
        {"a\xffz", "en", "A\xef\xbf\xbdZ"},  // a broken byte shows as the replacement character
    };
    for (const auto& c : cases) EXPECT_EQ(hw::ToUpper(c.text, c.language), c.expected) << c.text << " / " << c.language;
}
