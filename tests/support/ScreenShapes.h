#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiSystem.h"

namespace hwtest {

// The desktop's window shapes, from an old 4:3 monitor to an ultra-wide one, and the smallest
// and largest sizes the game is played at.
struct ScreenShape {
    int width, height;
    const char* name;
};
inline constexpr ScreenShape kScreenShapes[] = {
    {1024, 768, "4:3"}, {1280, 800, "16:10"}, {1280, 720, "16:9"}, {2560, 1080, "21:9"},
    {2400, 1080, "20:9"}, {800, 480, "800x480"}, {3840, 2160, "4K"},
};
inline std::string ShapeName(const ScreenShape& s) {
    return std::string(s.name) + " (" + std::to_string(s.width) + "x" + std::to_string(s.height) + ")";
}

// Every control that can be pressed under these objects, by the engine's last layout: whole on
// the window and reached by a press at its middle. Returns how many were checked.
inline int ExpectControlsOnScreen(hw::Engine& engine, const std::vector<hw::GameObject*>& roots,
                                  const std::string& what) {
    SCOPED_TRACE(what);
    const float w = float(engine.screenWidth()), h = float(engine.screenHeight());
    auto under = [&](hw::GameObject* o) {
        for (hw::GameObject* root : roots)
            for (hw::Transform* t = &o->transform(); t; t = t->parent())
                if (t->gameObject() == root) return true;
        return false;
    };
    int checked = 0;
    for (const hw::UiDrawItem& item : engine.ui().Layout()) {
        hw::Selectable* control = item.control;
        // The control's own picture, not the pictures of its parts.
        if (!item.raycast || !control || item.graphic->gameObject() != control->gameObject()) continue;
        if (!control->IsInteractable() || !under(control->gameObject())) continue;
        const std::string path = control->gameObject()->Path();
        hw::Vec2 c[4] = {item.toScreen.Apply(item.rect.min), item.toScreen.Apply(item.rect.max()),
                         item.toScreen.Apply({item.rect.min.x, item.rect.max().y}),
                         item.toScreen.Apply({item.rect.max().x, item.rect.min.y})};
        float x0 = w, y0 = h, x1 = 0, y1 = 0;
        for (const hw::Vec2& p : c) x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        EXPECT_TRUE(x0 >= -0.5f && y0 >= -0.5f && x1 <= w + 0.5f && y1 <= h + 0.5f)
            << path << " lies at " << x0 << "," << y0 << " to " << x1 << "," << y1 << ", off the window";
        hw::UiHit hit = engine.ui().HitTest({(x0 + x1) * 0.5f, (y0 + y1) * 0.5f});
        EXPECT_EQ(hit.control, control) << path << " is covered by "
                                        << (hit.item ? hit.item->graphic->gameObject()->Path() : std::string("nothing"));
        ++checked;
    }
    return checked;
}

}  // namespace hwtest
