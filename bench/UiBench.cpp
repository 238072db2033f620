// Costs of the UI: laying out a HUD-sized canvas, finding what a press hits, setting a long
// text again (what a changed label costs; an unchanged one is not set again), and a frame of the
// menu's garage and of its map.
#include <benchmark/benchmark.h>

#include <string>

#include <filesystem>

#include "platform/core/ClassState.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UiSystem.h"
#include "platform/util/Log.h"
#include "platform/util/Paths.h"
#include "state/GameData.h"

namespace {

// Twenty panels of an image, a button with a caption and four labelled gauges: 200 graphics.
void BuildHud(hw::Scene* s) {
    auto* canvas = s->CreateObject("Canvas");
    canvas->AddComponent<hw::Canvas>();
    for (int p = 0; p < 20; ++p) {
        auto* panel = s->CreateObject("Panel " + std::to_string(p), &canvas->transform());
        auto* rt = panel->AddComponent<hw::RectTransform>();
        // Five columns by four rows, filled row by row: panel 7 is column 2, row 1, and lands at
        // (0, -100). The division p / 5 has to stay in integers, before the cast, to give a whole
        // row. The steps of 300 and 200 are each 20 more than the panel's sizeDelta.
        rt->anchoredPosition = {float(p % 5) * 300 - 600, float(p / 5) * 200 - 300};
        rt->sizeDelta = {280, 180};
        panel->AddComponent<hw::Image>();
        auto* button = s->CreateObject("Button", &panel->transform());
        button->AddComponent<hw::RectTransform>()->sizeDelta = {120, 50};
        button->AddComponent<hw::Image>();
        button->AddComponent<hw::Button>();
        auto* caption = s->CreateObject("Caption", &button->transform());
        caption->AddComponent<hw::RectTransform>()->sizeDelta = {110, 40};
        caption->AddComponent<hw::Label>()->text = "WEITER";
        // The gauges stand at x -90, -30, 30 and 90, and their values read 0, 37, 74 and 111 km/h.
        // Each adds an image and a label, which with the panel's image, the button's image and the
        // caption makes eleven for a panel.
        for (int g = 0; g < 4; ++g) {
            auto* gauge = s->CreateObject("Gauge", &panel->transform());
            auto* grt = gauge->AddComponent<hw::RectTransform>();
            grt->anchoredPosition = {float(g) * 60 - 90, 60};
            grt->sizeDelta = {50, 50};
            auto* image = gauge->AddComponent<hw::Image>();
            image->imageType = hw::ImageType::Filled;
            image->fillMethod = hw::FillMethod::Radial360;
            auto* value = s->CreateObject("Value", &gauge->transform());
            value->AddComponent<hw::RectTransform>()->sizeDelta = {50, 30};
            value->AddComponent<hw::Label>()->text = std::to_string(g * 37) + " km/h";
        }
    }
}

// Nothing changes the canvas between iterations and no frame runs in the loop, so the figure is
// that of Layout alone on the same tree. The two frames before the loop keep first-time work out
// of it.
void LayoutOfAHud(benchmark::State& state) {
    hw::Log::SetEcho(false);
    hw::Engine engine;
    BuildHud(engine.scenes().CreateScene("bench"));
    engine.RunFrames(2);
    for (auto _ : state) benchmark::DoNotOptimize(engine.ui().Layout().size());
}
BENCHMARK(LayoutOfAHud)->Unit(benchmark::kMicrosecond);

// A headless frame of the real menu scene (its layout included, as the window lays it out
// before drawing): 0 the garage, 1 the map (over the garage, which stays laid out below it).
void MenuFrame(benchmark::State& state) {
    // The library may call a benchmark function several times while it settles on an iteration
    // count, so each call starts over: the store is closed before the data directory changes, and
    // class state is reset before a new engine is made.
    hw::PrefsStore::Close();
    hw::Paths::SetDataDir(std::filesystem::temp_directory_path() / "hillwreck-bench-menu");
    hw::Log::SetEcho(false);
    hw::ClassState::ResetAll();
    {
        hw::Engine engine;
        GameData::SetShowTutorial(false);
        if (!engine.scenes().LoadSceneNow("menu")) {
            state.SkipWithError("the menu did not load");
            return;
        }
        bool settled = engine.RunSeconds(2);
        if (state.range(0) == 1) {
            if (auto* map = hw::GameObject::Find("Canvas/Garage/Buttons/MapButton"))
                if (auto* button = map->GetComponent<hw::Button>()) button->Click();
            // RunSeconds stands to the left of && so that this wait runs whatever the first one
            // gave; settled stays true only if both succeeded.
            settled = engine.RunSeconds(2) && settled;
        }
        if (!settled) {
            state.SkipWithError("the menu's clock stood still");
            return;
        }
        for (auto _ : state) engine.RunFrame();
        // This is the count after the last frame, and it has to be read before the block ends and
        // takes the engine with it.
        state.counters["drawn"] = double(engine.ui().drawItems().size());
    }
    hw::PrefsStore::Close();
}
BENCHMARK(MenuFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void HitTestOfAHud(benchmark::State& state) {
    hw::Log::SetEcho(false);
    hw::Engine engine;
    BuildHud(engine.scenes().CreateScene("bench"));
    engine.RunFrames(2);
    // The point is the same each time, so iterations are alike; handing the item found to
    // DoNotOptimize keeps the compiler from dropping the result as unused.
    for (auto _ : state) benchmark::DoNotOptimize(engine.ui().HitTest({20, 20}).item);
}
BENCHMARK(HitTestOfAHud)->Unit(benchmark::kMicrosecond);

void SettingALongTextShrunkToFit(benchmark::State& state) {
    const std::string intro =
        "Die Toten sind auferstanden, und das ganze Land wimmelt von Zombies. Nur noch eine Straße führt hinaus, "
        "über vier Etappen voller wilder Hügel. Steig ein, gib Vollgas und halte erst an, wenn du in Sicherheit bist!";
    hw::TextSettings settings;
    settings.fontSize = 48;
    settings.shrinkToFit = true;
    // One layout object takes the result of every call, so from the second iteration on it comes
    // in already filled by the call before. Making a new one is thus not part of the time.
    hw::TextLayout layout;
    for (auto _ : state) {
        hw::LayOutText(intro, {900, 300}, settings, layout);
        benchmark::DoNotOptimize(layout.scale);
    }
}
BENCHMARK(SettingALongTextShrunkToFit)->Unit(benchmark::kMicrosecond);

}  // namespace
