/*
 * Records a frame's drawing as commands, replays them on an SDL renderer, and finds which part of
 * the screen differs between two recorded frames. The recording methods append a command with its
 * screen box, and Geometry also copies its vertices and indices into arrays shared by the whole
 * list. ChangedArea compares two lists and yields a rectangle that Submit can take as `only`,
 * which then skips commands whose boxes lie outside it. Textures are held as plain pointers, so
 * they must outlive every list that is still to be submitted.
 */
#include "platform/render/DrawList.h"

#include <algorithm>
#include <cmath>

namespace hw {
namespace {

// Stands for a bound beyond any screen coordinate: boxes of commands without limits reach this
// far, and boxes built by min and max start inverted from it, so that the first point replaces
// every side.
constexpr float kEverywhere = 1e30f;
constexpr float kDegreesToRadians = 3.14159265358979f / 180;

// These comparisons are exact, floats included, so a shift by a fraction of a pixel already counts
// as a change and gets drawn.
bool Same(const SDL_Color& a, const SDL_Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
bool Same(const SDL_FPoint& a, const SDL_FPoint& b) { return a.x == b.x && a.y == b.y; }
bool Same(const SDL_FRect& a, const SDL_FRect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }
bool Same(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }
bool Same(const SDL_Vertex& a, const SDL_Vertex& b) {
    return Same(a.position, b.position) && Same(a.color, b.color) && Same(a.tex_coord, b.tex_coord);
}

// Rectangles that do not overlap give a size of 0, not a negative one: spans 0 to 10 and 20 to 30
// start at 20 with width max(0, 10 - 20) = 0.
SDL_Rect Intersect(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect r{std::max(a.x, b.x), std::max(a.y, b.y), 0, 0};
    r.w = std::max(0, std::min(a.x + a.w, b.x + b.w) - r.x);
    r.h = std::max(0, std::min(a.y + a.h, b.y + b.h) - r.y);
    return r;
}

}  // namespace

DrawList::DrawList() {
    commands_.reserve(512);
    vertices_.reserve(8192);
    indices_.reserve(12288);
}

void DrawList::Reset() {
    commands_.clear();
    vertices_.clear();
    indices_.clear();
    // No command index reaches this value, so Submit does not call `atMark` for a list without a
    // Mark.
    mark_ = SIZE_MAX;
}

void DrawList::Push(Command c) { commands_.push_back(c); }

void DrawList::Clear(SDL_Color color) {
    Command c;
    c.kind = Kind::Clear;
    c.color = color;
    c.x0 = c.y0 = -kEverywhere, c.x1 = c.y1 = kEverywhere;
    Push(c);
}

void DrawList::Geometry(SDL_Texture* texture, const SDL_Vertex* vertices, int count, const int* indices,
                        int indexCount, SDL_BlendMode blend) {
    // Without vertices nothing is recorded, which also keeps an inverted box out of the list.
    if (count <= 0) return;
    Command c;
    c.kind = Kind::Geometry;
    c.texture = texture;
    c.blend = blend;
    // Offsets are stored, not pointers, because the arrays may move when they grow. The indices
    // stay relative to this command's own first vertex.
    c.first = int(vertices_.size());
    c.count = count;
    c.firstIndex = int(indices_.size());
    // A count of 0 makes Submit pass null indices, and SDL then takes the vertices in order, three
    // to a triangle.
    c.indexCount = indices ? indexCount : 0;
    c.x0 = c.y0 = kEverywhere, c.x1 = c.y1 = -kEverywhere;
    for (int i = 0; i < count; ++i) {
        const SDL_FPoint& p = vertices[i].position;
        c.x0 = std::min(c.x0, p.x), c.y0 = std::min(c.y0, p.y), c.x1 = std::max(c.x1, p.x), c.y1 = std::max(c.y1, p.y);
    }
    vertices_.insert(vertices_.end(), vertices, vertices + count);
    if (indices) indices_.insert(indices_.end(), indices, indices + indexCount);
    Push(c);
}

void DrawList::Copy(SDL_Texture* texture, const SDL_FRect& to, double angle, SDL_FPoint pivot, SDL_RendererFlip flip,
                    SDL_Color tint) {
    Command c;
    c.kind = Kind::Copy;
    c.texture = texture;
    c.rect = to;
    c.angle = angle;
    c.pivot = pivot;
    c.flip = flip;
    c.color = tint;
    // The rectangle's corners turned about the pivot.
    const float cx = to.x + pivot.x, cy = to.y + pivot.y;
    // The box must enclose the turned rectangle, or Submit would skip a part that shows. A 10 by
    // 20 rectangle at the origin, turned 90 degrees about its centre (5, 10), covers x from -5 to
    // 15 and y from 5 to 15.
    const float rad = float(angle) * kDegreesToRadians, cs = std::cos(rad), sn = std::sin(rad);
    c.x0 = c.y0 = kEverywhere, c.x1 = c.y1 = -kEverywhere;
    for (float x : {to.x, to.x + to.w})
        for (float y : {to.y, to.y + to.h}) {
            const float px = cx + (x - cx) * cs - (y - cy) * sn, py = cy + (x - cx) * sn + (y - cy) * cs;
            c.x0 = std::min(c.x0, px), c.y0 = std::min(c.y0, py), c.x1 = std::max(c.x1, px), c.y1 = std::max(c.y1, py);
        }
    Push(c);
}

void DrawList::FillRect(const SDL_FRect& rect, SDL_Color color) {
    Command c;
    c.kind = Kind::Fill;
    c.rect = rect;
    c.color = color;
    c.x0 = rect.x, c.y0 = rect.y, c.x1 = rect.x + rect.w, c.y1 = rect.y + rect.h;
    Push(c);
}

void DrawList::Clip(const SDL_Rect* rect) {
    Command c;
    c.kind = rect ? Kind::Clip : Kind::NoClip;
    if (rect) c.clip = *rect;
    c.x0 = c.y0 = -kEverywhere, c.x1 = c.y1 = kEverywhere;
    Push(c);
}

void DrawList::Submit(SDL_Renderer* renderer, const std::function<void()>& atMark, const SDL_Rect* only) const {
    if (only) SDL_RenderSetClipRect(renderer, only);
    // Set while the recorded clip and `only` have no pixel in common. Drawing commands are then
    // skipped outright, so the result does not depend on how the renderer treats an empty clip
    // rectangle.
    bool clippedAway = false;
    // The loop runs one step past the last command, so that a mark set after everything was
    // recorded still gets its call.
    for (std::size_t i = 0; i <= commands_.size(); ++i) {
        if (i == mark_ && atMark) atMark();
        if (i == commands_.size()) break;
        const Command& c = commands_[i];
        // Outside the part being drawn again nothing changes.
        if (only &&
            (clippedAway || c.x1 < float(only->x) || c.y1 < float(only->y) || c.x0 > float(only->x + only->w) ||
             c.y0 > float(only->y + only->h)) &&
            c.kind != Kind::Clip && c.kind != Kind::NoClip)
            continue;
        switch (c.kind) {
            case Kind::Clear:
                SDL_SetRenderDrawColor(renderer, c.color.r, c.color.g, c.color.b, c.color.a);
                if (only) {
                    // A clear ignores the clip: the part is filled in its place.
                    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
                    SDL_RenderFillRect(renderer, only);
                    // Later translucent fills rely on blending, so it is switched back on after
                    // the opaque fill.
                    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
                } else {
                    SDL_RenderClear(renderer);
                }
                break;
            case Kind::Geometry:
                // Another blending is the triangles' own: the vertices tint, the texture is left as it was.
                if (c.texture && c.blend != SDL_BLENDMODE_BLEND) {
                    SDL_SetTextureColorMod(c.texture, 255, 255, 255);
                    SDL_SetTextureAlphaMod(c.texture, 255);
                    SDL_SetTextureBlendMode(c.texture, c.blend);
                }
                SDL_RenderGeometry(renderer, c.texture, vertices_.data() + c.first, c.count,
                                   c.indexCount ? indices_.data() + c.firstIndex : nullptr, c.indexCount);
                // The blend mode is state of the texture, not of the call, so it is put back for
                // later commands that use the same texture.
                if (c.texture && c.blend != SDL_BLENDMODE_BLEND) SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_BLEND);
                break;
            case Kind::Copy:
                // The tint is the texture's, so it is set again for each copy.
                SDL_SetTextureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
                SDL_SetTextureAlphaMod(c.texture, c.color.a);
                SDL_RenderCopyExF(renderer, c.texture, nullptr, &c.rect, c.angle, &c.pivot, c.flip);
                break;
            case Kind::Fill:
                SDL_SetRenderDrawColor(renderer, c.color.r, c.color.g, c.color.b, c.color.a);
                SDL_RenderFillRectF(renderer, &c.rect);
                break;
            case Kind::Clip:
                if (only) {
                    // A recorded clip may only narrow the part being redrawn; set as it stands, it
                    // would let drawing reach pixels outside `only`.
                    const SDL_Rect r = Intersect(c.clip, *only);
                    clippedAway = r.w <= 0 || r.h <= 0;
                    SDL_RenderSetClipRect(renderer, &r);
                } else {
                    SDL_RenderSetClipRect(renderer, &c.clip);
                }
                break;
            case Kind::NoClip:
                clippedAway = false;
                // Ending a clip falls back to `only`, which is null for a full draw and so lifts
                // clipping altogether.
                SDL_RenderSetClipRect(renderer, only);
                break;
        }
    }
    if (only) SDL_RenderSetClipRect(renderer, nullptr);
}

// Offsets into the arrays are left out of the comparison, since they shift when earlier geometry
// grows or shrinks. The counts are compared first, so the ranges read below have equal length in
// both lists.
bool DrawList::Same(std::size_t i, const DrawList& other, std::size_t j) const {
    const Command& a = commands_[i];
    const Command& b = other.commands_[j];
    if (a.kind != b.kind || a.texture != b.texture || a.blend != b.blend || !hw::Same(a.color, b.color) || a.flip != b.flip ||
        a.count != b.count || a.indexCount != b.indexCount || !hw::Same(a.rect, b.rect) || !hw::Same(a.clip, b.clip) ||
        !hw::Same(a.pivot, b.pivot) || a.angle != b.angle)
        return false;
    return std::equal(vertices_.begin() + a.first, vertices_.begin() + a.first + a.count,
                      other.vertices_.begin() + b.first,
                      [](const SDL_Vertex& u, const SDL_Vertex& v) { return hw::Same(u, v); }) &&
           std::equal(indices_.begin() + a.firstIndex, indices_.begin() + a.firstIndex + a.indexCount,
                      other.indices_.begin() + b.firstIndex);
}

// Needs both lists recorded for a target of the same size. The boxes of changed commands are
// joined into one rectangle, so two small changes in opposite corners give nearly the whole
// screen.
bool DrawList::ChangedArea(const DrawList& shown, int width, int height, SDL_Rect& area) const {
    area = {0, 0, 0, 0};
    const std::size_t n = commands_.size(), m = shown.commands_.size();
    // What both lists begin and end with draws the same; what lies between may not.
    std::size_t front = 0;
    while (front < n && front < m && Same(front, shown, front)) ++front;
    // Every command matched, so the area stays empty and the caller has nothing to redraw.
    if (front == n && front == m) return true;
    // The shared end may not reach into the shared beginning. For a new list A A and a shown list
    // A, front is 1 and nothing is left of the shown list, so back stays 0 and the second A counts
    // as added.
    std::size_t back = 0;
    while (back < n - front && back < m - front && Same(n - 1 - back, shown, m - 1 - back)) ++back;
    float x0 = kEverywhere, y0 = kEverywhere, x1 = -kEverywhere, y1 = -kEverywhere;
    bool everywhere = false;
    auto add = [&](const Command& c) {
        // A clear or a clip affects more than its own command, so a change in one rules out a
        // partial redraw.
        if (c.kind == Kind::Clear || c.kind == Kind::Clip || c.kind == Kind::NoClip) everywhere = true;
        x0 = std::min(x0, c.x0), y0 = std::min(y0, c.y0), x1 = std::max(x1, c.x1), y1 = std::max(y1, c.y1);
    };
    // Old and new boxes both count: a picture that moved must vanish from its old place and appear
    // in the new one.
    if (n == m) {
        // Command for command: only those that differ.
        for (std::size_t i = front; i < n - back; ++i)
            if (!Same(i, shown, i)) add(commands_[i]), add(shown.commands_[i]);
    } else {
        // With different lengths the commands between have no partners, so all of them count from
        // both lists.
        for (std::size_t i = front; i < n - back; ++i) add(commands_[i]);
        for (std::size_t j = front; j < m - back; ++j) add(shown.commands_[j]);
    }
    if (everywhere) return false;
    // Whole pixels, with one more on each side for the smoothing of pictures' edges.
    const int ax0 = std::max(0, int(std::floor(x0)) - 1), ay0 = std::max(0, int(std::floor(y0)) - 1);
    // Sides from 10.4 to 20.2 become 9 and 22, a width of 13, if the target is that wide.
    const int ax1 = std::min(width, int(std::ceil(x1)) + 1), ay1 = std::min(height, int(std::ceil(y1)) + 1);
    // A change wholly off the target leaves the area empty, the same answer as for equal pictures.
    if (ax1 > ax0 && ay1 > ay0) area = {ax0, ay0, ax1 - ax0, ay1 - ay0};
    return true;
}

}  // namespace hw
