/*
 * Draws sprites, skeletons, ground and particles for a camera and keeps the SDL textures they
 * need. Textures are cached by file and pixel width; a miss while drawing takes up the prepared
 * picture if there is one, else rasterises the SVG on the spot. UploadPrepared fills the cache
 * ahead of need, in bands within a time budget. At most one upload is under way, held in
 * uploading_, uploadTexture_ and uploadedRows_ together, and FinishUpload moves it into the cache.
 * A picture that cannot be made is cached as null, so drawing code must expect null.
 */
#include "platform/render/SpriteDraw.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/anim/SkeletonRenderer.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawOrder.h"
#include "platform/render/GroundRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/util/Log.h"
#include "platform/util/Paths.h"

namespace hw {

SpriteDraw::~SpriteDraw() {
    for (auto& [file, sizes] : textures_)
        for (auto& [width, tex] : sizes)
            if (tex) SDL_DestroyTexture(tex);
    // A half-filled texture is not in textures_ yet, so the loop above does not reach it.
    if (uploadTexture_) SDL_DestroyTexture(uploadTexture_);
}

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

SDL_Texture* SpriteDraw::Texture(const PictureKey& key) {
    // Drawn before its turn: a prepared picture is taken up at once, else made here.
    if (prepared_ && !(uploading_ && uploading_->key == key)) {
        if (auto picture = prepared_->Take(key)) {
            // There is room for one upload only, so the picture under way is completed before this
            // one takes its place.
            if (uploading_) FinishUpload();
            uploading_ = std::move(*picture);
        }
    }
    // True for the picture just taken and for one that UploadPrepared had partly uploaded; either
    // way its remaining rows go up now.
    if (uploading_ && uploading_->key == key) {
        FinishUpload();
        return textures_[key.file][key.width];
    }
    if (prepared_) prepared_->Drawn(key);
    ++madeWhileDrawing_;
    SDL_Texture* texture = nullptr;
    std::vector<std::uint32_t> pixels;
    std::string error;
    if (!RasteriseSvg(key.file, key.width, key.height, pixels, error))
        Log::Error(error);
    else if ((texture = MakeTexture(key)))
        SDL_UpdateTexture(texture, nullptr, pixels.data(), key.width * 4);
    // Stored even when null: a broken file is then logged and tried once, not at every frame that
    // draws it.
    textures_[key.file][key.width] = texture;
    return texture;
}

// Returns true when nothing is left to do for this picture: all its rows are up, another copy is
// in the cache, or no texture could be made. On false the texture and the row count are kept for
// the next call.
bool SpriteDraw::UploadRows(int rows) {
    const PictureKey& key = uploading_->key;
    if (!uploadTexture_) {
        // A copy made meanwhile (drawn first) wins; this one is dropped.
        auto byFile = textures_.find(std::string_view(key.file));
        if (byFile != textures_.end() && byFile->second.count(key.width)) return true;
        uploadTexture_ = MakeTexture(key);
        if (!uploadTexture_) return true;
    }
    int n = std::min(rows, key.height - uploadedRows_);
    SDL_Rect band{0, uploadedRows_, key.width, n};
    // The offset counts pixels and the pitch counts bytes: at width 100 with 20 rows done, the
    // band starts at pixel 2000 and each row is 400 bytes.
    SDL_UpdateTexture(uploadTexture_, &band, uploading_->pixels.data() + size_t(uploadedRows_) * size_t(key.width),
                      key.width * 4);
    uploadedRows_ += n;
    return uploadedRows_ >= key.height;
}

void SpriteDraw::FinishUpload() {
    // Asks for the full height, which UploadRows cuts to the rows still missing, so this also
    // completes a picture that is partly or wholly uploaded.
    while (!UploadRows(uploading_->key.height)) {
    }
    // Moved out first, since the key and the batch are still needed after uploading_ is emptied.
    PreparedPictures::Picture done = std::move(*uploading_);
    uploading_.reset();
    auto& sizes = textures_[done.key.file];
    // An entry already there wins, even a null one, and the texture made here is destroyed, or it
    // would leak. A null uploadTexture_ is stored as the mark of a failure.
    if (!sizes.count(done.key.width))
        sizes[done.key.width] = uploadTexture_;
    else if (uploadTexture_)
        SDL_DestroyTexture(uploadTexture_);
    if (prepared_) prepared_->Drawn(done.key);
    uploadTexture_ = nullptr;
    uploadedRows_ = 0;
    // Counted down for dropped and failed pictures too; otherwise the batch's open count would not
    // reach zero. The pixel count is widened before multiplying so that it cannot overflow an int.
    if (done.batch) {
        done.batch->uploaded += (long long)done.key.width * done.key.height;
        --done.batch->open;
    }
}

void SpriteDraw::UploadPrepared(double seconds) {
    if (!prepared_) return;
    using Clock = std::chrono::steady_clock;
    // The clock is read between bands, so a budget of zero uploads nothing, and a picture cut off
    // by the end of the budget goes on at the next call.
    const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    // Bands of a quarter of a megabyte, so the budget holds to within one band's upload.
    while (Clock::now() < end) {
        if (!uploading_) {
            auto next = prepared_->Next();
            if (!next) return;
            uploading_ = std::move(*next);
        }
        // A width of 1024 gives 64 rows, which is 64 x 1024 x 4 bytes. The lower bound of one row
        // keeps a picture wider than 65536 pixels from standing still.
        if (UploadRows(std::max(1, (1 << 16) / uploading_->key.width))) FinishUpload();
    }
}

SDL_Texture* SpriteDraw::TextureFor(const Sprite& sprite, float drawnWidthPixels) {
    int width = 0, height = 0;
    PictureSizeFor(sprite, drawnWidthPixels, width, height);
    // Looked up by the sprite's own name, so drawing makes no strings.
    auto byFile = textures_.find(std::string_view(sprite.file));
    // The entry found may be null, for a picture that failed before; it is returned as it is and
    // not tried again.
    if (byFile != textures_.end())
        if (auto it = byFile->second.find(width); it != byFile->second.end()) return it->second;
    return Texture({sprite.file, width, height});
}

void SpriteDraw::DrawSkeleton(const SkeletonRenderer& skeleton, const Camera& camera, float pixelsPerUnit) {
    const Color c = skeleton.color;
    const SDL_Color tint{Uint8(std::clamp(c.r, 0.0f, 1.0f) * 255), Uint8(std::clamp(c.g, 0.0f, 1.0f) * 255),
                         Uint8(std::clamp(c.b, 0.0f, 1.0f) * 255), Uint8(std::clamp(c.a, 0.0f, 1.0f) * 255)};
    // Two triangles that share the diagonal from corner 0 to corner 2.
    static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
    // Corners from the bottom left, counter-clockwise; the picture's top row is its first.
    static const SDL_FPoint kUv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    skeleton.ForEachAttachment([&](const RegionAttachment& a, const Vec2(&corners)[4]) {
        if (!a.sprite) return;
        // Measured along the edges, not along the screen axes, so a turned attachment still gets a
        // texture of its true size.
        float width = (corners[1] - corners[0]).Length() * pixelsPerUnit;
        float height = (corners[3] - corners[0]).Length() * pixelsPerUnit;
        if (width < 1 || height < 1) return;
        SDL_Texture* tex = TextureFor(*a.sprite, width);
        if (!tex) return;
        SDL_Vertex quad[4];
        for (int k = 0; k < 4; ++k) {
            Vec2 p = camera.WorldToScreen(corners[k]);
            quad[k] = {{p.x, p.y}, tint, kUv[k]};
        }
        SDL_RenderGeometry(renderer_, tex, quad, 4, kQuad, 6);
    });
}

// Draws in the order collected, later renderers over earlier ones. The result counts sprites
// really drawn, but each skeleton, ground and particle system counts even if nothing of it was
// visible. A renderer of another type is passed over.
int SpriteDraw::DrawWorld(Engine& engine, const Camera& camera) {
    CollectDrawOrder(engine, order_);
    // orthographicSize is half the height of the view in world units: a screen 720 pixels high
    // with size 5 gives 72 pixels per unit.
    const float pixelsPerUnit = float(engine.screenHeight()) / (2 * camera.orthographicSize);
    const float cameraRotation = camera.transform().rotation();
    int drawn = 0;
    for (Renderer* r : order_) {
        if (auto* sr = dynamic_cast<SpriteRenderer*>(r)) {
            if (!sr->sprite) continue;
            Vec2 size = sr->DrawnSize() * pixelsPerUnit;
            if (size.x < 1 || size.y < 1) continue;
            SDL_Texture* tex = TextureFor(*sr->sprite, size.x);
            if (!tex) continue;
            Vec2 at = camera.WorldToScreen(sr->transform().position().xy());
            // The sprite's pivot is measured from the bottom and SDL's from the top: pivot y 0.25
            // on a height of 100 lies 75 pixels down. The same point places the rectangle and is
            // the centre of the turn.
            SDL_FPoint pivot{sr->sprite->pivot.x * size.x, (1 - sr->sprite->pivot.y) * size.y};
            SDL_FRect dst{at.x - pivot.x, at.y - pivot.y, size.x, size.y};
            Color c = sr->color;
            // The tint stays on the texture, which sprites of the same file and width share, so it
            // has to be set before every draw, white included.
            SDL_SetTextureColorMod(tex, Uint8(std::clamp(c.r, 0.0f, 1.0f) * 255), Uint8(std::clamp(c.g, 0.0f, 1.0f) * 255),
                                   Uint8(std::clamp(c.b, 0.0f, 1.0f) * 255));
            SDL_SetTextureAlphaMod(tex, Uint8(std::clamp(c.a, 0.0f, 1.0f) * 255));
            int flip = (sr->flipX ? SDL_FLIP_HORIZONTAL : 0) | (sr->flipY ? SDL_FLIP_VERTICAL : 0);
            // Screen angles turn clockwise, the world's counter-clockwise.
            double angle = -(sr->transform().rotation() - cameraRotation);
            // A sprite at 30 degrees under a camera at 10 gets -20, which SDL shows as 20 degrees
            // counter-clockwise.
            SDL_RenderCopyExF(renderer_, tex, nullptr, &dst, angle, &pivot, SDL_RendererFlip(flip));
            ++drawn;
        } else if (auto* skeleton = dynamic_cast<SkeletonRenderer*>(r)) {
            DrawSkeleton(*skeleton, camera, pixelsPerUnit);
            ++drawn;
        } else if (auto* ground = dynamic_cast<GroundRenderer*>(r)) {
            const auto& pts = ground->worldPoints();
            Bounds view = camera.ViewBounds();
            vertices_.clear();
            auto vertex = [&](Vec2 world, Color c) {
                Vec2 s = camera.WorldToScreen(world);
                vertices_.push_back({{s.x, s.y},
                                     {Uint8(c.r * 255), Uint8(c.g * 255), Uint8(c.b * 255), Uint8(c.a * 255)},
                                     {0, 0}});
            };
            auto quad = [&](Vec2 a, Vec2 b, Vec2 c, Vec2 d, Color col) {
                vertex(a, col), vertex(b, col), vertex(c, col);
                vertex(a, col), vertex(c, col), vertex(d, col);
            };
            for (size_t i = 0; i + 1 < pts.size(); ++i) {
                Vec2 a = pts[i], b = pts[i + 1];
                // Skips segments more than one unit outside the view at the sides. With a view
                // from 0 to 20, a segment from -3 to -1.5 is skipped and one from -3 to -0.5 is
                // drawn. Taking the larger and smaller x makes it work for points running either
                // way.
                if (std::max(a.x, b.x) < view.Min().x - 1 || std::min(a.x, b.x) > view.Max().x + 1) continue;
                Vec2 down{0, -ground->depth}, grass{0, -ground->topThickness};
                // Both bands hang straight down from the line, whatever its slope. The fill comes
                // first because triangles are drawn in list order and the top band must cover it.
                quad(a, b, b + down, a + down, ground->fillColor);
                quad(a, b, b + grass, a + grass, ground->topColor);
            }
            // With no texture the vertex colours alone are drawn, and with no index list each
            // three vertices in a row make a triangle.
            if (!vertices_.empty())
                SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), int(vertices_.size()), nullptr, 0);
            ++drawn;
        } else if (auto* ps = dynamic_cast<ParticleSystem*>(r)) {
            DrawParticles(*ps, camera, pixelsPerUnit);
            ++drawn;
        }
    }
    return drawn;
}

void SpriteDraw::DrawParticles(const ParticleSystem& ps, const Camera& camera, float pixelsPerUnit) {
    const Color c = ps.color;
    auto rgba = [&c](float fade) {
        auto byte = [](float v) { return Uint8(std::clamp(v, 0.0f, 1.0f) * 255); };
        // Fading lowers the alpha alone; the colour stays the emitter's.
        return SDL_Color{byte(c.r), byte(c.g), byte(c.b), byte(c.a * fade)};
    };
    // One picture for the whole emitter, made for its largest particle.
    SDL_Texture* tex = ps.sprite ? TextureFor(*ps.sprite, ps.largestSize() * pixelsPerUnit) : nullptr;
    // Reached without a sprite and also when its texture could not be made: the particles then
    // show as plain squares, at least 2 pixels wide so that they stay visible.
    if (!tex) {
        for (auto& p : ps.particles()) {
            Vec2 s = camera.WorldToScreen(p.position);
            float side = std::max(2.0f, ps.SizeOf(p) * pixelsPerUnit);
            SDL_Color col = rgba(ParticleSystem::FadeOf(p));
            SDL_SetRenderDrawColor(renderer_, col.r, col.g, col.b, col.a);
            SDL_FRect q{s.x - side / 2, s.y - side / 2, side, side};
            SDL_RenderFillRectF(renderer_, &q);
        }
        return;
    }
    // Every particle a textured square, drawn in one call.
    vertices_.clear();
    for (auto& p : ps.particles()) {
        Vec2 s = camera.WorldToScreen(p.position);
        // Half the side, as the square is built around its centre: size 0.5 at 72 pixels per unit
        // is 36 pixels, so h is 18.
        float h = std::max(1.0f, ps.SizeOf(p) * pixelsPerUnit) * 0.5f;
        SDL_Color col = rgba(ParticleSystem::FadeOf(p));
        // The corners run clockwise from the top left, each with the matching corner of the
        // picture.
        SDL_Vertex a{{s.x - h, s.y - h}, col, {0, 0}}, b{{s.x + h, s.y - h}, col, {1, 0}},
            d{{s.x + h, s.y + h}, col, {1, 1}}, e{{s.x - h, s.y + h}, col, {0, 1}};
        vertices_.insert(vertices_.end(), {a, b, d, a, d, e});
    }
    if (vertices_.empty()) return;
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    SDL_SetTextureBlendMode(tex, ps.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, tex, vertices_.data(), int(vertices_.size()), nullptr, 0);
    // The texture is cached and may be used by sprites too, which do not set a blend mode; left
    // additive, they would be drawn as glowing.
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
}

}  // namespace hw
