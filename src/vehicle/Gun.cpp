#include "vehicle/Gun.h"

#include "platform/core/FieldTraits.h"

#include "level/LevelController.h"
#include "level_ui/LevelMusicController.h"
#include "platform/core/GameObject.h"
#include "platform/tween/TweenService.h"
#include "platform/util/Log.h"
#include "zombies/Zombie.h"

void Gun::Reflect(hw::Fields<Gun>& f) {
    f("bullets", &Gun::bullets)("gunTrigger", &Gun::gunTrigger)("muzzleFlashAdditive", &Gun::muzzleFlashAdditive)(
        "muzzleFlash", &Gun::muzzleFlash);

}

void Gun::OnTriggerEnter2D(hw::Collider2D* other) {
    // The gun only listens to its own trigger, not to the car's other colliders.
    if (!gunTrigger || !gunTrigger->enabled()) return;
    --bullets;
    LevelController* run = LevelController::Instance.get();
    if (bullets >= 0) {
        if (run) {
            run->UpdateBulletCounter(bullets);
            if (run->levelMusicController) run->levelMusicController->PlayShotSound();
        }
        if (bullets == 0) gunTrigger->SetEnabled(false);
    }
    AnimateMuzzleFlash();
    Zombie* zombie = other->gameObject()->GetComponentInParent<Zombie>();
    if (!zombie) {
        hw::Log::Error("the gun's trigger was entered by '" + other->gameObject()->Path() + "', which is no zombie");
        return;
    }
    zombie->HitZombie(transform().right() * zombie->BodyMass() * 3000);
}

void Gun::AnimateMuzzleFlash() {
    hw::TweenService& tweens = hw::TweenService::Current();
    // The tweens change only the alpha, so the flash's own colour is read as it goes: two
    // pointers fit in the callback without an allocation.
    hw::SpriteRenderer* flash = muzzleFlash;
    if (flash)
        tweens.Value(flash->gameObject(), 0, 1, 0.05f).SetLoopPingPong(2).SetOnUpdate([flash](float a) {
            flash->color.a = a;
        });
    if (muzzleFlashAdditive && flash) {
        hw::SpriteRenderer* glow = muzzleFlashAdditive;
        tweens.Value(glow->gameObject(), 0, 0.6f, 0.05f)
            .SetDelay(0.05f)
            .SetLoopPingPong(2)
            .SetOnUpdate([glow, flash](float a) {
                glow->color = {flash->color.r, flash->color.g, flash->color.b, a};
            });
    }
}
