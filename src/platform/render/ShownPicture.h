#pragma once
#include <functional>

#include "platform/render/DrawList.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace hw {

// The picture on the screen and the list that drew it. A new frame's list that makes the same
// picture is not drawn at all; one that changed a small part of it is drawn in that part only,
// into a canvas of the window's size that keeps the picture, which is then copied to the window;
// one that changed most of it is drawn whole, straight to the window.
class ShownPicture {
public:
    explicit ShownPicture(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~ShownPicture();
    ShownPicture(const ShownPicture&) = delete;
    ShownPicture& operator=(const ShownPicture&) = delete;

    enum class Drawn { Nothing, Part, Whole };
    // Draws `frame` into the renderer's target as its picture needs, which then is the picture
    // shown (`frame` gets the list that was); Nothing when the picture is the same. `whole` draws
    // all of it straight to the target, with `atMark` at the list's mark.
    Drawn Show(DrawList& frame, int width, int height, bool whole, const std::function<void()>& atMark = {});
    // The screen may not show the picture any more (the window was covered, or a texture it
    // drew is gone): the next frame is drawn whole.
    void Forget() { known_ = false; }
    // Draws the picture shown again, straight to the target (so that it can be read back).
    void DrawAgain() const;
    // The list of the picture shown.
    const DrawList& shown() const { return shown_; }
    // Whether the canvas is held (frames drawn whole let it go).
    bool holdsCanvas() const { return canvas_ != nullptr; }
    static constexpr int kFramesBeforeCanvasGoes = 60;

private:
    // The canvas at this size; false when the renderer cannot draw into one.
    bool Canvas(int width, int height);

    SDL_Renderer* renderer_;
    DrawList shown_;
    bool known_ = false;  // the screen shows what shown_ draws
    SDL_Texture* canvas_ = nullptr;
    bool canvasHolds_ = false;  // the canvas holds that picture too
    bool canvasFailed_ = false;
    int framesWithoutCanvas_ = 0;  // drawn whole in a row
};

}  // namespace hw
