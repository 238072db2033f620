#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextLayout.h"

namespace hw {

// Rich text in its rectangle (see LayOutText for the tags): aligned, wrapped at the
// rectangle's width, and with shrinkToFit set smaller until it fits. "<sprite=N>" shows the
// label's Nth sprite, or the canvas's when the label has none. maxVisibleCharacters shows only
// the first characters (spaces and sprites count; -1 shows all) without moving the others, as
// a typewriter does. The text is set again only when it, a setting or the rectangle changes.
class Label : public Graphic, public TextStyle {
public:
    Label() { raycastTarget = false; }
    std::string text;
    int maxVisibleCharacters = -1;
    std::vector<SpriteRef> sprites;

    void SetText(std::string_view t) { text = t; }
    // The text as set in the rectangle as it is now.
    const TextLayout& textLayout();
    // As the last layout pass set it, for drawing.
    const TextLayout& laidOut() const { return layout_; }
    // The size it is drawn at once shrunk (fontSize when it fits as it is).
    float resolvedFontSize() { return fontSize * textLayout().scale; }
    int characterCount() { return textLayout().characterCount; }
    int lineCount() { return int(textLayout().lines.size()); }
    // The characters drawn now.
    int visibleCharacters() const;
    // How many times the text has been set: only a change of the text, a setting or the
    // rectangle sets it again (colour, alpha and the typewriter do not).
    int layoutCount() const { return layoutCount_; }
    // The sprites "<sprite=N>" reads: its own, or its canvas's.
    const std::vector<SpriteRef>* SpriteList(const Canvas* canvas) const;

    void Prepare(Vec2 rectSize, const Canvas& canvas) override;

    static void Reflect(Fields<Label>& f);

private:
    void LayOut(Vec2 box, const Canvas* canvas);
    TextLayout layout_;
    // What the layout was made from.
    std::string laidOutText_;
    TextStyle laidOutStyle_;
    Vec2 laidOutBox_{-1, -1};
    const void* laidOutSprites_ = nullptr;
    size_t laidOutSpriteCount_ = 0;
    bool laidOut_ = false;
    int layoutCount_ = 0;
};

}  // namespace hw
