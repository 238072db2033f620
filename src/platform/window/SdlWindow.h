#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Input.h"
#include "platform/render/DrawList.h"

#include "platform/window/RenderBackend.h"
#include "platform/window/SdlInput.h"

struct SDL_Window;
struct SDL_Renderer;
struct _SDL_GameController;
struct _cairo_surface;

namespace hw {

class World;
class SpriteDraw;
class PreparedPictures;
class PictureWorker;
class ShownPicture;
class UiDraw;

// The window's size out of full screen, and whether it is in full screen.
struct WindowPlacement {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool operator==(const WindowPlacement&) const = default;
};

// The desktop window: SDL2 events in, frames out. Draws every camera's view of the scene.
// F11 and Alt+Enter switch full screen, F12 saves the frame as a picture, F3 lays the physics
// shapes over it.
class SdlWindow : public RenderBackend {
public:
    // Null (with the reason in `error`) when no window can be opened.
    static std::unique_ptr<SdlWindow> Open(World& world, const std::string& title, const WindowPlacement& start,
                                           std::string& error);
    // Out of full screen, at the world's screen size.
    static std::unique_ptr<SdlWindow> Open(World& world, const std::string& title, std::string& error);
    ~SdlWindow() override;
    // The window's icon in the task bar and the switcher: an SVG below resources/ drawn at
    // size x size pixels. False, with the reason, when it cannot be drawn.
    bool SetIcon(const std::string& svgFile, int size, std::string& error);

    void RenderFrame(const FrameSources& frame) override;
    std::unique_ptr<SceneWarmup> MakeSceneWarmup(const World& world) override;
    void SceneArriving(const World& world, const Scene& scene) override;
    void SceneLeaving(const World& world, const Scene& scene) override;
    // Step 1 of the frame: window and input events.
    void PollEvents(World& world);
    bool SaveScreenshot(const std::string& pngFile, std::string& error);

    WindowPlacement placement() const { return placement_; }
    // True once after the placement changed (a resize, full screen on or off).
    bool TakePlacementChange();

    // Where F12 puts its pictures, asked at every press (the folder is made when missing).
    std::function<std::filesystem::path()> screenshotFolder;

    SDL_Renderer* renderer() const { return renderer_; }
    SDL_Window* sdlWindow() const { return window_; }
    // The physics shapes over the picture (F3).
    bool debugOverlay = false;
    // Frames that put a new picture on the screen (the others showed the same one again).
    long long framesShown() const { return framesShown_; }
    // What the last frame's list drew: renderers of the world, and UI graphics.
    int lastWorldDrawn() const { return lastWorldDrawn_; }
    int lastUiDrawn() const { return lastUiDrawn_; }
    // The window's textures of sprites.
    const SpriteDraw& sprites() const { return *sprites_; }
    SpriteDraw& sprites() { return *sprites_; }

private:
    SdlWindow() = default;
    void ToggleFullscreen();
    void NoteSize(World& world, int w, int h);
    // The frame as drawn so far; null with `error` set when it cannot be read.
    _cairo_surface* ReadFrame(std::string& error);
    void SaveScreenshotToFolder();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SpriteDraw> sprites_;
    // Pictures of scenes being loaded, rasterised off the main thread, waiting to be uploaded.
    std::shared_ptr<PreparedPictures> prepared_;
    std::unique_ptr<PictureWorker> pictureWorker_;
    std::unique_ptr<UiDraw> ui_;
    // The frame being made, and the picture on the screen.
    DrawList frame_;
    std::unique_ptr<ShownPicture> picture_;
    std::uint64_t shownFreed_ = 0;  // the textures freed when the picture shown was drawn
    bool redrawDue_ = false;
    long long framesShown_ = 0;
    int lastWorldDrawn_ = 0, lastUiDrawn_ = 0;
    WindowPlacement placement_;
    bool placementChanged_ = false;
    bool screenshotDue_ = false;
    // Alt+Enter: each Alt on its own (the script's keys carry no modifier state), and the
    // Enter that switched, whose release the game does not hear either.
    bool leftAlt_ = false, rightAlt_ = false, enterSwallowed_ = false;

    std::vector<_SDL_GameController*> pads_;
    SdlInput input_;
};

}  // namespace hw
