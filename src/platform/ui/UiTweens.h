#pragma once
#include "platform/core/Math.h"

namespace hw {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class Tween;

// Tweens of the UI's values on the engine's tweening service, on real time like every tween.
// Each reads where it starts from when it starts (after its delay), as the service's moves do,
// and ends when its object goes. They use the tween's update callback; chain a delay, an ease,
// loops, a start and a completion as with any other tween.
Tween& TweenAnchoredPosition(RectTransform* rt, Vec2 to, float seconds);
Tween& TweenColor(Graphic* graphic, Color to, float seconds);
Tween& TweenAlpha(Graphic* graphic, float to, float seconds);
Tween& TweenGroupAlpha(CanvasGroup* group, float to, float seconds);
Tween& TweenFillAmount(Image* image, float to, float seconds);

}  // namespace hw
