/*
 * Opens an SDL window, passes its events to the engine and draws each frame. Open starts SDL, then
 * makes the window, the renderer and the helpers that draw with it. RenderFrame clears, uploads a
 * share of the prepared pictures, draws the world, then the UI, and presents. The picture worker,
 * the scene warmups and SpriteDraw share one PreparedPictures, through which pictures of a loading
 * scene reach the renderer.
 */
#include "platform/render/SdlWindow.h"

#include <SDL.h>
#include <cairo.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/DebugDraw.h"
#include "platform/render/SpriteDraw.h"
#include "platform/render/SpritePictures.h"
#include "platform/ui/UiDraw.h"

namespace hw {

std::unique_ptr<SdlWindow> SdlWindow::Open(Engine& engine, const std::string& title, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // Without a display SDL falls back to a driver that shows nothing; a player asked for a
    // window, so that is an error unless that driver was asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    // With SDL_VIDEODRIVER unset and the driver "dummy" this is an error; with it set to "dummy",
    // in upper or lower case, the start goes on.
    if (driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0) &&
        !(asked && SDL_strcasecmp(asked, driver) == 0)) {
        error = std::string("no display to show a window on: SDL could only start its '") + driver +
                "' video driver; set DISPLAY (or WAYLAND_DISPLAY)";
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    // Game controllers are welcome but not needed.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    // From here on a failed return needs no clean-up of its own: the destructor of w quits the SDL
    // subsystems and skips a window or renderer that is still null.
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
    w->prepared_ = std::make_shared<PreparedPictures>();
    w->sprites_ = std::make_unique<SpriteDraw>(w->renderer_, w->prepared_);
    w->pictureWorker_ = std::make_unique<PictureWorker>(w->prepared_);
    return w;
}

SdlWindow::~SdlWindow() {
    // The order matters: ui_ was built from *sprites_ and goes before it, and sprites_ destroys
    // its textures, which must happen before SDL_DestroyRenderer, as that frees the renderer's
    // remaining textures itself.
    pictureWorker_.reset();
    ui_.reset();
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
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) engine.PostFocusChange(false);
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) engine.PostFocusChange(true);
                // SDL sends this for sizes set by the program as well as by the user, so the
                // engine also hears of a switch to fullscreen.
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) engine.SetScreenSize(e.window.data1, e.window.data2);
                break;
            case SDL_KEYDOWN:
                // Leaves the switch, so a held key reaches input_ once and a held F11 does not
                // flicker between the two modes.
                if (e.key.repeat) break;
                if (e.key.keysym.sym == SDLK_F3) debugOverlay = !debugOverlay;
                if (e.key.keysym.sym == SDLK_F11) ToggleFullscreen();
                input_.Handle(e, engine);
                break;
            case SDL_CONTROLLERDEVICEADDED:
                // In this event `which` is a device index, as the open call wants, not an instance
                // id. The pad stays open until the destructor closes it.
                if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) pads_.push_back(pad);
                break;
            default: input_.Handle(e, engine); break;
        }
    }
}

void SdlWindow::ToggleFullscreen() {
    // The constant includes the plain SDL_WINDOW_FULLSCREEN bit, so either kind of fullscreen
    // counts and goes back to a window.
    bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void SdlWindow::RenderFrame(Engine& engine) {
    // Without a main camera the frame is black with just the UI on it, but uploads still go on.
    Camera* cam = Camera::main();
    Color bg = cam ? cam->backgroundColor : Color{0, 0, 0, 1};
    SDL_SetRenderDrawColor(renderer_, Uint8(bg.r * 255), Uint8(bg.g * 255), Uint8(bg.b * 255), 255);
    SDL_RenderClear(renderer_);
    // Pictures of a scene loading in the background, a slice of each frame as the load's priority
    // allows; a sprite drawn before its turn is taken up whole as it is drawn.
    static constexpr double kUploadSeconds[] = {0.002, 0.004, 0.008, 0.016};
    // The priority's value is the index, so it must stay within 0 to 3: 0 allows 2 ms of uploads a
    // frame, 3 allows 16 ms. Done before the world is drawn, so that this frame can already use
    // what was finished.
    sprites_->UploadPrepared(kUploadSeconds[static_cast<int>(engine.scenes().backgroundLoadingPriority)]);
    if (cam) {
        sprites_->DrawWorld(engine, *cam);
        if (debugOverlay) DrawPhysicsShapes(engine, *cam, renderer_);
    }
    // The UI over the world, in window pixels.
    if (!ui_) ui_ = std::make_unique<UiDraw>(renderer_, *sprites_);
    ui_->Draw(engine);
    SDL_RenderPresent(renderer_);
}

std::unique_ptr<SceneWarmup> SdlWindow::MakeSceneWarmup(Engine& engine) {
    return std::make_unique<SpriteWarmup>(prepared_, engine.screenWidth(), engine.screenHeight());
}

void SdlWindow::SceneArriving(Engine& engine, const Scene& scene) {
    pictureWorker_->SceneArriving(scene, engine.screenWidth(), engine.screenHeight());
}

bool SdlWindow::SaveScreenshot(const std::string& pngFile, std::string& error) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) {
        error = SDL_GetError();
        return false;
    }
    // RGB24 pixels take 32 bits with the top byte unused, the same layout as SDL's ARGB8888, so
    // rows are read straight into the surface and the alpha is ignored.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_surface_flush(surface);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, cairo_image_surface_get_data(surface),
                             cairo_image_surface_get_stride(surface)) != 0) {
        error = SDL_GetError();
        cairo_surface_destroy(surface);
        return false;
    }
    // Cairo has to be told that its pixels were written from outside before it uses the surface
    // again.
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
