/*
 * Draws the laid-out UI items in their order and gathers neighbouring quads with the same texture
 * and clip into one geometry call. A drawing method first calls Use, which sends off the batch so
 * far when texture or clip changes, and then adds its vertices; Draw sends the last batch and
 * undoes the clip. Letters are rendered by SDL2_ttf once for each face, pixel size and code point
 * and packed into shared atlas pages, so a run of text usually needs no change of texture.
 * Pictures come from SpriteDraw, held for the scene of the graphic that shows them.
 */
#include "platform/window/UiDraw.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/DrawList.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFonts.h"
#include "platform/ui/UiLine.h"
#include "platform/ui/UiSystem.h"
#include "platform/util/Log.h"
#include "platform/window/SpriteDraw.h"

namespace hw {
namespace {

// A page holds a few hundred letters; more pages come as they are needed.
constexpr int kPageSize = 512;

// Rounds to the nearest step after clamping: 0.5 becomes 128, where plain truncation would give
// 127.
SDL_Color ToSdl(Color c) {
    auto b = [](float v) { return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

// The sprite's height over its baseline and below it, as shares of the font size (as set).
constexpr float kSpriteBelow = 0.12f;

// The focus ring's colours.
constexpr Color kFocusColor{1.0f, 0.86f, 0.12f, 1};
constexpr Color kFocusEdge{0.08f, 0.06f, 0.02f, 0.85f};

}  // namespace

UiDraw::UiDraw(SDL_Renderer* renderer, SpriteDraw& sprites)
    : renderer_(renderer), sprites_(sprites), immediate_(std::make_unique<DrawList>()) {
    // Room for a full HUD's letters, so that a gauge or a typewriter that draws more next frame
    // does not grow the lists.
    vertices_.reserve(8192);
    // Six indices for every four vertices: 8192 / 4 * 6 = 12288.
    indices_.reserve(12288);
    // Without SDL2_ttf the rest of the UI still draws: Font then holds null for every face, and no
    // letters appear.
    ttf_ = TTF_Init() == 0;
    if (!ttf_) Log::Error(std::string("SDL2_ttf cannot start: ") + TTF_GetError());
}

// Fonts have to be closed before TTF_Quit, which itself only matches an initialisation that
// worked. The pages need the renderer to be alive still.
UiDraw::~UiDraw() {
    for (Page& p : pages_) SDL_DestroyTexture(p.texture);
    for (auto& [key, font] : fonts_) TTF_CloseFont(font);
    if (ttf_) TTF_Quit();
}

// The world gives only the screen size here; the items and the focus ring come from the current
// UiSystem.
int UiDraw::Draw(const World& world) {
    immediate_->Reset();
    const int drawn = Draw(UiSystem::Current().Layout(), UiSystem::Current().focusRing(), 0, world.screenWidth(),
                           world.screenHeight(), *immediate_);
    immediate_->Submit(renderer_);
    return drawn;
}

// Items before `from` are passed over, and the ring's place counts in the same indices, so a ring
// due before one of those is passed over with them. The result counts items handed to a drawing
// method, even if they turn out empty.
int UiDraw::Draw(const std::vector<UiDrawItem>& items, const UiFocusRing& ring, std::size_t from, int w, int h,
                 DrawList& list) {
    list_ = &list;
    int drawn = 0;
    for (std::size_t i = from; i < items.size(); ++i) {
        // Checked before the item itself, so that the ring appears even when the item at its place
        // is not drawn.
        if (ring.shown && ring.drawBefore == i) DrawFocusRing(ring);
        const UiDrawItem& item = items[i];
        if (!item.Drawn(w, h)) continue;
        if (auto* image = dynamic_cast<const Image*>(item.graphic))
            DrawImage(item, *image);
        else if (auto* label = dynamic_cast<const Label*>(item.graphic))
            DrawLabel(item, *label);
        else if (auto* line = dynamic_cast<const UiLine*>(item.graphic))
            DrawLine(item, *line);
        else
            continue;
        ++drawn;
    }
    // A ring due after the last item has no turn in the loop.
    if (ring.shown && ring.drawBefore >= items.size()) DrawFocusRing(ring);
    Flush();
    // The clip is a command in the list and would go on cutting whatever is added to it after the
    // UI.
    if (!clip_.unbounded()) list.Clip(nullptr);
    clip_ = {};
    list_ = nullptr;
    return drawn;
}

void UiDraw::DrawFocusRing(const UiFocusRing& ring) {
    // A bright band with a dark one outside it reads on light and dark controls alike; at least
    // a few pixels each, whatever the window's size.
    const float unit = 1 / std::max(ring.pixelsPerUnit, 1e-3f);
    // Pixel sizes turned back into layout units, as the corners still go through toScreen. At 0.5
    // pixels a unit the gap is held at 2 pixels, or 4 units, and the bright band is 4 pixels, or 8
    // units.
    const float gap = std::max(2.0f, 3 * ring.pixelsPerUnit) * unit;
    const float bright = std::max(3.0f, 8 * ring.pixelsPerUnit) * unit;
    const float dark = std::max(2.0f, 3 * ring.pixelsPerUnit) * unit;
    Use(nullptr, ring.clip);
    // Fills the frame between the rectangle grown by `from` and the one grown by `to`. Its four
    // sides meet along the corner diagonals and do not overlap, as a partly see-through colour
    // would show darker where it was laid twice.
    auto band = [&](float from, float to, Color color) {
        const Vec2 lo = ring.rect.min, hi = ring.rect.max();
        const Vec2 in[4] = {{lo.x - from, lo.y - from},
                            {lo.x - from, hi.y + from},
                            {hi.x + from, hi.y + from},
                            {hi.x + from, lo.y - from}};
        const Vec2 out[4] = {
            {lo.x - to, lo.y - to}, {lo.x - to, hi.y + to}, {hi.x + to, hi.y + to}, {hi.x + to, lo.y - to}};
        const SDL_FPoint uv[4] = {};
        for (int side = 0; side < 4; ++side) {
            const int next = (side + 1) % 4;
            const Vec2 quad[4] = {ring.toScreen.Apply(in[side]), ring.toScreen.Apply(out[side]),
                                  ring.toScreen.Apply(out[next]), ring.toScreen.Apply(in[next])};
            Quad(quad, uv, ToSdl(color));
        }
    };
    band(gap, gap + bright, kFocusColor);
    // Starts exactly where the bright band ends, so there is no gap between them.
    band(gap + bright, gap + bright + dark, kFocusEdge);
}

// Must come before the vertices it is meant for: those added earlier are sent with the old texture
// and under the old clip.
void UiDraw::Use(SDL_Texture* texture, const UiClip& clip) {
    // Flush reads batchTexture_, and a clip applies to the commands after it, so the old batch has
    // to go before either one changes.
    if (texture != batchTexture_ || !(clip == clip_)) Flush();
    batchTexture_ = texture;
    if (!(clip == clip_)) {
        clip_ = clip;
        if (clip.unbounded()) {
            list_->Clip(nullptr);
        } else {
            // Widened to whole pixels so that no partly covered edge is lost: 10.4 to 20.2 becomes
            // x 10 and width 11. A clip whose ends have crossed gets size zero, not a negative
            // one.
            SDL_Rect r{int(std::floor(clip.x0)), int(std::floor(clip.y0)), 0, 0};
            r.w = std::max(0, int(std::ceil(clip.x1)) - r.x);
            r.h = std::max(0, int(std::ceil(clip.y1)) - r.y);
            list_->Clip(&r);
        }
    }
}

// With nothing gathered it adds no command, so it can be called at every change. The vectors keep
// their room for the next batch.
void UiDraw::Flush() {
    if (!vertices_.empty())
        list_->Geometry(batchTexture_, vertices_.data(), int(vertices_.size()), indices_.data(), int(indices_.size()));
    vertices_.clear();
    indices_.clear();
}

// The corners go round the edge in order, in either direction. Indices count from the start of the
// batch: with 8 vertices there already, the quad adds 8, 9, 10 and 8, 10, 11.
void UiDraw::Quad(const Vec2 corners[4], const SDL_FPoint uv[4], SDL_Color color) {
    int base = int(vertices_.size());
    for (int i = 0; i < 4; ++i) vertices_.push_back({{corners[i].x, corners[i].y}, color, uv[i]});
    for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
}

void UiDraw::DrawImage(const UiDrawItem& item, const Image& image) {
    const RectTransform* rt = image.rectTransform();
    UiShape shape = image.Shape(item.rect, rt ? rt->pivot : Vec2{0.5f, 0.5f});
    if (shape.count < 3) return;
    SDL_Texture* texture = nullptr;
    if (image.sprite) {
        // The length of the transformed width, so a turned picture still asks for its real size on
        // the screen. Only the width chooses the texture.
        float widthPixels = std::sqrt(item.toScreen.ApplyVector({item.rect.size.x, 0}).SqrLength());
        texture = sprites_.TextureFor(*image.sprite, std::max(widthPixels, 1.0f), image.gameObject()->scene());
        if (!texture) return;
    }
    Use(texture, item.clip);
    SDL_Color color = ToSdl(item.DrawColor());
    // Comes after Use because the pieces go straight into the batch. False means that nothing was
    // added and the quad is drawn whole below.
    if (texture && shape.count == 4 && QuadInPieces(item, shape, color)) return;
    int base = int(vertices_.size());
    for (int i = 0; i < shape.count; ++i) {
        Vec2 p = item.toScreen.Apply(shape.points[i]);
        // Pictures have their rows from the top.
        vertices_.push_back({{p.x, p.y}, color, {shape.uv[i].x, 1 - shape.uv[i].y}});
    }
    // A fan from the first point: five points give the triangles 0 1 2, 0 2 3 and 0 3 4. The
    // outline therefore has to be one that its first point can see all of, such as a convex one.
    for (int i = 1; i + 1 < shape.count; ++i) {
        indices_.push_back(base);
        indices_.push_back(base + i);
        indices_.push_back(base + i + 1);
    }
}

// Cuts a large quad into a grid and gives each piece its share of the corners and the picture. It
// returns false, adding nothing, when the quad's bounds on the screen fit into one piece.
bool UiDraw::QuadInPieces(const UiDrawItem& item, const UiShape& shape, SDL_Color color) {
    // SDL 2.26's software renderer crashes on a textured triangle that covers much of a large
    // window (a full-screen picture); pieces of a few hundred pixels draw the same everywhere.
    constexpr float kMaxPiece = 128;
    Vec2 p[4];
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (int i = 0; i < 4; ++i) {
        p[i] = item.toScreen.Apply(shape.points[i]);
        x0 = std::min(x0, p[i].x), x1 = std::max(x1, p[i].x), y0 = std::min(y0, p[i].y), y1 = std::max(y1, p[i].y);
    }
    // Counted from the bounding box on the screen: 1280 x 720 gives 10 by 6, so 60 pieces of 128 x
    // 120.
    const int nx = int(std::ceil((x1 - x0) / kMaxPiece)), ny = int(std::ceil((y1 - y0) / kMaxPiece));
    if (nx <= 1 && ny <= 1) return false;
    // The quad runs from corner 0 to 3 along its picture's x and from 0 to 1 along its y.
    auto at = [&](const Vec2(&c)[4], float s, float t) {
        Vec2 bottom = c[0] + (c[3] - c[0]) * s, top = c[1] + (c[2] - c[1]) * s;
        return bottom + (top - bottom) * t;
    };
    Vec2 uv[4];
    for (int i = 0; i < 4; ++i) uv[i] = {shape.uv[i].x, 1 - shape.uv[i].y};
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < ny; ++j) {
            // A piece's end is worked out by the same division as the next one's start, so
            // neighbours share exactly the same edge and no seam opens between them.
            const float s0 = float(i) / float(nx), s1 = float(i + 1) / float(nx);
            const float t0 = float(j) / float(ny), t1 = float(j + 1) / float(ny);
            const float st[4][2] = {{s0, t0}, {s0, t1}, {s1, t1}, {s1, t0}};
            Vec2 corners[4];
            SDL_FPoint texture[4];
            for (int k = 0; k < 4; ++k) {
                corners[k] = at(p, st[k][0], st[k][1]);
                Vec2 u = at(uv, st[k][0], st[k][1]);
                texture[k] = {u.x, u.y};
            }
            Quad(corners, texture, color);
        }
    return true;
}

// Each quad of the line is moved to the rectangle's pivot and then to the screen, and all of them
// go into one batch.
void UiDraw::DrawLine(const UiDrawItem& item, const UiLine& line) {
    line.Build(lineQuads_);
    if (lineQuads_.empty()) return;
    SDL_Texture* texture = nullptr;
    if (line.sprite) {
        // Rasterised at the size of one repeat on the screen.
        float repeat = line.textureScale > 0 ? 1.0f / line.textureScale : line.Length();
        // With a textureScale of 0.02 one repeat is 50 units long, which at 2 pixels a unit asks
        // for a texture 100 pixels wide. A scale of zero or less spreads the picture's size over
        // the whole line.
        float pixels = std::sqrt(item.toScreen.ApplyVector({repeat, 0}).SqrLength());
        texture = sprites_.TextureFor(*line.sprite, std::max(pixels, 1.0f), line.gameObject()->scene());
        if (!texture) return;
    }
    Use(texture, item.clip);
    const SDL_Color color = ToSdl(item.DrawColor());
    const RectTransform* rt = line.rectTransform();
    const Vec2 pivot = rt ? rt->pivot : Vec2{0.5f, 0.5f};
    // The line's points are relative to the pivot, so its place in the rectangle is added before
    // the transform. The centre serves when there is no RectTransform.
    const Vec2 pivotAt{item.rect.min.x + item.rect.size.x * pivot.x, item.rect.min.y + item.rect.size.y * pivot.y};
    for (const UiLineQuad& q : lineQuads_) {
        Vec2 corners[4];
        SDL_FPoint uv[4];
        for (int i = 0; i < 4; ++i) {
            corners[i] = item.toScreen.Apply(q.points[i] + pivotAt);
            uv[i] = {q.uv[i].x, 1 - q.uv[i].y};
        }
        Quad(corners, uv, color);
    }
}

void UiDraw::DrawLabel(const UiDrawItem& item, const Label& label) {
    const TextLayout& t = label.laidOut();
    const int visible = label.visibleCharacters();
    const Color base = item.DrawColor();
    const Vec2 topLeft{item.rect.min.x, item.rect.max().y};
    // Letters stay on whole pixels while nothing turns or scales the label beyond the canvas.
    const Affine2& m = item.toScreen;
    // The y scale is compared with its negative because the layout's y goes up and the screen's
    // goes down.
    const bool plain = m.b == 0 && m.c == 0 && std::fabs(m.a - item.pixelsPerUnit) < 1e-4f &&
                       std::fabs(m.d + item.pixelsPerUnit) < 1e-4f;
    for (const TextGlyph& g : t.glyphs) {
        // Hidden characters are skipped after the layout is done, so the visible ones keep their
        // places as more appear.
        if (g.character >= visible) continue;
        Color c = base;
        // A letter's own colour replaces the label's but still takes the item's tint, and the
        // label's alpha, so it fades together with the rest.
        if (g.ownColor)
            c = {g.color.r * item.tint.r, g.color.g * item.tint.g, g.color.b * item.tint.b, g.color.a * base.a};
        const SDL_Color color = ToSdl(c);
        // The pen's y is measured down from the top of the rectangle, while the rectangle's own y
        // goes up.
        const Vec2 pen{topLeft.x + g.pen.x, topLeft.y - g.pen.y};
        if (g.sprite >= 0) {
            const auto* list = label.SpriteList(item.canvas);
            // An index past the list or an empty slot draws nothing; the room laid out for it
            // stays.
            if (size_t(g.sprite) >= list->size() || !(*list)[size_t(g.sprite)]) continue;
            const Sprite& sprite = *(*list)[size_t(g.sprite)];
            // For a size of 100 the sprite reaches from 12 below the baseline to 88 above it.
            float bottom = pen.y - kSpriteBelow * g.size;
            Vec2 corners[4] = {m.Apply({pen.x, bottom + g.size}), m.Apply({pen.x + g.width, bottom + g.size}),
                               m.Apply({pen.x + g.width, bottom}), m.Apply({pen.x, bottom})};
            SDL_Texture* texture =
                sprites_.TextureFor(sprite, std::max(g.width * item.pixelsPerUnit, 1.0f), label.gameObject()->scene());
            if (!texture) continue;
            static constexpr SDL_FPoint kWhole[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            Use(texture, item.clip);
            Quad(corners, kWhole, color);
            continue;
        }
        const float exact = g.size * item.pixelsPerUnit;
        // Letters are rendered at whole pixel sizes, so nearby sizes share them: 17.6 and 18.3
        // both use 18. The minimum of one keeps a tiny label from asking for size zero.
        const int pixels = std::max(1, int(std::lround(exact)));
        const Glyph* glyph = GlyphOf(g.face, pixels, g.codepoint);
        // A letter without ink, such as a space, has no place on a page and needs no quad.
        if (!glyph || glyph->page < 0) continue;
        const SDL_Rect& src = glyph->source;
        Vec2 corners[4];
        if (plain) {
            Vec2 at = m.Apply(pen);
            // The pen is rounded and the rest are whole pixels, so each pixel of the bitmap lands
            // on one pixel of the screen and smoothing does not blur it.
            float x = std::round(at.x) + float(glyph->left), y = std::round(at.y) + float(glyph->top);
            corners[0] = {x, y}, corners[1] = {x + float(src.w), y};
            corners[2] = {x + float(src.w), y + float(src.h)}, corners[3] = {x, y + float(src.h)};
        } else {
            // One pixel of the bitmap is this much of the label's frame.
            float u = g.size / float(pixels);
            // A size of 24 rendered at 36 pixels makes u 2/3, so a bitmap 12 pixels wide covers 8
            // units. The bitmap's top offset counts downwards, hence the minus.
            float x0 = pen.x + float(glyph->left) * u, y0 = pen.y - float(glyph->top) * u;
            float x1 = x0 + float(src.w) * u, y1 = y0 - float(src.h) * u;
            corners[0] = m.Apply({x0, y0}), corners[1] = m.Apply({x1, y0});
            corners[2] = m.Apply({x1, y1}), corners[3] = m.Apply({x0, y1});
        }
        const float s = 1.0f / kPageSize;
        // Page pixels as shares of the page: a letter from x 64 to 80 spans 0.125 to 0.15625.
        const SDL_FPoint uv[4] = {{float(src.x) * s, float(src.y) * s},
                                  {float(src.x + src.w) * s, float(src.y) * s},
                                  {float(src.x + src.w) * s, float(src.y + src.h) * s},
                                  {float(src.x) * s, float(src.y + src.h) * s}};
        SDL_Texture* texture = pages_[size_t(glyph->page)].texture;
        Use(texture, item.clip);
        Quad(corners, uv, color);
    }
}

TTF_Font* UiDraw::Font(int face, int pixels) {
    // The face sits above the low 16 bits and the size within them: face 2 at 18 pixels is
    // 0x20012. A size of 65536 or more would run into the face's bits.
    const std::uint32_t key = std::uint32_t(face) << 16 | std::uint32_t(pixels);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* font = nullptr;
    if (const FontFace* f = UiFonts::Get().face(face); f && ttf_) {
        font = TTF_OpenFontIndex(f->file.c_str(), pixels, f->index);
        if (font) {
            // Light hinting fits the letters to the pixel rows only, so their widths stay those
            // that shaping placed them by.
            TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
            if (f->emboldened) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
        } else {
            Log::Error(f->file + ": " + TTF_GetError());
        }
    }
    // A font that failed is kept as null, so its file is not opened, nor its error logged, again
    // for every letter.
    fonts_[key] = font;
    return font;
}

// Finds the letter or renders it and adds it to the atlas. Letters take only free room on a page
// and are not moved later, so geometry already gathered from that page stays right.
const UiDraw::Glyph* UiDraw::GlyphOf(int face, int pixels, char32_t codepoint) {
    // The face takes the top 8 bits, the size bits 32 to 47 and the code point the low 32, so the
    // three cannot overlap.
    const std::uint64_t key = std::uint64_t(face & 0xFF) << 56 | std::uint64_t(pixels & 0xFFFF) << 32 | codepoint;
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
    Glyph glyph;
    TTF_Font* font = Font(face, pixels);
    // Rendered in white, so that the colour at the vertices alone decides the letter's colour and
    // one copy serves every colour.
    SDL_Surface* s = font ? TTF_RenderGlyph32_Blended(font, codepoint, SDL_Color{255, 255, 255, 255}) : nullptr;
    if (s) {
        SDL_Surface* argb = s->format->format == SDL_PIXELFORMAT_ARGB8888
                                ? s
                                : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        // Only the inked part goes to the atlas.
        int x0 = argb->w, y0 = argb->h, x1 = -1, y1 = -1;
        for (int y = 0; y < argb->h; ++y) {
            const auto* row =
                reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
            for (int x = 0; x < argb->w; ++x)
                if (row[x] >> 24)
                    x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
        // No pixel had any alpha if x1 is still -1, and no room is taken on a page.
        if (x1 >= 0) {
            // Both bounds are inked pixels themselves, so columns 3 to 10 make a width of 8.
            int w = x1 - x0 + 1, h = y1 - y0 + 1;
            // Letters fill a page in rows. At x 500 a letter 20 wide would need 521 of the 512
            // pixels, so a new row begins below the tallest letter of this one. The spare pixel
            // keeps smoothing from picking up a neighbour's edge.
            if (pages_.empty() || pages_.back().x + w + 1 > kPageSize) {
                if (!pages_.empty()) {
                    Page& p = pages_.back();
                    p.shelfTop += p.shelfHeight + 1;
                    p.x = 0, p.shelfHeight = 0;
                }
            }
            if (pages_.empty() || pages_.back().shelfTop + h + 1 > kPageSize) {
                Page p;
                p.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kPageSize,
                                              kPageSize);
                if (p.texture) {
                    // A new texture's content is undefined, and the gaps between letters have to
                    // be see-through because smoothing reads into them.
                    std::vector<Uint32> clear(size_t(kPageSize) * kPageSize, 0);
                    SDL_UpdateTexture(p.texture, nullptr, clear.data(), kPageSize * 4);
                    SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_BLEND);
                    SDL_SetTextureScaleMode(p.texture, SDL_ScaleModeLinear);
                    pages_.push_back(p);
                }
            }
            if (!pages_.empty() && pages_.back().texture) {
                Page& p = pages_.back();
                // Kept as an index, since the pages may move in memory when another one is added.
                glyph.page = int(pages_.size()) - 1;
                glyph.source = {p.x, p.shelfTop, w, h};
                // Points at the first inked pixel; the surface's own pitch then steps over the
                // blank margins from row to row.
                const Uint8* first = static_cast<const Uint8*>(argb->pixels) + y0 * argb->pitch + x0 * 4;
                SDL_UpdateTexture(p.texture, &glyph.source, first, argb->pitch);
                p.x += w + 1;
                p.shelfHeight = std::max(p.shelfHeight, h);
                // SDL2_ttf puts the pen at the left edge, or further in for a letter that reaches
                // left of it, and the baseline at the font's ascent.
                int minx = 0;
                TTF_GlyphMetrics32(font, codepoint, &minx, nullptr, nullptr, nullptr, nullptr);
                // With minx -3 and ink from column 0 the letter starts 3 pixels left of the pen.
                // With minx 2 nothing is taken off, and the blank columns found above give the
                // offset.
                glyph.left = x0 - std::max(0, -minx);
                // Usually negative: ink from row 12 under an ascent of 20 gives -8, a top 8 pixels
                // above the baseline.
                glyph.top = y0 - TTF_FontAscent(font);
            }
        }
        // When no conversion was needed both names are the same surface, which must be freed once
        // only.
        if (argb != s) SDL_FreeSurface(argb);
        SDL_FreeSurface(s);
    }
    // Stored even when nothing could be rendered, so that a missing letter is tried once and not
    // in every frame.
    return &(glyphs_[key] = glyph);
}

}  // namespace hw
