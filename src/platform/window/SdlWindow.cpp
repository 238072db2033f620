#include "platform/window/SdlWindow.h"

#include <SDL.h>
#include <cairo.h>
#include <unistd.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/ShownPicture.h"
#include "platform/time/FrameStats.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiSystem.h"
#include "platform/util/FreshFile.h"
#include "platform/util/Log.h"
#include "platform/window/DebugDraw.h"
#include "platform/window/ScenePictures.h"
#include "platform/window/ScreenCover.h"
#include "platform/window/SpriteDraw.h"
#include "platform/window/UiDraw.h"

namespace hw {

std::unique_ptr<SdlWindow> SdlWindow::Open(World& world, const std::string& title, const WindowPlacement& start,
                                           std::string& error) {
    // The desktop ties a window to its menu entry, and so to its icon, by the window's class
    // (X11's WM_CLASS, Wayland's app id); SDL reads them when the video starts. A class the
    // player set in the environment is kept.
    SDL_SetHint(SDL_HINT_APP_NAME, HILLWRECK_PRODUCT_NAME);
    SDL_setenv("SDL_VIDEO_X11_WMCLASS", HILLWRECK_WM_CLASS, 0);
    SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", HILLWRECK_DESKTOP_ID, 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // Without a display SDL falls back to a driver that shows nothing; a player asked for a
    // window, so that is an error unless that driver was asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0) &&
        !(asked && SDL_strcasecmp(asked, driver) == 0)) {
        error = std::string("no display to show a window on: SDL could only start its '") + driver +
                "' video driver; set DISPLAY (or WAYLAND_DISPLAY)";
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
#ifdef __GLIBC__
    // Pictures and textures are large and come and go with scenes: allocated apart from the heap
    // (at a fixed threshold, not glibc's rising one) they go back to the system when freed.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    // Game controllers are welcome but not needed.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    // A size kept from a larger screen is cut to this one, or the window's edges are out of reach.
    WindowPlacement placement = start;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0 &&
        (placement.width > usable.w || placement.height > usable.h)) {
        placement.width = std::min(placement.width, usable.w);
        placement.height = std::min(placement.height, usable.h);
        Log::Info("a window of " + std::to_string(start.width) + "x" + std::to_string(start.height) +
                  " does not fit the screen; it opens at " + std::to_string(placement.width) + "x" +
                  std::to_string(placement.height));
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | (placement.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    w->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, placement.width,
                                  placement.height, flags);
    if (!w->window_) {
        error = SDL_GetError();
        return nullptr;
    }
    w->placement_ = placement;
    int width = placement.width, height = placement.height;
    SDL_GetWindowSize(w->window_, &width, &height);
    world.SetScreenSize(width, height);
    w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_ACCELERATED);
    if (!w->renderer_) w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!w->renderer_) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(w->renderer_, SDL_BLENDMODE_BLEND);
    // The pictures of a loading scene wait for their upload a few megabytes at a time.
    w->prepared_ = std::make_shared<PreparedPictures>(std::size_t(2) << 20);
    w->sprites_ = std::make_unique<SpriteDraw>(w->renderer_, w->prepared_);
    w->pictureWorker_ = std::make_unique<PictureWorker>(w->prepared_);
    w->picture_ = std::make_unique<ShownPicture>(w->renderer_);
    return w;
}

bool SdlWindow::SetIcon(const std::string& svgFile, int size, std::string& error) {
    std::vector<std::uint32_t> pixels;
    if (!RasteriseSvg(svgFile, size, size, pixels, error)) return false;
    SDL_Surface* icon =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), size, size, 32, size * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!icon) {
        error = SDL_GetError();
        return false;
    }
    // SDL hands the window manager its own copy of the pixels.
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
    return true;
}

std::unique_ptr<SdlWindow> SdlWindow::Open(World& world, const std::string& title, std::string& error) {
    return Open(world, title, WindowPlacement{world.screenWidth(), world.screenHeight(), false}, error);
}

SdlWindow::~SdlWindow() {
    // An engine that outlives its window hears of no more scenes here.
    DetachFromEngine();
    // Loads still rasterising stop waiting for a window that takes nothing up any more.
    if (prepared_) prepared_->Close();
    pictureWorker_.reset();
    picture_.reset();
    ui_.reset();
    sprites_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlWindow::PollEvents(World& world) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) NoteSize(world, e.window.data1, e.window.data2);
                // What the window showed may be gone: the next frame is drawn whatever it holds.
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
                    e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    redrawDue_ = true;
                // Back from the task bar with the keyboard: the game has its focus again.
                if (e.window.event == SDL_WINDOWEVENT_RESTORED &&
                    (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS))
                    world.PostFocusChange(true);
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) leftAlt_ = rightAlt_ = false;
                input_.Handle(e, world);
                break;
            case SDL_KEYDOWN: {
                if (e.key.repeat) break;
                SDL_Keycode key = e.key.keysym.sym;
                if (key == SDLK_LALT) leftAlt_ = true;
                if (key == SDLK_RALT) rightAlt_ = true;
                bool alt = leftAlt_ || rightAlt_ || (e.key.keysym.mod & KMOD_ALT);
                if ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && alt) {
                    // Alt+Enter is the window's: the game does not hear that Enter.
                    ToggleFullscreen();
                    enterSwallowed_ = true;
                    break;
                }
                if (key == SDLK_F3) debugOverlay = !debugOverlay;
                if (key == SDLK_F11) ToggleFullscreen();
                if (key == SDLK_F12) screenshotDue_ = true;
                input_.Handle(e, world);
                break;
            }
            case SDL_KEYUP:
                if (e.key.keysym.sym == SDLK_LALT) leftAlt_ = false;
                if (e.key.keysym.sym == SDLK_RALT) rightAlt_ = false;
                if ((e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) && enterSwallowed_) {
                    enterSwallowed_ = false;
                    break;
                }
                input_.Handle(e, world);
                break;
            case SDL_CONTROLLERDEVICEADDED:
                if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) pads_.push_back(pad);
                break;
            default: input_.Handle(e, world); break;
        }
    }
}

void SdlWindow::NoteSize(World& world, int w, int h) {
    world.SetScreenSize(w, h);
    placement_.fullscreen = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    // The size to come back to is the one out of full screen.
    if (!placement_.fullscreen && (w != placement_.width || h != placement_.height)) {
        placement_.width = w;
        placement_.height = h;
        placementChanged_ = true;
    }
}

bool SdlWindow::TakePlacementChange() {
    bool changed = placementChanged_;
    placementChanged_ = false;
    return changed;
}

void SdlWindow::ToggleFullscreen() {
    bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        Log::Error(std::string("cannot switch full screen: ") + SDL_GetError());
        return;
    }
    // Back at the size it had before, whatever sizes the switch reported on the way.
    if (full) SDL_SetWindowSize(window_, placement_.width, placement_.height);
    placement_.fullscreen = !full;
    placementChanged_ = true;
}

void SdlWindow::RenderFrame(const FrameSources& frame) {
    const int w = frame.world.screenWidth(), h = frame.world.screenHeight();
    // Room for four windows' worth of pictures: a screen and the windows that open over it.
    sprites_->SetTextureCap(4ll * 4 * w * h);
    sprites_->BeginFrame();
    // Pictures of a scene loading in the background, a slice of each frame as the load's priority
    // allows; a sprite drawn before its turn is taken up whole as it is drawn.
    static constexpr double kUploadSeconds[] = {0.002, 0.004, 0.008, 0.016};
    sprites_->UploadPrepared(kUploadSeconds[static_cast<int>(frame.world.scenes().backgroundLoadingPriority)]);
    if (!ui_) ui_ = std::make_unique<UiDraw>(renderer_, *sprites_);

    // The frame as a list: what an opaque full-window image hides is left out.
    const std::vector<UiDrawItem>& items = frame.ui.Layout();
    bool covered = false;
    const std::size_t first = FirstSeenItem(
        items, w, h,
        [&](const Image& image, float widthPixels) {
            return sprites_->Opaque(*image.sprite, widthPixels, image.gameObject()->scene());
        },
        covered);
    Camera* cam = Camera::main();
    const Color bg = cam ? cam->backgroundColor : Color{0, 0, 0, 1};
    frame_.Reset();
    frame_.Clear({Uint8(bg.r * 255), Uint8(bg.g * 255), Uint8(bg.b * 255), 255});
    const bool world = cam && !covered;
    lastWorldDrawn_ = world ? sprites_->DrawWorld(frame.world, frame.render, *cam, frame_) : 0;
    frame_.Mark();
    lastUiDrawn_ = ui_->Draw(items, frame.ui.focusRing(), first, w, h, frame_);

    // The same picture as the one on the screen is not drawn again, and one that changed in a
    // corner is drawn there only.
    const bool overlay = debugOverlay && world;
    if (redrawDue_ || shownFreed_ != sprites_->texturesFreed()) picture_->Forget();
    redrawDue_ = false;
    const ShownPicture::Drawn drawn = picture_->Show(frame_, w, h, overlay || screenshotDue_, [&] {
        if (overlay) DrawPhysicsShapes(frame.world, *cam, renderer_);
    });
    shownFreed_ = sprites_->texturesFreed();
    sprites_->EndFrame();
    if (drawn == ShownPicture::Drawn::Nothing) return;
    ++framesShown_;
    // The driver's work and the picture file are not the game's time per frame.
    FrameStats::Scope driver(frame.stats, FrameStats::Phase::None);
    if (screenshotDue_) SaveScreenshotToFolder();
    SDL_RenderPresent(renderer_);
}

std::unique_ptr<SceneWarmup> SdlWindow::MakeSceneWarmup(const World& world) {
    return std::make_unique<SpriteWarmup>(prepared_, world.screenWidth(), world.screenHeight());
}

void SdlWindow::SceneArriving(const World& world, const Scene& scene) {
    pictureWorker_->SceneArriving(scene, world.screenWidth(), world.screenHeight());
}

void SdlWindow::SceneLeaving(const World&, const Scene& scene) { sprites_->SceneLeaving(scene); }

cairo_surface_t* SdlWindow::ReadFrame(std::string& error) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_surface_flush(surface);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, cairo_image_surface_get_data(surface),
                             cairo_image_surface_get_stride(surface)) != 0) {
        error = std::string("cannot read the frame: ") + SDL_GetError();
        cairo_surface_destroy(surface);
        return nullptr;
    }
    cairo_surface_mark_dirty(surface);
    return surface;
}

bool SdlWindow::SaveScreenshot(const std::string& pngFile, std::string& error) {
    // Drawn once more, whole and straight to the window: after a frame that showed nothing new
    // the window may hold no picture to read, and a picture kept in the canvas can differ from
    // one drawn whole in the smoothing of a few edge pixels.
    picture_->DrawAgain();
    cairo_surface_t* surface = ReadFrame(error);
    if (!surface) return false;
    cairo_status_t status = cairo_surface_write_to_png(surface, pngFile.c_str());
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        error = std::string("cannot write ") + pngFile + ": " + cairo_status_to_string(status);
        return false;
    }
    return true;
}

void SdlWindow::SaveScreenshotToFolder() {
    screenshotDue_ = false;
    auto fail = [](const std::string& why) { Log::Error("screenshot failed: " + why); };
    if (!screenshotFolder) return fail("no folder is set for screenshots");
    const std::filesystem::path folder = screenshotFolder();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return fail("cannot create the folder " + folder.string() + ": " + ec.message());
    std::string error;
    cairo_surface_t* surface = ReadFrame(error);
    if (!surface) return fail(error);
    std::filesystem::path file;
    int fd = CreateFreshFile(folder, "hillwreck-" + LocalTimestamp(), ".png", file, error);
    if (fd < 0) {
        cairo_surface_destroy(surface);
        return fail(error);
    }
    struct Sink {
        int fd;
        int error = 0;
    } sink{fd};
    cairo_status_t status = cairo_surface_write_to_png_stream(
        surface,
        [](void* closure, const unsigned char* data, unsigned int length) {
            auto* out = static_cast<Sink*>(closure);
            while (length > 0) {
                ssize_t n = ::write(out->fd, data, length);
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) {
                    out->error = n < 0 ? errno : EIO;
                    return CAIRO_STATUS_WRITE_ERROR;
                }
                data += n;
                length -= unsigned(n);
            }
            return CAIRO_STATUS_SUCCESS;
        },
        &sink);
    cairo_surface_destroy(surface);
    if (::close(fd) != 0 && sink.error == 0 && status == CAIRO_STATUS_SUCCESS) sink.error = errno;
    if (status != CAIRO_STATUS_SUCCESS || sink.error != 0) {
        // A picture cut short is no picture: the name goes back.
        std::filesystem::remove(file, ec);
        return fail("cannot write " + file.string() + ": " +
                    (sink.error ? std::strerror(sink.error) : cairo_status_to_string(status)));
    }
    Log::Info("screenshot saved: " + file.string());
}

}  // namespace hw
