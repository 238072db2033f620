#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Input.h"

#include "platform/render/RenderBackend.h"
#include "platform/render/SdlInput.h"

struct SDL_Window;
struct SDL_Renderer;
struct _SDL_GameController;

namespace hw {

class Engine;
class SpriteDraw;
class PreparedPictures;
class PictureWorker;
class UiDraw;

// The desktop window: SDL2 events in, frames out. Draws every camera's view of the scene.
class SdlWindow : public RenderBackend {
public:
    // Null (with the reason in `error`) when no window can be opened.
    static std::unique_ptr<SdlWindow> Open(Engine& engine, const std::string& title, std::string& error);
    ~SdlWindow() override;

    void RenderFrame(Engine& engine) override;
    std::unique_ptr<SceneWarmup> MakeSceneWarmup(Engine& engine) override;
    void SceneArriving(Engine& engine, const Scene& scene) override;
    // Step 1 of the frame: window and input events.
    void PollEvents(Engine& engine);
    bool SaveScreenshot(const std::string& pngFile, std::string& error);

    SDL_Renderer* renderer() const { return renderer_; }
    // The physics shapes over the picture (F3).
    bool debugOverlay = false;

private:
    SdlWindow() = default;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SpriteDraw> sprites_;
    // Pictures of scenes being loaded, rasterised off the main thread, waiting to be uploaded.
    std::shared_ptr<PreparedPictures> prepared_;
    std::unique_ptr<PictureWorker> pictureWorker_;
    std::unique_ptr<UiDraw> ui_;
    void ToggleFullscreen();

    std::vector<_SDL_GameController*> pads_;
    SdlInput input_;
};

}  // namespace hw
