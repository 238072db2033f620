/*
 * Turns the world's renderers into draw-list commands and keeps the textures they need in a map by
 * file and then width. Drawing asks TextureFor, which marks the entry with the frame number and
 * the owning scene; on a miss, Texture takes a prepared picture, reads a kept one or rasterises
 * the SVG. UploadPrepared fills the same map ahead of drawing and shares one upload slot with
 * Texture, so a picture half uploaded is finished before another takes its place. BeginFrame must
 * come before a frame's drawing and EndFrame after it, because EndFrame decides what to drop by
 * comparing those marks with the current frame number.
 */
#include "platform/window/SpriteDraw.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/anim/SkeletonRenderer.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/DrawOrder.h"
#include "platform/render/GroundRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/PictureCache.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/util/Log.h"
#include "platform/util/Paths.h"

namespace hw {

namespace {

// Past the cap a texture goes once this many frames have not drawn it (two seconds at the
// target rate): one hidden for a moment, or drawn now and then, is not made again and again.
constexpr std::uint64_t kIdleFramesBeforeEviction = 60;

// Alpha is the top byte of an ARGB8888 pixel, so 0xFF102030 passes and 0xFE102030 does not. A
// count of zero gives true.
bool NoSeeThrough(const std::uint32_t* pixels, std::size_t count) {
    return std::all_of(pixels, pixels + count, [](std::uint32_t p) { return (p >> 24) == 255; });
}

}  // namespace

SpriteDraw::SpriteDraw(SDL_Renderer* renderer, std::shared_ptr<PreparedPictures> prepared)
    : renderer_(renderer), prepared_(std::move(prepared)) {}

// The renderer must still be alive here, since SDL frees a renderer's textures along with it. An
// entry may hold null, which records a picture that could not be made.
SpriteDraw::~SpriteDraw() {
    for (auto& [file, sizes] : textures_)
        for (auto& [width, held] : sizes)
            if (held.texture) SDL_DestroyTexture(held.texture);
    // A picture still being uploaded is not in the map yet, so its texture is destroyed on its
    // own.
    if (uploadTexture_) SDL_DestroyTexture(uploadTexture_);
}

// The new texture's pixels are undefined until they are uploaded, so the caller has to fill every
// row before it is drawn. Null, with the reason logged, when SDL cannot make it.
SDL_Texture* SpriteDraw::MakeTexture(const PictureKey& key) {
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, key.width, key.height);
    if (!texture) {
        Log::Error(Paths::Resource(key.file).string() + ": no texture of " + std::to_string(key.width) + " x " +
                   std::to_string(key.height) + ": " + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // Drawn between power-of-two steps of its size: smoothed, not with jagged edges.
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return texture;
}

// Overwrites whatever the entry held without destroying it, so callers first make sure that the
// file has no entry at this width. The reference stays good while other entries come and go,
// because map nodes do not move.
SpriteDraw::Held& SpriteDraw::Hold(const PictureKey& key, SDL_Texture* texture, bool opaque) {
    Held& held = textures_[key.file][key.width];
    held.texture = texture;
    held.height = key.height;
    held.opaque = texture && opaque;
    // Four bytes a pixel: 256 x 128 adds 131072. Drop takes off the same amount from the width in
    // the key and the height kept here, so the two sums have to stay alike.
    if (texture) bytes_ += 4ll * key.width * key.height;
    if (prepared_) prepared_->Drawn(key);
    return held;
}

// Called by TextureFor when nothing is held at this width. It tries the cheapest source first: the
// picture in the upload slot, one waiting in prepared_, rows kept in the picture cache, and last
// the SVG itself.
SpriteDraw::Held& SpriteDraw::Texture(const PictureKey& key) {
    // Drawn before its turn: a prepared picture is taken up at once, else made here.
    if (prepared_ && !(uploading_ && uploading_->key == key)) {
        if (auto picture = prepared_->Take(key)) {
            // There is one upload slot. Overwriting it half done would leave its texture and row
            // count to the next picture and never count the old one in its batch.
            if (uploading_) FinishUpload();
            uploading_ = std::move(*picture);
        }
    }
    if (uploading_ && uploading_->key == key) {
        // Uploads the rows still left in one go. An entry exists afterwards even if no texture
        // could be made, so the lookup below finds it, perhaps holding null.
        FinishUpload();
        return textures_[key.file][key.width];
    }
    // Counted before the outcome is known, so a picture read from the cache and one that fails
    // count as well.
    ++madeWhileDrawing_;
    // A picture that cannot be made is held as none, so drawing does not try again each frame.
    SDL_Texture* texture = MakeTexture(key);
    if (!texture) return Hold(key, nullptr, false);
    // A kept picture goes to its texture a band at a time, never held whole.
    bool opaque = true;
    if (PictureCache::Enabled() &&
        PictureCache::LoadRows(key.file, key.width, key.height, 64, [&](int y, int rows, const std::uint32_t* band) {
            SDL_Rect r{0, y, key.width, rows};
            SDL_UpdateTexture(texture, &r, band, key.width * 4);
            // One band with a see-through pixel settles it, and the later bands are no longer
            // scanned.
            opaque = opaque && NoSeeThrough(band, std::size_t(rows) * std::size_t(key.width));
        }))
        return Hold(key, texture, opaque);
    // No kept picture, or its reading stopped part way: the upload of the whole picture below
    // replaces any bands already written, and opacity is judged afresh from all its pixels.
    std::vector<std::uint32_t> pixels;
    std::string error;
    if (!RasteriseSvg(key.file, key.width, key.height, pixels, error)) {
        Log::Error(error);
        SDL_DestroyTexture(texture);
        return Hold(key, nullptr, false);
    }
    SDL_UpdateTexture(texture, nullptr, pixels.data(), key.width * 4);
    return Hold(key, texture, NoSeeThrough(pixels.data(), pixels.size()));
}

// Needs a picture in uploading_. True means that there is nothing more to upload, which covers a
// finished picture, one whose width is already held and one that got no texture; FinishUpload
// tells these apart.
bool SpriteDraw::UploadRows(int rows) {
    const PictureKey& key = uploading_->key;
    if (!uploadTexture_) {
        // A copy made meanwhile (drawn first) wins; this one is dropped.
        auto byFile = textures_.find(std::string_view(key.file));
        if (byFile != textures_.end() && byFile->second.count(key.width)) return true;
        uploadTexture_ = MakeTexture(key);
        if (!uploadTexture_) return true;
    }
    // The last band is cut to what remains: a picture 300 rows high taken 128 at a time goes up as
    // 128, 128 and 44 rows, and the third call returns true.
    int n = std::min(rows, key.height - uploadedRows_);
    SDL_Rect band{0, uploadedRows_, key.width, n};
    SDL_UpdateTexture(uploadTexture_, &band, uploading_->pixels.data() + size_t(uploadedRows_) * size_t(key.width),
                      key.width * 4);
    uploadedRows_ += n;
    return uploadedRows_ >= key.height;
}

// Completes the picture in the slot, moves its texture into the map and empties the slot for the
// next one.
void SpriteDraw::FinishUpload() {
    // Asking for the full height takes all the remaining rows in one call, so the loop has nothing
    // to do in its body.
    while (!UploadRows(uploading_->key.height)) {
    }
    // Moved out before the slot is emptied, because the key, the pixels and the batch are all
    // needed below.
    PreparedPictures::Picture done = std::move(*uploading_);
    uploading_.reset();
    auto byFile = textures_.find(std::string_view(done.key.file));
    if (byFile == textures_.end() || !byFile->second.count(done.key.width)) {
        Held& held = Hold(done.key, uploadTexture_, NoSeeThrough(done.pixels.data(), done.pixels.size()));
        // Prepared for a scene being loaded: it is that scene's before the scene draws it.
        if (done.batch && done.batch->owner) held.owners.push_back(done.batch->owner);
    } else if (uploadTexture_) {
        // The entry already held stays, as draw lists may name its texture; the newer copy belongs
        // to nobody and would leak.
        SDL_DestroyTexture(uploadTexture_);
    }
    uploadTexture_ = nullptr;
    uploadedRows_ = 0;
    // Counted however the upload ended, dropped copies and failures included, so that the batch's
    // open count can still run down. The uploaded amount is in pixels, not bytes.
    if (done.batch) {
        done.batch->uploaded += (long long)done.key.width * done.key.height;
        --done.batch->open;
    }
}

void SpriteDraw::UploadPrepared(double seconds) {
    if (!prepared_) return;
    using Clock = std::chrono::steady_clock;
    // The clock is read between bands, so zero or negative seconds upload nothing and a band once
    // begun is completed.
    const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    // Bands of a quarter of a megabyte, so the budget holds to within one band's upload.
    while (Clock::now() < end) {
        if (!uploading_) {
            auto next = prepared_->Next();
            if (!next) return;
            uploading_ = std::move(*next);
        }
        // 65536 pixels a band: a picture 1024 wide goes up 64 rows at a time. One wider than 65536
        // would divide to zero rows and never end, hence the minimum of one.
        if (UploadRows(std::max(1, (1 << 16) / uploading_->key.width))) FinishUpload();
    }
}

// Fills the key's width and height but not its file, which the caller sets on a miss. An entry
// with a null texture is still returned: null from here means not tried yet, not failed.
SpriteDraw::Held* SpriteDraw::Find(const Sprite& sprite, float drawnWidthPixels, PictureKey& key) {
    PictureSizeFor(sprite, drawnWidthPixels, key.width, key.height);
    // Looked up by the sprite's own name, so drawing makes no strings.
    auto byFile = textures_.find(std::string_view(sprite.file));
    if (byFile != textures_.end())
        if (auto it = byFile->second.find(key.width); it != byFile->second.end()) return &it->second;
    return nullptr;
}

SDL_Texture* SpriteDraw::TextureFor(const Sprite& sprite, float drawnWidthPixels, const Scene* owner) {
    PictureKey key;
    Held* held = Find(sprite, drawnWidthPixels, key);
    if (!held) {
        key.file = sprite.file;
        held = &Texture(key);
    }
    // Failed pictures are marked too, so that EndFrame does not drop their entries, and have them
    // tried again, while they are still being asked for.
    held->lastDrawn = frame_;
    // Each scene is listed once, however many of its renderers share the picture.
    if (owner && std::find(held->owners.begin(), held->owners.end(), owner) == held->owners.end())
        held->owners.push_back(owner);
    return held->texture;
}

// Asking counts as drawing: TextureFor makes the texture if needed and marks it for this frame.
bool SpriteDraw::Opaque(const Sprite& sprite, float drawnWidthPixels, const Scene* owner) {
    if (!TextureFor(sprite, drawnWidthPixels, owner)) return false;
    PictureKey key;
    // TextureFor has just made sure of the entry and nothing was dropped since, so Find cannot
    // return null here.
    return Find(sprite, drawnWidthPixels, key)->opaque;
}

// Erases one width and leaves the file's own entry, perhaps empty, for the caller to remove. The
// iterator is dead afterwards. The freed count goes up even for an entry that held no texture.
void SpriteDraw::Drop(std::map<int, Held>& sizes, std::map<int, Held>::iterator it, const std::string& file) {
    if (it->second.texture) {
        SDL_DestroyTexture(it->second.texture);
        bytes_ -= 4ll * it->first * it->second.height;
    }
    // Drawn again, it is prepared or made again.
    if (prepared_) prepared_->Forget({file, it->first, it->second.height});
    sizes.erase(it);
    ++freed_;
}

// Only the ownership goes here; the textures wait for EndFrame. The pointers must not stay behind,
// since a later scene could be given the same address and would pass for the owner.
void SpriteDraw::SceneLeaving(const Scene& scene) {
    for (auto& [file, sizes] : textures_)
        for (auto& [width, held] : sizes) std::erase(held.owners, &scene);
}

void SpriteDraw::EndFrame() {
    // Textures no scene holds go once a frame does not draw them: the scene that takes over in
    // the same frame keeps what it shares with the one that left.
    for (auto byFile = textures_.begin(); byFile != textures_.end();) {
        auto& sizes = byFile->second;
        for (auto it = sizes.begin(); it != sizes.end();) {
            // Taken first, because Drop erases the element the iterator stands on.
            auto next = std::next(it);
            if (it->second.lastDrawn < frame_ && it->second.owners.empty()) Drop(sizes, it, byFile->first);
            it = next;
        }
        byFile = sizes.empty() ? textures_.erase(byFile) : std::next(byFile);
    }
    // The pass above runs whatever the total is; what follows can also take textures that a scene
    // still holds.
    if (bytes_ <= cap_) return;
    // Past the cap: those drawn longest ago go first; one drawn again is made again.
    evictable_.clear();
    // At frame 200 a texture last drawn in frame 140 may go and one from frame 141 may not. One
    // prepared but never drawn has mark 0 and so counts as the oldest. Entries without a texture
    // free no bytes and are left out.
    for (auto& [file, sizes] : textures_)
        for (auto& [width, held] : sizes)
            if (held.texture && held.lastDrawn + kIdleFramesBeforeEviction <= frame_)
                evictable_.push_back({held.lastDrawn, &file, width});
    std::sort(evictable_.begin(), evictable_.end(),
              [](const Evictable& a, const Evictable& b) { return a.lastDrawn < b.lastDrawn; });
    for (const Evictable& e : evictable_) {
        // Stops as soon as the total fits. When too few textures have been idle long enough, the
        // total stays over the cap for now.
        if (bytes_ <= cap_) break;
        auto byFile = textures_.find(*e.file);
        // A copy of the name: dropping the file's last picture takes the key with it.
        const std::string file = *e.file;
        Drop(byFile->second, byFile->second.find(e.width), file);
        if (byFile->second.empty()) textures_.erase(byFile);
    }
}

int SpriteDraw::textureCount() const {
    int n = 0;
    for (const auto& [file, sizes] : textures_)
        for (const auto& [width, held] : sizes) n += held.texture != nullptr;
    return n;
}

bool SpriteDraw::Holds(const std::string& file, int width) const {
    auto byFile = textures_.find(file);
    if (byFile == textures_.end()) return false;
    auto it = byFile->second.find(width);
    return it != byFile->second.end() && it->second.texture;
}

// Adds one textured quad for each attachment that has a sprite, all in the skeleton's colour.
void SpriteDraw::DrawSkeleton(const SkeletonRenderer& skeleton, const Camera& camera, float pixelsPerUnit,
                              DrawList& list) {
    const Color c = skeleton.color;
    const SDL_Color tint{Uint8(std::clamp(c.r, 0.0f, 1.0f) * 255), Uint8(std::clamp(c.g, 0.0f, 1.0f) * 255),
                         Uint8(std::clamp(c.b, 0.0f, 1.0f) * 255), Uint8(std::clamp(c.a, 0.0f, 1.0f) * 255)};
    static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
    // Corners from the bottom left, counter-clockwise; the picture's top row is its first.
    static const SDL_FPoint kUv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    skeleton.ForEachAttachment([&](const RegionAttachment& a, const Vec2(&corners)[4]) {
        if (!a.sprite) return;
        // Measured along the quad's own edges, so a turned attachment asks for the same texture
        // size as an upright one: an edge of 2 units at 50 pixels a unit is 100 pixels.
        float width = (corners[1] - corners[0]).Length() * pixelsPerUnit;
        float height = (corners[3] - corners[0]).Length() * pixelsPerUnit;
        if (width < 1 || height < 1) return;
        SDL_Texture* tex = TextureFor(*a.sprite, width, skeleton.gameObject()->scene());
        if (!tex) return;
        SDL_Vertex quad[4];
        for (int k = 0; k < 4; ++k) {
            Vec2 p = camera.WorldToScreen(corners[k]);
            quad[k] = {{p.x, p.y}, tint, kUv[k]};
        }
        list.Geometry(tex, quad, 4, kQuad, 6);
    });
}

// Draws through a list of its own, kept between calls so that it is not built anew each time.
int SpriteDraw::DrawWorld(const World& world, const Camera& camera) {
    if (!immediate_) immediate_ = std::make_unique<DrawList>();
    immediate_->Reset();
    const int drawn = DrawWorld(world, RenderRegistry::Current(), camera, *immediate_);
    immediate_->Submit(renderer_);
    return drawn;
}

int SpriteDraw::DrawWorld(const World& world, const Camera& camera, DrawList& list) {
    return DrawWorld(world, RenderRegistry::Current(), camera, list);
}

// The count takes in each skeleton, ground and emitter reached, even if nothing of it shows, but
// only those sprites that were added to the list.
int SpriteDraw::DrawWorld(const World& world, const RenderRegistry& render, const Camera& camera, DrawList& list) {
    CollectDrawOrder(render, order_);
    // The orthographic size is half the view's height in units: 5 on a screen 720 pixels high
    // gives 72 pixels a unit.
    const float pixelsPerUnit = float(world.screenHeight()) / (2 * camera.orthographicSize);
    const float cameraRotation = camera.transform().rotation();
    int drawn = 0;
    for (Renderer* r : order_) {
        if (auto* sr = dynamic_cast<SpriteRenderer*>(r)) {
            if (!sr->sprite) continue;
            Vec2 size = sr->DrawnSize() * pixelsPerUnit;
            if (size.x < 1 || size.y < 1) continue;
            SDL_Texture* tex = TextureFor(*sr->sprite, size.x, sr->gameObject()->scene());
            if (!tex) continue;
            Vec2 at = camera.WorldToScreen(sr->transform().position().xy());
            // The sprite's pivot is measured from its bottom and SDL's from the top: a pivot y of
            // 0.25 on a height of 100 lies 75 pixels down. The rectangle is then placed so that
            // this point falls on the object's position, and the turn goes about it.
            SDL_FPoint pivot{sr->sprite->pivot.x * size.x, (1 - sr->sprite->pivot.y) * size.y};
            SDL_FRect dst{at.x - pivot.x, at.y - pivot.y, size.x, size.y};
            Color c = sr->color;
            const SDL_Color tint{Uint8(std::clamp(c.r, 0.0f, 1.0f) * 255), Uint8(std::clamp(c.g, 0.0f, 1.0f) * 255),
                                 Uint8(std::clamp(c.b, 0.0f, 1.0f) * 255), Uint8(std::clamp(c.a, 0.0f, 1.0f) * 255)};
            int flip = (sr->flipX ? SDL_FLIP_HORIZONTAL : 0) | (sr->flipY ? SDL_FLIP_VERTICAL : 0);
            // Screen angles turn clockwise, the world's counter-clockwise.
            double angle = -(sr->transform().rotation() - cameraRotation);
            list.Copy(tex, dst, angle, pivot, SDL_RendererFlip(flip), tint);
            ++drawn;
        } else if (auto* skeleton = dynamic_cast<SkeletonRenderer*>(r)) {
            DrawSkeleton(*skeleton, camera, pixelsPerUnit, list);
            ++drawn;
        } else if (auto* ground = dynamic_cast<GroundRenderer*>(r)) {
            const auto& pts = ground->worldPoints();
            Bounds view = camera.ViewBounds();
            vertices_.clear();
            auto vertex = [&](Vec2 world, Color c) {
                Vec2 s = camera.WorldToScreen(world);
                vertices_.push_back(
                    {{s.x, s.y}, {Uint8(c.r * 255), Uint8(c.g * 255), Uint8(c.b * 255), Uint8(c.a * 255)}, {0, 0}});
            };
            auto quad = [&](Vec2 a, Vec2 b, Vec2 c, Vec2 d, Color col) {
                vertex(a, col), vertex(b, col), vertex(c, col);
                vertex(a, col), vertex(c, col), vertex(d, col);
            };
            // Each neighbouring pair of points makes one stretch of ground. Adding to i, not
            // subtracting from the size, keeps an empty list from wrapping round to a huge count.
            for (size_t i = 0; i + 1 < pts.size(); ++i) {
                Vec2 a = pts[i], b = pts[i + 1];
                // Stretches wholly to the left or right of the view are left out, with one unit to
                // spare; min and max let the points run either way.
                if (std::max(a.x, b.x) < view.Min().x - 1 || std::min(a.x, b.x) > view.Max().x + 1) continue;
                Vec2 down{0, -ground->depth}, grass{0, -ground->topThickness};
                quad(a, b, b + down, a + down, ground->fillColor);
                // Added after the fill, so the top band covers the upper edge of it.
                quad(a, b, b + grass, a + grass, ground->topColor);
            }
            list.Geometry(nullptr, vertices_.data(), int(vertices_.size()), nullptr, 0);
            ++drawn;
        } else if (auto* ps = dynamic_cast<ParticleSystem*>(r)) {
            DrawParticles(*ps, camera, pixelsPerUnit, list);
            ++drawn;
        }
    }
    return drawn;
}

// The picture is asked for without an owner, so it goes after the first frame in which no emitter
// or sprite draws it.
void SpriteDraw::DrawParticles(const ParticleSystem& ps, const Camera& camera, float pixelsPerUnit, DrawList& list) {
    const Color c = ps.color;
    auto rgba = [&c](float fade) {
        auto byte = [](float v) { return Uint8(std::clamp(v, 0.0f, 1.0f) * 255); };
        return SDL_Color{byte(c.r), byte(c.g), byte(c.b), byte(c.a * fade)};
    };
    // One picture for the whole emitter, made for its largest particle.
    SDL_Texture* tex = ps.sprite ? TextureFor(*ps.sprite, ps.largestSize() * pixelsPerUnit) : nullptr;
    // No sprite, or none that could be made: plain squares at least 2 pixels wide stand in for the
    // particles.
    if (!tex) {
        for (auto& p : ps.particles()) {
            Vec2 s = camera.WorldToScreen(p.position);
            float side = std::max(2.0f, ps.SizeOf(p) * pixelsPerUnit);
            list.FillRect({s.x - side / 2, s.y - side / 2, side, side}, rgba(ParticleSystem::FadeOf(p)));
        }
        return;
    }
    // Every particle a textured square, drawn in one call.
    vertices_.clear();
    for (auto& p : ps.particles()) {
        Vec2 s = camera.WorldToScreen(p.position);
        // Half the side, which is at least one pixel: 0.1 units at 72 pixels a unit gives a side
        // of 7.2 and a half of 3.6.
        float h = std::max(1.0f, ps.SizeOf(p) * pixelsPerUnit) * 0.5f;
        SDL_Color col = rgba(ParticleSystem::FadeOf(p));
        SDL_Vertex a{{s.x - h, s.y - h}, col, {0, 0}}, b{{s.x + h, s.y - h}, col, {1, 0}},
            d{{s.x + h, s.y + h}, col, {1, 1}}, e{{s.x - h, s.y + h}, col, {0, 1}};
        // Without indices every three vertices are a triangle, so the two corners on the shared
        // diagonal are given twice.
        vertices_.insert(vertices_.end(), {a, b, d, a, d, e});
    }
    list.Geometry(tex, vertices_.data(), int(vertices_.size()), nullptr, 0,
                  ps.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
}

}  // namespace hw
