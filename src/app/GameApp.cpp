#include "app/GameApp.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <thread>

#include "platform/core/ClassState.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/render/SdlWindow.h"
#include "platform/util/Log.h"
#include "platform/util/Paths.h"

namespace hw {

int RunGame(const RunOptions& o) {
    if (o.dataDir) Paths::SetDataDir(*o.dataDir);
    Log::SetFile(Paths::DataDir() / "log.txt");

    Engine engine(EngineOptions{.headless = o.headless});
    std::unique_ptr<SdlWindow> window;
    if (!o.headless) {
        std::string error;
        window = SdlWindow::Open(engine, "Hillwreck", error);
        if (!window) {
            std::cerr << "hillwreck: cannot open a window (" << error << "); run with --headless\n";
            return 1;
        }
        engine.SetRenderBackend(window.get());
        engine.SetEventPoller([&] { window->PollEvents(engine); });
    }

    std::string scene;
    if (o.scene) {
        scene = *o.scene;
    } else {
        auto& order = engine.scenes().buildOrder();
        if (order.empty()) {
            std::cerr << "hillwreck: " << engine.scenes().lastError() << "\n";
            return 1;
        }
        scene = order.front();
    }
    if (!engine.scenes().LoadSceneNow(scene)) {
        std::cerr << "hillwreck: " << engine.scenes().lastError() << "\n";
        return 1;
    }

    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    long long frames = 0;
    while (!engine.quitRequested()) {
        if (o.frames && frames >= *o.frames) break;
        if (o.seconds && engine.clock().time() + 1e-9 >= *o.seconds) break;
        float dt;
        if (o.headless) {
            // Headless frames all take one frame of the target rate, so runs repeat exactly.
            dt = engine.clock().HeadlessFrameTime();
        } else {
            auto now = Clock::now();
            dt = std::chrono::duration<float>(now - last).count();
            last = now;
        }
        engine.RunFrame(dt);
        ++frames;
        if (!o.headless) {
            if (engine.input().GetKeyDown(Key::Escape)) engine.RequestQuit();
            int fps = engine.clock().targetFrameRate();
            if (fps > 0) {
                auto target = last + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
                std::this_thread::sleep_until(target);
            }
        }
    }

    int status = 0;
    if (o.screenshot && window) {
        std::string error;
        if (!window->SaveScreenshot(*o.screenshot, error)) {
            std::cerr << "hillwreck: " << error << "\n";
            status = 1;
        }
    } else if (o.screenshot) {
        std::cerr << "hillwreck: --screenshot needs a window (leave out --headless)\n";
        status = 2;
    }
    if (o.dumpState) std::cout << ClassState::DumpAll().dump() << std::endl;
    return status;
}

}  // namespace hw
