/*
 * Keeps the shake settings and the camera's resting rotation in one component, so a single call
 * without arguments can start a shake.
 */
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Curve.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"
#include "platform/render/Camera.h"
#include "platform/routine/Routine.h"

// Rolls the camera briefly when something explodes, fading out along the damper curve.
class CameraShake : public hw::Component {
public:
    float duration = 2;
    float speed = 20;
    float magnitude = 2;
    // Read at elapsed / duration, so its 0 to 1 axis covers the whole shake however long it lasts.
    hw::AnimationCurve damper{{{0, 1, 0, 0}, {0.9f, 0.33f, -2, -2}, {1, 0, -5.65f, -5.65f}}};
    hw::Camera* mainCamera = nullptr;
    hw::Vec3 originalRot;

    static hw::InstanceSlot<CameraShake> Instance;

    void Awake() override;
    void Start() override;
    void ShakeCamera();

    static void Reflect(hw::Fields<CameraShake>& f);

private:
    // The curve must outlive the coroutine, which holds only a pointer to it.
    hw::Routine ShakeRotation(hw::Vec3 original, float duration, float speed, float magnitude,
                              const hw::AnimationCurve* damper);
};
