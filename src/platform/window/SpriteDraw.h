#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/window/ScenePictures.h"

#include <SDL_render.h>

struct SDL_Renderer;
struct SDL_Texture;

namespace hw {

class RenderRegistry;
class World;
class Camera;
class DrawList;
class ParticleSystem;
class Renderer;
class Scene;
class SkeletonRenderer;
struct Sprite;

// Draws every visible sprite and particle emitter through a camera, back to front. Sprites are
// SVG files rasterised once per size step at the window's scale and kept as textures; a scene
// loaded in the background has its pictures rasterised off the main thread, and they are
// uploaded a slice a frame (UploadPrepared) or at once when drawn first.
//
// A texture belongs to the scenes that drew it or had it prepared, and goes when the last of
// them is unloaded, at the end of the first frame that does not draw it. Past a cap on their
// bytes, the textures drawn longest ago go first, once two seconds have not drawn them (one
// drawn again is made again then).
class SpriteDraw {
public:
    explicit SpriteDraw(SDL_Renderer* renderer, std::shared_ptr<PreparedPictures> prepared = nullptr);
    ~SpriteDraw();
    SpriteDraw(const SpriteDraw&) = delete;
    SpriteDraw& operator=(const SpriteDraw&) = delete;

    // Draws the world's renderers at once; returns how many it drew.
    int DrawWorld(const World& world, const Camera& camera);
    // Adds the drawing of the world's renderers to the frame's list; returns how many it drew.
    int DrawWorld(const World& world, const Camera& camera, DrawList& list);
    int DrawWorld(const World& world, const RenderRegistry& render, const Camera& camera, DrawList& list);
    // The sprite's texture for drawing it this many pixels wide (the UI draws with it too), held
    // for `owner` (null: for no scene; it goes once a frame does not draw it).
    SDL_Texture* TextureFor(const Sprite& sprite, float drawnWidthPixels, const Scene* owner = nullptr);
    // Whether that texture has no see-through pixel (made if it is not held yet).
    bool Opaque(const Sprite& sprite, float drawnWidthPixels, const Scene* owner = nullptr);
    // Uploads prepared pictures for about this many seconds, a band of rows at a time.
    void UploadPrepared(double seconds);
    // How many pictures drawing had to rasterise itself, none being prepared.
    int picturesMadeWhileDrawing() const { return madeWhileDrawing_; }

    // A frame begins: what it draws is drawn most recently.
    void BeginFrame() { ++frame_; }
    // The frame is drawn: textures that no scene holds and this frame did not draw go, and then
    // those past the cap, drawn longest ago first, of those two seconds have not drawn.
    void EndFrame();
    // The scene is gone: it holds no texture any more.
    void SceneLeaving(const Scene& scene);
    // Bytes of the textures held; the cap on them.
    long long textureBytes() const { return bytes_; }
    void SetTextureCap(long long bytes) { cap_ = bytes; }
    int textureCount() const;
    // Whether a texture of this file at this width is held (tests).
    bool Holds(const std::string& file, int width) const;
    // Goes up whenever a texture goes, so a list that named it is not drawn again.
    std::uint64_t texturesFreed() const { return freed_; }

private:
    struct Held {
        SDL_Texture* texture = nullptr;
        int height = 0;
        bool opaque = false;
        std::uint64_t lastDrawn = 0;
        std::vector<const Scene*> owners;
    };
    // A picture not yet held: prepared, or made here.
    Held& Texture(const PictureKey& key);
    // `opaque`: the picture has no see-through pixel (what covers the screen hides what is under it).
    Held& Hold(const PictureKey& key, SDL_Texture* texture, bool opaque);
    Held* Find(const Sprite& sprite, float drawnWidthPixels, PictureKey& key);
    void Drop(std::map<int, Held>& sizes, std::map<int, Held>::iterator it, const std::string& file);
    SDL_Texture* MakeTexture(const PictureKey& key);
    // Uploads the next band of rows of the picture being taken up; true once it is whole.
    bool UploadRows(int rows);
    void FinishUpload();
    void DrawSkeleton(const SkeletonRenderer& skeleton, const Camera& camera, float pixelsPerUnit, DrawList& list);
    void DrawParticles(const ParticleSystem& particles, const Camera& camera, float pixelsPerUnit, DrawList& list);

    SDL_Renderer* renderer_;
    std::shared_ptr<PreparedPictures> prepared_;
    // The prepared picture being uploaded, its texture and the rows done.
    std::optional<PreparedPictures::Picture> uploading_;
    SDL_Texture* uploadTexture_ = nullptr;
    int uploadedRows_ = 0;
    int madeWhileDrawing_ = 0;
    // By file, then width; looked up by the sprite's own name, so drawing makes no strings.
    std::map<std::string, std::map<int, Held>, std::less<>> textures_;
    long long bytes_ = 0;
    long long cap_ = 48ll << 20;
    std::uint64_t frame_ = 1;
    std::uint64_t freed_ = 0;
    struct Evictable {
        std::uint64_t lastDrawn;
        const std::string* file;
        int width;
    };
    std::vector<Evictable> evictable_;
    std::unique_ptr<DrawList> immediate_;  // DrawWorld(world, camera)'s
    std::vector<Renderer*> order_;
    std::vector<SDL_Vertex> vertices_;
};

}  // namespace hw
