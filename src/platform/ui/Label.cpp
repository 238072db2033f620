/*
 * Keeps a label's text layout cached and hands out the matching glyph data. Both the layout pass,
 * through Prepare, and direct queries, through textLayout, end in LayOut, which sets the text
 * again only when its remembered inputs differ. The two routes therefore share one result and one
 * counter.
 */
#include "platform/ui/Label.h"

#include "platform/core/FieldTraits.h"
#include "platform/ui/UiEnumTraits.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace hw {

void Label::Reflect(Fields<Label>& f) {
    f.Inherit<Graphic>();
    f("text", &Label::text)("fontSize", &TextStyle::fontSize)("alignment", &TextStyle::alignment)(
        "bold", &TextStyle::bold)("richText", &TextStyle::richText)("wrap", &TextStyle::wrap)(
        "shrinkToFit", &TextStyle::shrinkToFit)("minFontSize", &TextStyle::minFontSize)(
        "lineSpacing", &TextStyle::lineSpacing)("maxVisibleCharacters", &Label::maxVisibleCharacters)(
        "sprites", &Label::sprites);
}

const std::vector<SpriteRef>* Label::SpriteList(const Canvas* canvas) const {
    // Never null: without a canvas the label's own list is returned even when empty.
    if (!sprites.empty() || !canvas) return &sprites;
    return &canvas->sprites;
}

int Label::visibleCharacters() const {
    int all = layout_.characterCount;
    // Counts against the last layout without refreshing it; any negative limit means all.
    return maxVisibleCharacters < 0 ? all : std::min(maxVisibleCharacters, all);
}

const TextLayout& Label::textLayout() {
    UiFrame f;
    Canvas* canvas = nullptr;
    ResolveUiFrame(gameObject(), f, &canvas);
    LayOut(f.rect.size, canvas);
    return layout_;
}

void Label::Prepare(Vec2 rectSize, const Canvas& canvas) { LayOut(rectSize, &canvas); }

void Label::LayOut(Vec2 box, const Canvas* canvas) {
    const TextStyle& style = *this;
    TextSettings s{style, SpriteList(canvas)};
    // Compared each frame: game code writes the public fields directly.
    bool same = laidOut_ && box == laidOutBox_ && text == laidOutText_ && style == laidOutStyle_ &&
                s.sprites == laidOutSprites_ && s.sprites->size() == laidOutSpriteCount_;
    if (same) return;
    LayOutText(text, box, s, layout_);
    ++layoutCount_;
    laidOutText_ = text;
    laidOutStyle_ = style;
    laidOutBox_ = box;
    // The list is remembered by address and length only, so swapping a sprite within it does not
    // cause a new layout.
    laidOutSprites_ = s.sprites;
    laidOutSpriteCount_ = s.sprites->size();
    laidOut_ = true;
}

}  // namespace hw
