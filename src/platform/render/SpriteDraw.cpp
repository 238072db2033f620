#include "platform/render/SpriteDraw.h"

#include <SDL.h>
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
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
}

SDL_Texture* SpriteDraw::Texture(const std::string& file, int width, int height) {
    auto byFile = textures_.find(std::string_view(file));
    if (byFile != textures_.end())
        if (auto it = byFile->second.find(width); it != byFile->second.end()) return it->second;
    SDL_Texture* texture = nullptr;
    GError* err = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(Paths::Resource(file).c_str(), &err);
    if (handle) {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        cairo_t* cr = cairo_create(surface);
        RsvgRectangle viewport{0, 0, double(width), double(height)};
        rsvg_handle_render_document(handle, cr, &viewport, nullptr);
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        // Cairo keeps premultiplied colour; SDL blends straight colour.
        auto* px = reinterpret_cast<Uint32*>(cairo_image_surface_get_data(surface));
        int stride = cairo_image_surface_get_stride(surface) / 4;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                Uint32& p = px[y * stride + x];
                Uint32 a = p >> 24;
                if (a == 0 || a == 255) continue;
                auto un = [a](Uint32 c) { return std::min<Uint32>(255, (c * 255 + a / 2) / a); };
                p = (a << 24) | (un((p >> 16) & 255) << 16) | (un((p >> 8) & 255) << 8) | un(p & 255);
            }
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(cairo_image_surface_get_data(surface), width, height, 32,
                                                            cairo_image_surface_get_stride(surface),
                                                            SDL_PIXELFORMAT_ARGB8888);
        if (s) {
            texture = SDL_CreateTextureFromSurface(renderer_, s);
            SDL_FreeSurface(s);
        }
        if (texture) {
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            // Drawn between power-of-two steps of its size: smoothed, not with jagged edges.
            SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        }
        cairo_surface_destroy(surface);
        g_object_unref(handle);
    } else {
        Log::Error(Paths::Resource(file).string() + ": " + (err ? err->message : "cannot be drawn"));
        if (err) g_error_free(err);
    }
    textures_[file][width] = texture;
    return texture;
}

std::size_t SpriteDraw::textureCount() const {
    std::size_t n = 0;
    for (const auto& [file, sizes] : textures_) n += sizes.size();
    return n;
}

SDL_Texture* SpriteDraw::TextureFor(const Sprite& sprite, float drawnWidthPixels) {
    // A texture made for a larger size serves down to 2.5 times smaller, so the camera's zoom
    // (a fifth out) reuses the textures it has rather than rasterising every sprite anew.
    constexpr float kMostDownscale = 2.5f;
    if (auto byFile = textures_.find(std::string_view(sprite.file)); byFile != textures_.end()) {
        auto larger = byFile->second.lower_bound(int(std::ceil(drawnWidthPixels)));
        if (larger != byFile->second.end() && float(larger->first) <= drawnWidthPixels * kMostDownscale)
            return larger->second;
    }
    // Rasterised at the next power-of-two step of the drawn size, so zooming reuses textures.
    float want = std::max(drawnWidthPixels / sprite.widthPixels, 1.0f / 64);
    float step = std::exp2(std::ceil(std::log2(want)));
    int tw = std::clamp(int(std::lround(sprite.widthPixels * step)), 1, 4096);
    int th = std::clamp(int(std::lround(sprite.heightPixels * step)), 1, 4096);
    return Texture(sprite.file, tw, th);
}

namespace {
// How wide a skeleton's attachment is drawn, in pixels; 0 when it is too small to draw.
float AttachmentWidth(const Vec2 (&corners)[4], float pixelsPerUnit) {
    float width = (corners[1] - corners[0]).Length() * pixelsPerUnit;
    float height = (corners[3] - corners[0]).Length() * pixelsPerUnit;
    return width < 1 || height < 1 ? 0 : width;
}
}  // namespace

void SpriteDraw::Prepare(Engine& engine, float pixelsPerUnit) {
    for (Scene* scene : engine.scenes().LoadedScenes())
        for (const auto& object : scene->objects())
            for (const auto& component : object->components()) {
                if (auto* sr = dynamic_cast<SpriteRenderer*>(component.get())) {
                    Vec2 size = sr->DrawnSize() * pixelsPerUnit;
                    if (sr->sprite && size.x >= 1 && size.y >= 1) TextureFor(*sr->sprite, size.x);
                } else if (auto* skeleton = dynamic_cast<SkeletonRenderer*>(component.get())) {
                    skeleton->ForEachAttachment([&](const RegionAttachment& a, const Vec2(&corners)[4]) {
                        if (float width = AttachmentWidth(corners, pixelsPerUnit); a.sprite && width > 0)
                            TextureFor(*a.sprite, width);
                    });
                }
            }
}

void SpriteDraw::DrawSkeleton(const SkeletonRenderer& skeleton, const Camera& camera, float pixelsPerUnit) {
    const Color c = skeleton.color;
    const SDL_Color tint{Uint8(std::clamp(c.r, 0.0f, 1.0f) * 255), Uint8(std::clamp(c.g, 0.0f, 1.0f) * 255),
                         Uint8(std::clamp(c.b, 0.0f, 1.0f) * 255), Uint8(std::clamp(c.a, 0.0f, 1.0f) * 255)};
    static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
    // Corners from the bottom left, counter-clockwise; the picture's top row is its first.
    static const SDL_FPoint kUv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    skeleton.ForEachAttachment([&](const RegionAttachment& a, const Vec2(&corners)[4]) {
        float width = AttachmentWidth(corners, pixelsPerUnit);
        if (!a.sprite || width == 0) return;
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

int SpriteDraw::DrawWorld(Engine& engine, const Camera& camera) {
    CollectDrawOrder(engine, order_);
    const float pixelsPerUnit = float(engine.screenHeight()) / (2 * camera.viewSize());
    if (engine.scenes().loadedChanges() != preparedScenes_ || engine.screenHeight() != preparedHeight_) {
        preparedScenes_ = engine.scenes().loadedChanges();
        preparedHeight_ = engine.screenHeight();
        Prepare(engine, pixelsPerUnit);
    }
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
            SDL_FPoint pivot{sr->sprite->pivot.x * size.x, (1 - sr->sprite->pivot.y) * size.y};
            SDL_FRect dst{at.x - pivot.x, at.y - pivot.y, size.x, size.y};
            Color c = sr->color;
            SDL_SetTextureColorMod(tex, Uint8(std::clamp(c.r, 0.0f, 1.0f) * 255), Uint8(std::clamp(c.g, 0.0f, 1.0f) * 255),
                                   Uint8(std::clamp(c.b, 0.0f, 1.0f) * 255));
            SDL_SetTextureAlphaMod(tex, Uint8(std::clamp(c.a, 0.0f, 1.0f) * 255));
            int flip = (sr->flipX ? SDL_FLIP_HORIZONTAL : 0) | (sr->flipY ? SDL_FLIP_VERTICAL : 0);
            // Screen angles turn clockwise, the world's counter-clockwise.
            double angle = -(sr->transform().rotation() - cameraRotation);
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
                if (std::max(a.x, b.x) < view.Min().x - 1 || std::min(a.x, b.x) > view.Max().x + 1) continue;
                Vec2 down{0, -ground->depth}, grass{0, -ground->topThickness};
                quad(a, b, b + down, a + down, ground->fillColor);
                quad(a, b, b + grass, a + grass, ground->topColor);
            }
            if (!vertices_.empty())
                SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), int(vertices_.size()), nullptr, 0);
            ++drawn;
        } else if (auto* ps = dynamic_cast<ParticleSystem*>(r)) {
            float side = std::max(2.0f, ps->startSize * pixelsPerUnit);
            for (auto& p : ps->particles()) {
                Vec2 s = camera.WorldToScreen(p.position);
                float fade = p.lifetime > 0 ? 1 - p.age / p.lifetime : 1;
                Color c = ps->color;
                SDL_SetRenderDrawColor(renderer_, Uint8(c.r * 255), Uint8(c.g * 255), Uint8(c.b * 255),
                                       Uint8(std::clamp(c.a * fade, 0.0f, 1.0f) * 255));
                SDL_FRect q{s.x - side / 2, s.y - side / 2, side, side};
                SDL_RenderFillRectF(renderer_, &q);
            }
            ++drawn;
        }
    }
    return drawn;
}

}  // namespace hw
