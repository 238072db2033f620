/*
 * Checks how labels turn text into placed glyphs: choice of font face, wrapping, shrinking, tags,
 * alignment and gradual reveal. Most tests make a label of a given box and font size, change its
 * fields and read the text layout it returns, whose lines point into a list of glyphs and whose
 * glyphs point back to characters of the source. Real captions are read from the game's text file
 * once and shared by the tests. The layout is handed out by reference, so values to be compared
 * across a change are copied first.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "localization/XMLLocalizedStringContainer.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiFonts.h"
#include "platform/util/TextCase.h"
#include "support/UiTest.h"

namespace {

using hw::Vec2;

// The game's own texts, in its seven languages, upper-cased as the labels show them.
class UiLabel : public hwtest::UiTest {
protected:
    // Reads the file on first use and keeps the result for the whole run. If reading fails, the
    // first caller gets a test failure and an empty container, and lookups after that fail one by
    // one in Text.
    static const XMLLocalizedStringContainer& Texts() {
        static const XMLLocalizedStringContainer texts = [] {
            std::ifstream in(HILLWRECK_SOURCE_DIR "/resources/localized_texts/text.xml");
            std::stringstream bytes;
            bytes << in.rdbuf();
            auto read = XMLLocalizedStringContainer::Read(bytes.str());
            // EXPECT rather than ASSERT, because ASSERT returns without a value and this lambda
            // has to return a container.
            EXPECT_TRUE(read.container) << read.error;
            return read.container.value_or(XMLLocalizedStringContainer{});
        }();
        return texts;
    }
    // Finds the node by id, then picks the text by the language's place in two parallel lists. An
    // unknown id or language fails the test and gives an empty string, so the caller carries on.
    static std::string Text(const std::string& id, const std::string& language, bool upper = true) {
        for (const auto& n : Texts().xmlLocalizedStringNodes)
            if (n.id == id) {
                // Must stay in the same order as the codes below: the index found in one list is
                // used in the other.
                const std::string* by[] = {&n.en, &n.de, &n.es, &n.fr, &n.it, &n.pt, &n.cn};
                const char* codes[] = {"en", "de", "es", "fr", "it", "pt", "cn"};
                // The texts call Chinese "cn", while the upper-casing is asked for "zh"; the
                // others go by the same code in both.
                for (int i = 0; i < 7; ++i)
                    if (language == codes[i]) return upper ? hw::ToUpper(*by[i], i == 6 ? "zh" : codes[i]) : *by[i];
            }
        ADD_FAILURE() << "no text " << id << " in " << language;
        return {};
    }
    // Puts the label in the middle of the canvas, with anchors at a single point, so its box is
    // exactly the given size.
    hw::Label* MakeLabel(const std::string& text, Vec2 size, float fontSize) {
        auto* rt = Rect("Label", nullptr, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, size);
        auto* label = rt->gameObject()->AddComponent<hw::Label>();
        label->text = text;
        label->fontSize = fontSize;
        return label;
    }
    // The source character each glyph came from, by its place among the characters.
    static std::u32string Characters(const std::string& utf8) {
        // Decodes UTF-8, which must be valid, since continuation bytes are not checked. The lead
        // byte gives the length n and keeps its low bits: for ß, bytes C3 9F, n is 2, the mask is
        // 0x1F, and 3 shifted by 6 with 0x1F added gives 0xDF.
        std::u32string out;
        for (size_t i = 0; i < utf8.size();) {
            unsigned char b = static_cast<unsigned char>(utf8[i]);
            int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
            char32_t cp = n == 1 ? b : b & (0xFF >> (n + 1));
            for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + size_t(k)]) & 0x3F);
            out.push_back(cp);
            i += size_t(n);
        }
        return out;
    }
};

TEST_F(UiLabel, TheLatinAndTheChineseFacesAreFound) {
    auto& fonts = hw::UiFonts::Get();
    // Fatal if missing, because the checks below use the faces.
    ASSERT_NE(fonts.face(hw::UiFonts::kLatin), nullptr);
    ASSERT_NE(fonts.face(hw::UiFonts::kCjk), nullptr);
    EXPECT_TRUE(fonts.face(hw::UiFonts::kCjk)->Has(U'僵'));
    // The flag asks for bold: the same call with it set gives the bold Latin face for the 7.
    EXPECT_EQ(fonts.FaceFor(U'ß', false), hw::UiFonts::kLatin);
    EXPECT_EQ(fonts.FaceFor(U'尸', false), hw::UiFonts::kCjk);
    EXPECT_EQ(fonts.FaceFor(U'7', true), hw::UiFonts::kLatinBold);
}

// The long intro wraps inside its box: at spaces in German, between characters in Chinese,
// never with a closing mark at a line's start.
TEST_F(UiLabel, LongTextsWrapInsideTheirWidth) {
    for (const char* lang : {"de", "cn"}) {
        SCOPED_TRACE(lang);
        std::string intro = Text("INTRO", lang, false);
        auto* label = MakeLabel(intro, {700, 900}, 40);
        const hw::TextLayout& t = label->textLayout();
        std::u32string chars = Characters(intro);
        // The intro holds no tags, so the label must count each source character. The checks below
        // use a glyph's character number as an index into this string, so a mismatch has to stop
        // the test here.
        ASSERT_EQ(t.characterCount, int(chars.size()));
        EXPECT_GT(t.lines.size(), 3u);
        EXPECT_TRUE(t.fits);
        EXPECT_FALSE(t.brokeWords);
        for (size_t i = 0; i < t.lines.size(); ++i) {
            const hw::TextLine& line = t.lines[i];
            EXPECT_LE(line.width, 700.001f);
            // An empty line would have no first glyph to look at.
            ASSERT_LT(line.firstGlyph, line.endGlyph);
            const hw::TextGlyph& first = t.glyphs[size_t(line.firstGlyph)];
            EXPECT_NEAR(first.pen.x, 0, 1.5f) << "left aligned";
            EXPECT_EQ(chars[size_t(first.character)], first.codepoint);
            if (i == 0) continue;
            EXPECT_GT(line.baseline, t.lines[i - 1].baseline);
            // The source character just before the line, even if it has no glyph of its own, as
            // with a space.
            char32_t before = chars[size_t(first.character) - 1];
            if (std::string(lang) == "de") {
                EXPECT_EQ(before, U' ') << "a German line starts after a space";
            }
            EXPECT_EQ(std::u32string(U"，。！、").find(first.codepoint), std::u32string::npos);
        }
        // Wider, the same text takes fewer lines.
        size_t narrow = t.lines.size();
        label->rectTransform()->sizeDelta = {1400, 900};
        EXPECT_LT(label->textLayout().lines.size(), narrow);
    }
}

// Captions of buttons and windows in every language, in boxes of the sizes the HUD and the
// menus give them: shrunk until they fit, whole words kept where the size allows.
TEST_F(UiLabel, ShrinkToFitKeepsEveryLanguageInsideItsBox) {
    struct Box {
        const char* id;
        Vec2 size;
        float fontSize;
    } boxes[] = {
        {"PLAY", {300, 90}, 60},          {"SETTINGS", {260, 70}, 48},      {"INSTRUCTIONS", {260, 70}, 48},
        {"RESTART", {240, 70}, 48},       {"DAILYBONUS", {280, 80}, 52},    {"VIEWADTORECEIVEREWARD", {420, 110}, 40},
        {"STAGE_COMPLETED", {500, 90}, 70}, {"INTRO", {900, 300}, 40},
    };
    for (const Box& b : boxes)
        for (const char* lang : {"en", "de", "es", "fr", "it", "pt", "cn"}) {
            SCOPED_TRACE(std::string(b.id) + " " + lang);
            // Text is taken upper-cased, as it is shown; in many languages that makes it wider.
            auto* label = MakeLabel(Text(b.id, lang), b.size, b.fontSize);
            label->shrinkToFit = true;
            label->alignment = hw::TextAlign::Center;
            const hw::TextLayout& t = label->textLayout();
            EXPECT_TRUE(t.fits);
            EXPECT_LE(t.extent.x, b.size.x + 0.01f);
            EXPECT_LE(t.extent.y, b.size.y + 0.01f);
            EXPECT_LE(label->resolvedFontSize(), b.fontSize);
            for (const hw::TextLine& line : t.lines) EXPECT_LE(line.width, b.size.x + 0.01f);
            float resolved = label->resolvedFontSize();
            // Words may be broken only when the size has gone below the label's minimum.
            if (resolved >= label->minFontSize) {
                EXPECT_FALSE(t.brokeWords);
            }
            // And no smaller than it must be: a little larger, it would spill or break a word.
            if (resolved < b.fontSize && !t.brokeWords) {
                // Tries a size 3 percent larger without shrinking, such as 30.9 for 30, and
                // expects it to spill or break a word. Labels left at their full size, or with
                // words already broken, have nothing to prove here.
                label->shrinkToFit = false;
                label->fontSize = resolved * 1.03f;
                EXPECT_TRUE(!label->textLayout().fits || label->textLayout().brokeWords) << resolved;
            }
            // Eight captions in seven languages make 56 labels, so each is removed before the next
            // is made.
            hw::DestroyImmediate(label->gameObject());
        }
    // A short word is left at its size; a long German one is made smaller, not broken.
    auto* map = MakeLabel(Text("MAP", "en"), {300, 90}, 60);
    map->shrinkToFit = true;
    EXPECT_FLOAT_EQ(map->resolvedFontSize(), 60);
    auto* settings = MakeLabel(Text("SETTINGS", "de"), {260, 70}, 48);
    settings->shrinkToFit = true;
    EXPECT_LT(settings->resolvedFontSize(), 48);
    // A single line with no broken word: the German caption was made to fit by size alone.
    EXPECT_EQ(settings->lineCount(), 1);
    EXPECT_FALSE(settings->textLayout().brokeWords);
    settings->shrinkToFit = false;
    EXPECT_FALSE(settings->textLayout().fits) << "without shrinking it spills";
}

TEST_F(UiLabel, TagsColourSizeAndPlaceACoinSprite) {
    std::string error;
    hw::SpriteRef coin = hw::LoadSprite("sprites/crates/crate_0.svg", 100, error);
    ASSERT_TRUE(coin) << error;
    // Five glyphs but six characters: the space counts as a character and has no glyph, so the x
    // is glyph 3 and character 4, and the coin is glyph 4 and character 5.
    auto* label = MakeLabel("<color=#ffcc00>+12</color> <size=72>x</size><sprite=0>", {600, 200}, 40);
    label->sprites = {coin};
    const hw::TextLayout& t = label->textLayout();
    ASSERT_EQ(t.glyphs.size(), 5u);
    EXPECT_EQ(t.characterCount, 6) << "+, 1, 2, the space, x and the coin";
    EXPECT_TRUE(t.glyphs[0].ownColor);
    // Hex cc is 204, and 204 / 255 = 0.8.
    EXPECT_NEAR(t.glyphs[0].color.g, 0.8f, 1e-3);
    EXPECT_FALSE(t.glyphs[3].ownColor);
    EXPECT_FLOAT_EQ(t.glyphs[3].size, 72);
    const hw::TextGlyph& sprite = t.glyphs[4];
    EXPECT_EQ(sprite.sprite, 0);
    EXPECT_EQ(sprite.character, 5);
    EXPECT_FLOAT_EQ(sprite.size, 40) << "back at the label's size after </size>";
    EXPECT_GT(sprite.pen.x, t.glyphs[3].pen.x + 20);
    // A sprite is as tall as the font size, 40, and its width follows from the picture's
    // proportions.
    EXPECT_NEAR(sprite.width, 40 * coin->widthPixels / coin->heightPixels, 1e-3);

    // Without a list of its own the label takes the canvas's; with none, the tag stays text.
    label->sprites.clear();
    // The tag's last character, >, is now an ordinary glyph at the end of the text.
    EXPECT_EQ(label->textLayout().glyphs.back().codepoint, U'>');
    canvas().sprites = {coin};
    EXPECT_EQ(label->textLayout().glyphs.back().sprite, 0);
    label->text = "<b>1</b> <color=nope>2";
    // All 22 characters of the string are counted, the tags' own included: 3 + 1 + 4 + 1 + 12 + 1.
    EXPECT_EQ(label->textLayout().characterCount, 22) << "tags it does not know are shown as they are";
    label->richText = false;
    label->text = "<sprite=0>";
    EXPECT_EQ(label->textLayout().characterCount, 10);

    // A coin never goes to a line of its own, away from its amount.
    label->richText = true;
    label->text = "1 234 567 <sprite=0>";
    // Too narrow for the whole amount, so the text has to wrap somewhere; the last line must then
    // hold the coin and at least one more glyph.
    label->rectTransform()->sizeDelta = {150, 400};
    const hw::TextLayout& w = label->textLayout();
    ASSERT_GT(w.lines.size(), 1u);
    const hw::TextLine& last = w.lines.back();
    EXPECT_GT(last.endGlyph - last.firstGlyph, 1);
}

// The typewriter shows the first characters where the whole text puts them.
TEST_F(UiLabel, TheVisibleCharacterLimitRevealsTheTextWithoutMovingIt) {
    std::string go = Text("STAGE_COMPLETED", "de");
    auto* label = MakeLabel(go, {800, 100}, 50);
    label->alignment = hw::TextAlign::Center;
    // A copy, not a reference, so the first layout is still there to compare with after the limit
    // changes.
    std::vector<hw::TextGlyph> all = label->textLayout().glyphs;
    EXPECT_EQ(label->visibleCharacters(), label->characterCount());
    // Nothing, one character, part of the text, and a limit beyond its end, which shows the whole
    // text. The glyph list keeps its full length each time; the limit changes only how many count
    // as visible.
    for (int limit : {0, 1, 7, 100}) {
        label->maxVisibleCharacters = limit;
        engine().RunFrame();
        EXPECT_EQ(label->visibleCharacters(), std::min(limit, label->characterCount()));
        ASSERT_EQ(label->textLayout().glyphs.size(), all.size());
        for (size_t i = 0; i < all.size(); ++i) EXPECT_EQ(label->textLayout().glyphs[i].pen, all[i].pen);
    }
}

TEST_F(UiLabel, TheTextIsSetAgainOnlyWhenItOrItsBoxChanges) {
    auto* label = MakeLabel("1 250", {400, 100}, 50);
    engine().RunFrames(3);
    const int once = label->layoutCount();
    EXPECT_GE(once, 1);
    // Colour and the visible limit do not affect where glyphs go, so the layout count must not
    // move.
    label->color = {1, 0, 0, 0.5f};
    label->maxVisibleCharacters = 2;
    engine().RunFrames(3);
    EXPECT_EQ(label->layoutCount(), once);
    // The changes pile up on one label, so each is measured against the count taken just before
    // it.
    struct Change {
        const char* what;
        std::function<void()> apply;
    } changes[] = {
        {"text", [&] { label->SetText("1 251"); }},
        {"size", [&] { label->fontSize = 48; }},
        {"alignment", [&] { label->alignment = hw::TextAlign::Right; }},
        {"rectangle", [&] { label->rectTransform()->SetSizeDelta({300, 100}); }},
        {"canvas width of a stretched label", [&] {
             // Anchored to both sides, the label's width follows the canvas. At 1600 x 720 a
             // canvas 1080 high is 2400 wide, and the size delta of 300 makes the label 2700.
             label->rectTransform()->anchorMin = {0, 0.5f};
             label->rectTransform()->anchorMax = {1, 0.5f};
             engine().RunFrame();
             engine().SetScreenSize(1600, 720);
         }},
    };
    for (const Change& c : changes) {
        const int before = label->layoutCount();
        c.apply();
        engine().RunFrame();
        const int after = label->layoutCount();
        EXPECT_GT(after, before) << c.what;
        // Two more frames without a change must leave the count alone.
        engine().RunFrames(2);
        EXPECT_EQ(label->layoutCount(), after) << c.what << ": set once, not every frame";
    }
}

TEST_F(UiLabel, AlignmentPlacesTheLinesInTheBox) {
    auto* label = MakeLabel("AB\nCDEF", {600, 300}, 40);
    // Taken with the alignment a new label has. The TopLeft case expects no shift from it, so that
    // starting alignment has to be a top one.
    const float topBaseline = label->textLayout().lines[0].baseline;
    struct Case {
        hw::TextAlign align;
        float across, down;  // shares of the room the line and the text leave
    } cases[] = {{hw::TextAlign::TopLeft, 0, 0},   {hw::TextAlign::Center, 0.5f, 0.5f},
                 {hw::TextAlign::BottomRight, 1, 1}, {hw::TextAlign::Top, 0.5f, 0},
                 {hw::TextAlign::Left, 0, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.align));
        label->alignment = c.align;
        const hw::TextLayout& t = label->textLayout();
        ASSERT_EQ(t.lines.size(), 2u);
        EXPECT_LT(t.lines[0].width, t.lines[1].width);
        for (const hw::TextLine& line : t.lines)
            EXPECT_NEAR(t.glyphs[size_t(line.firstGlyph)].pen.x, (600 - line.width) * c.across, 1.5f);
        EXPECT_NEAR(t.lines[0].baseline - topBaseline, (300 - t.extent.y) * c.down, 0.01f);
    }
}

}  // namespace
