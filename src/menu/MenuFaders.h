#pragma once
#include <functional>

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

// What the menu's full-screen faders share: their darkness behind a window, their own colour at
// another alpha, and the completion that hides a fader once it has lifted.
namespace menu_faders {

inline constexpr float kWindowFaderAlpha = 0.85f;

// The fader's own colour (black when it has no image) at `alpha`.
inline hw::Color FaderColor(const hw::RectTransform* fader, float alpha) {
    const auto* image = fader ? fader->GetComponent<hw::Image>() : nullptr;
    hw::Color c = image ? image->color : hw::Color{0, 0, 0, 1};
    c.a = alpha;
    return c;
}

inline std::function<void()> HideWhenDone(hw::RectTransform* fader) {
    hw::WeakRef<hw::RectTransform> ref(fader);
    return [ref] {
        if (hw::RectTransform* f = ref.get()) f->gameObject()->SetActive(false);
    };
}

}  // namespace menu_faders
