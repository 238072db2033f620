#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/render/SpritePictures.h"

#include <SDL_render.h>

struct SDL_Renderer;
struct SDL_Texture;

namespace hw {

class Engine;
class Camera;
class ParticleSystem;
class Renderer;
class SkeletonRenderer;
struct Sprite;

// Draws every visible sprite and particle emitter through a camera, back to front. Sprites are
// SVG files rasterised once per size step at the window's scale and kept as textures; a scene
// loaded in the background has its pictures rasterised off the main thread, and they are
// uploaded a slice a frame (UploadPrepared) or at once when drawn first.
class SpriteDraw {
public:
    explicit SpriteDraw(SDL_Renderer* renderer, std::shared_ptr<PreparedPictures> prepared = nullptr)
        : renderer_(renderer), prepared_(std::move(prepared)) {}
    ~SpriteDraw();
    SpriteDraw(const SpriteDraw&) = delete;
    SpriteDraw& operator=(const SpriteDraw&) = delete;

    // Returns how many renderers it drew.
    int DrawWorld(Engine& engine, const Camera& camera);
    // The sprite's texture for drawing it this many pixels wide (the UI draws with it too).
    SDL_Texture* TextureFor(const Sprite& sprite, float drawnWidthPixels);
    // Uploads prepared pictures for about this many seconds, a band of rows at a time.
    void UploadPrepared(double seconds);
    // How many pictures drawing had to rasterise itself, none being prepared.
    int picturesMadeWhileDrawing() const { return madeWhileDrawing_; }

private:
    // A picture not yet held: prepared, or made here.
    SDL_Texture* Texture(const PictureKey& key);
    SDL_Texture* MakeTexture(const PictureKey& key);
    // Uploads the next band of rows of the picture being taken up; true once it is whole.
    bool UploadRows(int rows);
    void FinishUpload();
    void DrawSkeleton(const SkeletonRenderer& skeleton, const Camera& camera, float pixelsPerUnit);
    void DrawParticles(const ParticleSystem& particles, const Camera& camera, float pixelsPerUnit);

    SDL_Renderer* renderer_;
    std::shared_ptr<PreparedPictures> prepared_;
    // The prepared picture being uploaded, its texture and the rows done.
    std::optional<PreparedPictures::Picture> uploading_;
    SDL_Texture* uploadTexture_ = nullptr;
    int uploadedRows_ = 0;
    int madeWhileDrawing_ = 0;
    // By file, then width; looked up by the sprite's own name, so drawing makes no strings.
    std::map<std::string, std::map<int, SDL_Texture*>, std::less<>> textures_;
    std::vector<Renderer*> order_;
    std::vector<SDL_Vertex> vertices_;
};

}  // namespace hw
