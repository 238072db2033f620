#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include <SDL_render.h>

namespace hw {

// One frame's drawing as the renderer's calls, in order, made before any is sent: the window
// keeps the list of the frame on the screen, so that a frame whose list is the same (the same
// picture) is neither drawn nor presented again, one that changed a corner is drawn again in that
// corner only, and a screenshot can draw the picture once more.
class DrawList {
public:
    // Room for a full HUD, so a frame that draws a little more than the last does not allocate.
    DrawList();
    // Empties the list for a new frame.
    void Reset();
    // The whole target in one colour.
    void Clear(SDL_Color color);
    // Triangles of a texture, tinted by their vertices; `blend` other than SDL_BLENDMODE_BLEND
    // (additive fire) holds for these triangles alone.
    void Geometry(SDL_Texture* texture, const SDL_Vertex* vertices, int count, const int* indices, int indexCount,
                  SDL_BlendMode blend = SDL_BLENDMODE_BLEND);
    // A texture copied into a rectangle turned about `pivot` (SDL_RenderCopyExF), tinted.
    void Copy(SDL_Texture* texture, const SDL_FRect& to, double angle, SDL_FPoint pivot, SDL_RendererFlip flip,
              SDL_Color tint);
    void FillRect(const SDL_FRect& rect, SDL_Color color);
    // Null: no clip.
    void Clip(const SDL_Rect* rect);
    // Where Submit calls its `atMark` (the physics overlay goes between the world and the UI).
    void Mark() { mark_ = commands_.size(); }

    // Draws the list; with `only`, nothing outside that rectangle changes.
    void Submit(SDL_Renderer* renderer, const std::function<void()>& atMark = {}, const SDL_Rect* only = nullptr) const;
    // Where drawing this list changes the picture that `shown` drew, in whole pixels of a target
    // this size: false when that is everywhere (the background or a clip changed), else the
    // rectangle (empty when the two lists make the same picture).
    bool ChangedArea(const DrawList& shown, int width, int height, SDL_Rect& area) const;

private:
    enum class Kind : std::uint8_t { Clear, Geometry, Copy, Fill, Clip, NoClip };
    struct Command {
        Kind kind = Kind::Clear;
        SDL_Texture* texture = nullptr;
        SDL_Color color{};
        SDL_RendererFlip flip = SDL_FLIP_NONE;
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        int first = 0, count = 0, firstIndex = 0, indexCount = 0;
        SDL_FRect rect{};
        SDL_Rect clip{};
        SDL_FPoint pivot{};
        double angle = 0;
        // The screen box it draws in (not compared: it follows from the rest).
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };
    // The same command with the same vertices.
    bool Same(std::size_t i, const DrawList& other, std::size_t j) const;
    void Push(Command c);

    std::vector<Command> commands_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::size_t mark_ = SIZE_MAX;
};

}  // namespace hw
