#pragma once
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/SpriteRenderer.h"

// The roof gun: every zombie that enters its trigger in front of the car is shot while
// bullets last, with a short muzzle flash.
class Gun : public hw::Component {
public:
    int bullets = 0;
    hw::BoxCollider2D* gunTrigger = nullptr;
    hw::SpriteRenderer* muzzleFlashAdditive = nullptr;
    hw::SpriteRenderer* muzzleFlash = nullptr;

    void OnTriggerEnter2D(hw::Collider2D* other) override;
    void AnimateMuzzleFlash();

    static void Reflect(hw::Fields<Gun>& f);
};
