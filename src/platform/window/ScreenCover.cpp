/*
 * Searches a frame's items from the top down for one that hides all the rest, so that drawing can
 * start there. Each test can only rule an item out, and the caller's `opaque` is asked last, about
 * an image already known to cover the window.
 */
#include "platform/window/ScreenCover.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace hw {

bool HidesWindow(const UiDrawItem& item, int screenWidth, int screenHeight, const OpaquePicture& opaque) {
    const auto* image = dynamic_cast<const Image*>(item.graphic);
    if (!image || !item.Drawn(screenWidth, screenHeight)) return false;
    // Drawn at alpha 255: anything less lets what is under it through.
    if (std::lround(std::clamp(item.DrawColor().a, 0.0f, 1.0f) * 255) < 255) return false;
    const Affine2& m = item.toScreen;
    // The bounds taken below stand for the covered area only while the picture is unturned: a
    // square turned by 45 degrees has bounds of twice its area.
    if (m.b != 0 || m.c != 0) return false;
    const float w = float(screenWidth), h = float(screenHeight);
    const UiClip& clip = item.clip;
    if (clip.x0 > 0 || clip.y0 > 0 || clip.x1 < w || clip.y1 < h) return false;
    const RectTransform* rt = image->rectTransform();
    const UiShape shape = image->Shape(item.rect, rt ? rt->pivot : Vec2{0.5f, 0.5f});
    if (shape.count != 4) return false;
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = m.Apply(shape.points[i]);
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    if (x0 > 0 || y0 > 0 || x1 < w || y1 < h) return false;
    // Must stay ahead of the call below: the window's `opaque` dereferences the sprite.
    if (!image->sprite) return true;
    const float widthPixels = std::sqrt(m.ApplyVector({item.rect.size.x, 0}).SqrLength());
    return opaque && opaque(*image, std::max(widthPixels, 1.0f));
}

std::size_t FirstSeenItem(const std::vector<UiDrawItem>& items, int screenWidth, int screenHeight,
                          const OpaquePicture& opaque, bool& covered) {
    for (std::size_t i = items.size(); i-- > 0;)
        if (HidesWindow(items[i], screenWidth, screenHeight, opaque)) {
            covered = true;
            return i;
        }
    // Index 0 is also the answer when item 0 itself hides the window, so only `covered` tells the
    // two apart.
    covered = false;
    return 0;
}

}  // namespace hw
