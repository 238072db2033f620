#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Sprite.h"
#include "platform/ui/UiEnums.h"

namespace hw {

// One thing drawn of a text: a letter of a font face, or an inline sprite.
struct TextGlyph {
    char32_t codepoint = 0;
    std::int8_t face = -1;     // a UiFonts face; -1 for a sprite
    std::int16_t sprite = -1;  // the sprite's index in the label's list
    int character = 0;         // its place among the text's characters, for the typewriter
    Vec2 pen;                  // its origin on the baseline, from the box's top left, Y down
    float size = 0;            // the font size it is set at (a sprite's height)
    float width = 0;           // a sprite's width
    Color color{1, 1, 1, 1};   // a colour tag's colour, when ownColor
    bool ownColor = false;
};

struct TextLine {
    int firstGlyph = 0, endGlyph = 0;
    float width = 0;
    float baseline = 0;  // from the box's top
};

// How a text is set; a label's designer fields.
struct TextStyle {
    float fontSize = 36;
    TextAlign alignment = TextAlign::TopLeft;
    bool bold = false;
    bool richText = true;
    bool wrap = true;
    bool shrinkToFit = false;
    float minFontSize = 12;
    float lineSpacing = 1;
    bool operator==(const TextStyle&) const = default;
};

struct TextSettings : TextStyle {
    const std::vector<SpriteRef>* sprites = nullptr;
};

struct TextLayout {
    std::vector<TextGlyph> glyphs;
    std::vector<TextLine> lines;
    float scale = 1;       // the share of the font sizes the text was set at
    Vec2 extent;           // the widest line and the height of all lines
    int characterCount = 0;
    bool fits = true;      // inside the box
    bool brokeWords = false;
};

// Sets rich text in a box of canvas units: tags <color=#rrggbb[aa]> or <color=red>, <size=40>
// or <size=150%> (each closed by </color>, </size>), <sprite=N> and <br>; a tag it does not
// know, or a sprite it does not have, stays as text. It wraps at spaces and between Chinese
// characters (never a closing mark to a line's start, nor a sprite away from its number), and
// when a word is wider than the box, inside it. Shrinking to fit sets the whole text smaller
// until it fits: down to minFontSize whole words only, then breaking words, then smaller.
// Works without a window; allocates only while its vectors grow.
void LayOutText(std::string_view text, Vec2 box, const TextSettings& settings, TextLayout& out);

}  // namespace hw
