#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <SDL_render.h>

#include "platform/ui/UiTypes.h"

typedef struct _TTF_Font TTF_Font;

namespace hw {

class DrawList;
class World;
class Image;
struct UiShape;
class Label;
class SpriteDraw;
class UiLine;
struct UiLineQuad;
struct UiDrawItem;
struct UiFocusRing;

// Draws the UI over the world in window pixels, in the layout's order. Letters come from glyph
// atlases: each letter of a face at a pixel size is rasterised once by SDL2_ttf into a shared
// texture page, so drawing a label that did not change allocates nothing.
class UiDraw {
public:
    UiDraw(SDL_Renderer* renderer, SpriteDraw& sprites);
    ~UiDraw();
    UiDraw(const UiDraw&) = delete;
    UiDraw& operator=(const UiDraw&) = delete;

    // Lays out every canvas and draws it at once; returns how many graphics it drew.
    int Draw(const World& world);
    // Adds the items from `from` on, as the last layout placed them, to the frame's list.
    // From item `from` on, with the focus ring where it stands among them.
    int Draw(const std::vector<UiDrawItem>& items, const UiFocusRing& ring, std::size_t from, int screenWidth,
             int screenHeight, DrawList& list);

    // How many letters the atlases hold (they only grow).
    int glyphCount() const { return int(glyphs_.size()); }

private:
    struct Glyph {
        int page = -1;
        SDL_Rect source{};
        int left = 0, top = 0;  // the bitmap's corner from the pen on the baseline, in pixels
    };
    struct Page {
        SDL_Texture* texture = nullptr;
        int x = 0, shelfTop = 0, shelfHeight = 0;
    };

    void DrawImage(const UiDrawItem& item, const Image& image);
    void DrawLabel(const UiDrawItem& item, const Label& label);
    void DrawLine(const UiDrawItem& item, const UiLine& line);
    void DrawFocusRing(const UiFocusRing& ring);
    // A large textured quad drawn as a grid of smaller ones; false when it is small enough.
    bool QuadInPieces(const UiDrawItem& item, const UiShape& shape, SDL_Color color);
    void Quad(const Vec2 corners[4], const SDL_FPoint uv[4], SDL_Color color);
    void Use(SDL_Texture* texture, const UiClip& clip);
    void Flush();
    const Glyph* GlyphOf(int face, int pixels, char32_t codepoint);
    TTF_Font* Font(int face, int pixels);

    SDL_Renderer* renderer_;
    SpriteDraw& sprites_;
    DrawList* list_ = nullptr;             // the list being made
    std::unique_ptr<DrawList> immediate_;  // Draw(world)'s, kept so drawing allocates nothing
    std::unordered_map<std::uint64_t, Glyph> glyphs_;
    std::unordered_map<std::uint32_t, TTF_Font*> fonts_;
    std::vector<Page> pages_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<UiLineQuad> lineQuads_;
    SDL_Texture* batchTexture_ = nullptr;
    UiClip clip_;
    bool ttf_ = false;
};

}  // namespace hw
