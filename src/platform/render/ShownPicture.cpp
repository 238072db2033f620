#include "platform/render/ShownPicture.h"

#include <SDL.h>

#include <utility>

namespace hw {

ShownPicture::~ShownPicture() {
    if (canvas_) SDL_DestroyTexture(canvas_);
}

ShownPicture::Drawn ShownPicture::Show(DrawList& frame, int width, int height, bool whole,
                                       const std::function<void()>& atMark) {
    SDL_Rect changed{0, 0, width, height};
    bool part = !whole && known_ && frame.ChangedArea(shown_, width, height, changed);
    if (part && changed.w == 0) return Drawn::Nothing;
    // Drawn whole when most of it changed: a copy of the canvas would cost more than it saves.
    if (part && 2ll * changed.w * changed.h > 1ll * width * height) part = false;
    Drawn drawn = Drawn::Whole;
    if (part && Canvas(width, height)) {
        framesWithoutCanvas_ = 0;
        SDL_SetRenderTarget(renderer_, canvas_);
        if (canvasHolds_) {
            frame.Submit(renderer_, {}, &changed);
            drawn = Drawn::Part;
        } else {
            frame.Submit(renderer_);
        }
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderCopy(renderer_, canvas_, nullptr, nullptr);
        canvasHolds_ = true;
    } else {
        frame.Submit(renderer_, atMark);
        canvasHolds_ = false;
        // A picture that changes all over (a section as the car drives) needs no canvas: it goes
        // after two seconds of them.
        if (canvas_ && ++framesWithoutCanvas_ >= kFramesBeforeCanvasGoes) {
            SDL_DestroyTexture(canvas_);
            canvas_ = nullptr;
        }
    }
    std::swap(frame, shown_);
    known_ = true;
    return drawn;
}

void ShownPicture::DrawAgain() const { shown_.Submit(renderer_); }

bool ShownPicture::Canvas(int width, int height) {
    if (canvasFailed_) return false;
    int w = 0, h = 0;
    if (canvas_ && (SDL_QueryTexture(canvas_, nullptr, nullptr, &w, &h) != 0 || w != width || h != height)) {
        SDL_DestroyTexture(canvas_);
        canvas_ = nullptr;
    }
    if (!canvas_) {
        canvasHolds_ = false;
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_TARGETTEXTURE))
            canvas_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
        if (!canvas_) {
            // Every changed frame is drawn whole then.
            canvasFailed_ = true;
            return false;
        }
        // Copied over the window as it is: its pixels replace the window's.
        SDL_SetTextureBlendMode(canvas_, SDL_BLENDMODE_NONE);
    }
    return true;
}

}  // namespace hw
