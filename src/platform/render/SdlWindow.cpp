#include "platform/render/SdlWindow.h"

#include <SDL.h>
#include <cairo.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/DebugDraw.h"
#include "platform/render/SpriteDraw.h"

namespace hw {
namespace {
Key MapKey(SDL_Keycode k) {
    switch (k) {
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_SPACE: return Key::Space;
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_RETURN: return Key::Return;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT: return Key::Shift;
        case SDLK_a: return Key::A;
        case SDLK_d: return Key::D;
        case SDLK_w: return Key::W;
        case SDLK_s: return Key::S;
        case SDLK_p: return Key::P;
        case SDLK_m: return Key::M;
        case SDLK_F3: return Key::F3;
        case SDLK_F12: return Key::F12;
        default: return Key::Unknown;
    }
}
Key MapButton(Uint8 b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: return Key::PadA;
        case SDL_CONTROLLER_BUTTON_B: return Key::PadB;
        case SDL_CONTROLLER_BUTTON_X: return Key::PadX;
        case SDL_CONTROLLER_BUTTON_Y: return Key::PadY;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return Key::PadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return Key::PadRight;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return Key::PadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return Key::PadDown;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return Key::PadLeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return Key::PadRightShoulder;
        case SDL_CONTROLLER_BUTTON_START: return Key::PadStart;
        case SDL_CONTROLLER_BUTTON_BACK: return Key::PadBack;
        default: return Key::Unknown;
    }
}
}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Open(Engine& engine, const std::string& title, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // Game controllers are welcome but not needed.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    w->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, engine.screenWidth(),
                                  engine.screenHeight(), SDL_WINDOW_RESIZABLE);
    if (!w->window_) {
        error = SDL_GetError();
        return nullptr;
    }
    w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_ACCELERATED);
    if (!w->renderer_) w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!w->renderer_) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(w->renderer_, SDL_BLENDMODE_BLEND);
    return w;
}

SdlWindow::~SdlWindow() {
    sprites_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlWindow::PollEvents(Engine& engine) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: engine.RequestQuit(); break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) engine.PostFocusChange(false);
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) engine.PostFocusChange(true);
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) engine.SetScreenSize(e.window.data1, e.window.data2);
                break;
            case SDL_KEYDOWN:
                if (e.key.repeat) break;
                if (e.key.keysym.sym == SDLK_F3) debugOverlay = !debugOverlay;
                engine.input().PostKey(MapKey(e.key.keysym.sym), true);
                break;
            case SDL_KEYUP: engine.input().PostKey(MapKey(e.key.keysym.sym), false); break;
            case SDL_CONTROLLERDEVICEADDED:
                if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) pads_.push_back(pad);
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                engine.input().PostKey(MapButton(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN);
                break;
            case SDL_CONTROLLERAXISMOTION: {
                // The left stick and the triggers act as buttons past a third of their travel.
                auto axisKeys = [&](Key negative, Key positive) {
                    bool neg = e.caxis.value < -11000, pos = e.caxis.value > 11000;
                    if (neg != padAxisHeld_[int(negative)]) engine.input().PostKey(negative, neg);
                    if (pos != padAxisHeld_[int(positive)]) engine.input().PostKey(positive, pos);
                    padAxisHeld_[int(negative)] = neg;
                    padAxisHeld_[int(positive)] = pos;
                };
                if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) axisKeys(Key::PadLeft, Key::PadRight);
                if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) axisKeys(Key::PadUp, Key::PadDown);
                if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) axisKeys(Key::Unknown, Key::PadRightShoulder);
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT)
                    engine.input().PostPointer({float(e.button.x), float(e.button.y)}, e.type == SDL_MOUSEBUTTONDOWN);
                break;
            default: break;
        }
    }
}

void SdlWindow::RenderFrame(Engine& engine) {
    Camera* cam = Camera::main();
    Color bg = cam ? cam->backgroundColor : Color{0, 0, 0, 1};
    SDL_SetRenderDrawColor(renderer_, Uint8(bg.r * 255), Uint8(bg.g * 255), Uint8(bg.b * 255), 255);
    SDL_RenderClear(renderer_);
    if (cam) {
        if (!sprites_) sprites_ = std::make_unique<SpriteDraw>(renderer_);
        sprites_->DrawWorld(engine, *cam);
        if (debugOverlay) DrawPhysicsShapes(engine, *cam, renderer_);
    }
    SDL_RenderPresent(renderer_);
}

bool SdlWindow::SaveScreenshot(const std::string& pngFile, std::string& error) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) {
        error = SDL_GetError();
        return false;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_surface_flush(surface);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, cairo_image_surface_get_data(surface),
                             cairo_image_surface_get_stride(surface)) != 0) {
        error = SDL_GetError();
        cairo_surface_destroy(surface);
        return false;
    }
    cairo_surface_mark_dirty(surface);
    cairo_status_t status = cairo_surface_write_to_png(surface, pngFile.c_str());
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        error = std::string("cannot write ") + pngFile + ": " + cairo_status_to_string(status);
        return false;
    }
    return true;
}

}  // namespace hw
