// Costs of the UI: laying out a HUD-sized canvas, finding what a press hits, and setting a
// long text again (what a changed label costs; an unchanged one is not set again).
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UiSystem.h"
#include "platform/util/Log.h"

namespace {

// Twenty panels of an image, a button with a caption and four labelled gauges: 200 graphics.
void BuildHud(hw::Scene* s) {
    auto* canvas = s->CreateObject("Canvas");
    canvas->AddComponent<hw::Canvas>();
    for (int p = 0; p < 20; ++p) {
        auto* panel = s->CreateObject("Panel " + std::to_string(p), &canvas->transform());
        auto* rt = panel->AddComponent<hw::RectTransform>();
        // Five columns 300 apart and four rows 200 apart, centred on the anchor. Panel 7 is in
        // column 2, row 1 and sits at (0, -100). p / 5 has to stay an integer division, or the
        // panels of one row would no longer share a height.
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
        for (int g = 0; g < 4; ++g) {
            auto* gauge = s->CreateObject("Gauge", &panel->transform());
            auto* grt = gauge->AddComponent<hw::RectTransform>();
            // Four gauges 50 wide at x -90, -30, 30 and 90, which leaves gaps of 10 and keeps the
            // row within the panel's width of 280.
            grt->anchoredPosition = {float(g) * 60 - 90, 60};
            grt->sizeDelta = {50, 50};
            auto* image = gauge->AddComponent<hw::Image>();
            image->imageType = hw::ImageType::Filled;
            image->fillMethod = hw::FillMethod::Radial360;
            auto* value = s->CreateObject("Value", &gauge->transform());
            value->AddComponent<hw::RectTransform>()->sizeDelta = {50, 30};
            // The values run 0, 37, 74 and 111, so the text lengths differ within a panel and
            // repeat from one panel to the next.
            value->AddComponent<hw::Label>()->text = std::to_string(g * 37) + " km/h";
        }
    }
}

// Only the call to Layout is timed; the engine, the canvas and two frames come before the loop.
// Handing the result's size to DoNotOptimize keeps the compiler from dropping the work.
void LayoutOfAHud(benchmark::State& state) {
    hw::Log::SetEcho(false);
    hw::Engine engine;
    BuildHud(engine.scenes().CreateScene("bench"));
    engine.RunFrames(2);
    for (auto _ : state) benchmark::DoNotOptimize(engine.ui().Layout().size());
}
BENCHMARK(LayoutOfAHud)->Unit(benchmark::kMicrosecond);

void HitTestOfAHud(benchmark::State& state) {
    hw::Log::SetEcho(false);
    hw::Engine engine;
    BuildHud(engine.scenes().CreateScene("bench"));
    engine.RunFrames(2);
    // The same point is asked for every time, so the figure is the cost at that spot and not an
    // average over the canvas.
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
    // Kept outside the loop, so each pass lays the text out into the object the last one filled.
    hw::TextLayout layout;
    for (auto _ : state) {
        hw::LayOutText(intro, {900, 300}, settings, layout);
        benchmark::DoNotOptimize(layout.scale);
    }
}
BENCHMARK(SettingALongTextShrunkToFit)->Unit(benchmark::kMicrosecond);

}  // namespace
