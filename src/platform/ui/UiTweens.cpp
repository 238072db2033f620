/*
 * Animates one value of a UI component, such as its position, color or fill, from where it stands
 * to a target. Each public function hands TweenOf a reader and a writer for one field; TweenOf
 * runs a service tween from 0 to 1 and blends start and target in its update callback. The
 * callback holds the component by a weak reference, so a step that finds it gone does nothing.
 */
#include "platform/ui/UiTweens.h"

#include <memory>

#include "platform/core/GameObject.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace hw {
namespace {

Vec2 Mix(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
float Mix(float a, float b, float t) { return Lerp(a, b, t); }
Color Mix(Color a, Color b, float t) { return Color::Lerp(a, b, t); }

// A value of a component from where it stands at the start to `to`. The start is read at the
// tween's first step, right after its start callback, which stays free for the caller.
template <class C, class V>
Tween& TweenOf(C* target, V to, float seconds, V (*read)(const C&), void (*write)(C&, V)) {
    struct From {
        V value{};
        bool read = false;
    };
    // Shared, so copies of the callback keep one start value and one flag between them.
    auto from = std::make_shared<From>();
    WeakRef<C> ref(target);
    return TweenService::Current()
        .Value(target ? target->gameObject() : nullptr, 0, 1, seconds)
        .SetOnUpdate([ref, from, to, read, write](float t) {
            C* c = ref.get();
            if (!c) return;
            // Read once only: from 10 to 20, t = 0.5 writes 15. Reading at each step would blend
            // from the value just written.
            if (!from->read) {
                from->value = read(*c);
                from->read = true;
            }
            write(*c, Mix(from->value, to, t));
        });
}

}  // namespace

Tween& TweenAnchoredPosition(RectTransform* rt, Vec2 to, float seconds) {
    return TweenOf<RectTransform, Vec2>(
        rt, to, seconds, [](const RectTransform& r) { return r.anchoredPosition; },
        [](RectTransform& r, Vec2 v) { r.anchoredPosition = v; });
}

Tween& TweenColor(Graphic* graphic, Color to, float seconds) {
    return TweenOf<Graphic, Color>(
        graphic, to, seconds, [](const Graphic& g) { return g.color; }, [](Graphic& g, Color c) { g.color = c; });
}

// Leaves red, green and blue alone, whereas TweenColor writes the alpha too.
Tween& TweenAlpha(Graphic* graphic, float to, float seconds) {
    return TweenOf<Graphic, float>(
        graphic, to, seconds, [](const Graphic& g) { return g.color.a; }, [](Graphic& g, float a) { g.color.a = a; });
}

Tween& TweenGroupAlpha(CanvasGroup* group, float to, float seconds) {
    return TweenOf<CanvasGroup, float>(
        group, to, seconds, [](const CanvasGroup& g) { return g.alpha; }, [](CanvasGroup& g, float a) { g.alpha = a; });
}

Tween& TweenFillAmount(Image* image, float to, float seconds) {
    return TweenOf<Image, float>(
        image, to, seconds, [](const Image& i) { return i.fillAmount; }, [](Image& i, float f) { i.fillAmount = f; });
}

}  // namespace hw
