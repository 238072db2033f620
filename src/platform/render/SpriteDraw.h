#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <SDL_render.h>

struct SDL_Renderer;
struct SDL_Texture;

namespace hw {

class Engine;
class Camera;
class Renderer;
class SkeletonRenderer;
struct Sprite;

// Draws every visible sprite and particle emitter through a camera, back to front. Sprites are
// SVG files rasterised once per size step at the window's scale and kept as textures: those of
// every loaded scene (hidden and pooled objects too) when the scenes or the window's height
// change, the rest when first drawn.
class SpriteDraw {
public:
    explicit SpriteDraw(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~SpriteDraw();
    SpriteDraw(const SpriteDraw&) = delete;
    SpriteDraw& operator=(const SpriteDraw&) = delete;

    // Returns how many renderers it drew.
    int DrawWorld(Engine& engine, const Camera& camera);
    // The sprite's texture for drawing it this many pixels wide (the UI draws with it too).
    SDL_Texture* TextureFor(const Sprite& sprite, float drawnWidthPixels);
    // How many textures it has rasterised so far.
    std::size_t textureCount() const;

private:
    SDL_Texture* Texture(const std::string& file, int width, int height);
    // Rasterises what the loaded scenes' sprite and skeleton renderers will draw at this scale.
    void Prepare(Engine& engine, float pixelsPerUnit);
    void DrawSkeleton(const SkeletonRenderer& skeleton, const Camera& camera, float pixelsPerUnit);

    SDL_Renderer* renderer_;
    // By file, then width; looked up by the sprite's own name, so drawing makes no strings.
    std::map<std::string, std::map<int, SDL_Texture*>, std::less<>> textures_;
    std::vector<Renderer*> order_;
    std::vector<SDL_Vertex> vertices_;
    std::uint64_t preparedScenes_ = ~std::uint64_t(0);
    int preparedHeight_ = 0;
};

}  // namespace hw
