#pragma once
#include <string>

#include "platform/core/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "support/EngineTest.h"

namespace hwtest {

// What a test button heard.
struct Counts {
    int down = 0, up = 0, click = 0;
};

// A headless engine with a 1280 x 720 window and one canvas at the 1920 x 1080 reference, and
// helpers that build elements on it and press them through the engine's input.
class UiTest : public EngineTest {
protected:
    void SetUp() override { Restart({}); }

    // A fresh engine with these options, its window and canvas as at the start.
    void Restart(const hw::EngineOptions& options) {
        engine_.reset();
        engine_ = std::make_unique<hw::Engine>(options);
        scene_ = engine_->scenes().CreateScene("test");
        engine().SetScreenSize(1280, 720);
        canvas_ = Make("Canvas")->AddComponent<hw::Canvas>();
    }

    hw::UiSystem& ui() { return engine().ui(); }
    hw::Canvas& canvas() { return *canvas_; }

    // An element: anchors, pivot, anchored position and size delta as a designer gives them.
    hw::RectTransform* Rect(const std::string& name, hw::GameObject* parent, hw::Vec2 anchorMin, hw::Vec2 anchorMax,
                            hw::Vec2 pivot, hw::Vec2 position, hw::Vec2 sizeDelta) {
        auto* o = Make(name, parent ? &parent->transform() : &canvas_->transform());
        auto* rt = o->AddComponent<hw::RectTransform>();
        rt->anchorMin = anchorMin;
        rt->anchorMax = anchorMax;
        rt->pivot = pivot;
        rt->anchoredPosition = position;
        rt->sizeDelta = sizeDelta;
        return rt;
    }
    // A plain image centred on its parent's middle, `position` away.
    hw::Image* Box(const std::string& name, hw::Vec2 position, hw::Vec2 size, hw::GameObject* parent = nullptr) {
        auto* rt = Rect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
        return rt->gameObject()->AddComponent<hw::Image>();
    }
    // A button with an image, counting its events.
    hw::Button* MakeButton(const std::string& name, hw::Vec2 position, hw::Vec2 size, Counts& counts,
                           hw::GameObject* parent = nullptr) {
        auto* image = Box(name, position, size, parent);
        auto* b = image->gameObject()->AddComponent<hw::Button>();
        b->onDown += [&counts] { ++counts.down; };
        b->onUp += [&counts] { ++counts.up; };
        b->onClick += [&counts] { ++counts.click; };
        return b;
    }

    // The pointer at a canvas point, down or up, taking effect in the next frame's step 1.
    void Pointer(hw::Vec2 canvasPoint, bool down, std::int64_t pointer = hw::Input::kMouse) {
        engine().input().PostPointer(canvas_->CanvasToScreen(canvasPoint), down, pointer);
    }
    void Tap(hw::Vec2 canvasPoint) {
        Pointer(canvasPoint, true);
        engine().RunFrame();
        Pointer(canvasPoint, false);
        engine().RunFrame();
    }
    void Key(hw::Key key, bool down) {
        engine().input().PostKey(key, down);
        engine().RunFrame();
    }
    void KeyTap(hw::Key key) {
        Key(key, true);
        Key(key, false);
    }
    // The middle of the window, in canvas units.
    hw::Vec2 Middle() const { return canvas_->size() * 0.5f; }

    // Where the last layout drew a graphic, in window pixels (x0, y0 top left; x1, y1).
    const hw::UiDrawItem* ItemOf(const hw::Graphic* g) {
        for (const hw::UiDrawItem& item : ui().drawItems())
            if (item.graphic == g) return &item;
        return nullptr;
    }
    hw::UiClip ScreenBox(const hw::Graphic* g) {
        const hw::UiDrawItem* item = ItemOf(g);
        if (!item) return {0, 0, 0, 0};
        hw::Vec2 a = item->toScreen.Apply(item->rect.min), b = item->toScreen.Apply(item->rect.max());
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    }

    hw::Canvas* canvas_ = nullptr;
};

}  // namespace hwtest
