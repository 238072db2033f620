#include "level/Explosion.h"

#include "platform/core/FieldTraits.h"

#include "level/Layers.h"
#include "level/LevelController.h"
#include "level/RunStats.h"
#include "level_ui/LevelMusicController.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/time/Time.h"
#include "platform/tween/TweenService.h"
#include "platform/util/Random.h"
#include "vehicle/CameraShake.h"
#include "vehicle/CarController.h"
#include "zombies/Zombie.h"

void Explosion::Reflect(hw::Fields<Explosion>& f) {
    f("barrelsRenderer", &Explosion::barrelsRenderer)("explosionParticles", &Explosion::explosionParticles)(
        "collider", &Explosion::collider)("rigidBody", &Explosion::rigidBody);
}

void Explosion::Start() {
    // Room for everything a blast can reach, so the blast itself allocates nothing.
    inReach_.reserve(64);
    explosionImpuls = hw::Random::Range(4.0f, 7.0f);
    layerMask = 0x20900;
}

void Explosion::OnCollisionEnter2D(const hw::Collision2D& collision) {
    if (!doExplosion) return;
    // A hit must be faster than the drawn threshold, but anything on the zombie hitter layer sets
    // the barrel off at whatever speed.
    if (!(collision.relativeVelocity.Length() > explosionImpuls) &&
        collision.gameObject->layer() != Layers::kZombieHitter)
        return;
    if (collider) collider->SetEnabled(false);
    if (rigidBody) rigidBody->SetBodyType(hw::BodyType::Static);
    // Cleared before the blast, so further collisions are ignored from here on.
    doExplosion = false;
    DoExplosion();
}

void Explosion::DoExplosion() {
    force = float(hw::Random::Range(1000, 1200));
    radius = hw::Random::Range(8.0f, 15.0f);
    upliftModifer = hw::Random::Range(0.5f, 0.75f);
    ++RunStats::barrelsExploded;
    // About three blasts in ten slow the game; the others shake the camera if there is one to
    // shake.
    if (hw::Random::Range(0, 100) < 30)
        SlowMotion();
    else if (CameraShake* shake = CameraShake::Instance.get())
        shake->ShakeCamera();
    Blast();
}

void Explosion::Blast() {
    LevelController* run = LevelController::Instance.get();
    if (run && run->levelMusicController) run->levelMusicController->PlayExplosionSound();
    if (explosionParticles) explosionParticles->Play();

    hw::Vec3 centre = transform().position();
    inReach_.clear();
    hw::Physics2D::OverlapCircleAll(centre.xy(), radius, hw::LayerMask{unsigned(layerMask)}, inReach_);
    for (hw::Collider2D* c : inReach_) {
        hw::GameObject* o = c->gameObject();
        // Only a body on the collider's own object counts, so a collider without one is skipped,
        // zombies included.
        hw::Rigidbody2D* body = o->GetComponent<hw::Rigidbody2D>();
        if (!body) continue;
        if (body->gameObject()->layer() == Layers::kCar) {
            // The car's armor scales the push, so a lower value means a weaker one; without a
            // controller or car the factor is 1.
            float armor = run && run->carController ? run->carController->armor : 1.0f;
            Push(*body, force * armor);
        } else if (o->layer() == Layers::kZombie) {
            // Not normalised: the farther the zombie, the harder it is thrown.
            if (Zombie* zombie = o->GetComponentInParent<Zombie>())
                zombie->HitZombie((o->transform().position() - centre).xy() * force);
        } else {
            Push(*body, force);
        }
    }
    if (barrelsRenderer) barrelsRenderer->SetEnabled(false);
}

// With pushForce 1000, a body straight to the right gets 1000 sideways and an angular velocity of
// 1000. With upliftModifer 0.6 and radius 10 it also gets 1000 * (1 - 0.06) = 940 upwards.
void Explosion::Push(hw::Rigidbody2D& body, float pushForce) {
    hw::Vec3 d = (body.transform().position() - transform().position()).Normalized();
    hw::Vec2 away{d.x * pushForce, d.y * pushForce};
    body.AddForce(away, hw::ForceMode::Force);
    body.SetAngularVelocity(away.Length());
    if (upliftModifer != 0) body.AddForce({0, pushForce * (1 - upliftModifer / radius)}, hw::ForceMode::Force);
}

void Explosion::SlowMotion() {
    // Bound to no object and run on real time: the clock comes back to full speed even if the
    // barrel or the whole level has gone by then, and the slowed clock does not slow the tweens.
    // The music is the run's at each call, so the callbacks hold nothing and allocate nothing.
    auto apply = [](float value) {
        hw::Time::SetTimeScale(value);
        LevelController* run = LevelController::Instance.get();
        if (LevelMusicController* m = run ? run->levelMusicController : nullptr) m->SetPitch(value);
    };
    hw::TweenService& tweens = hw::TweenService::Current();
    tweens.Value(nullptr, 1, 0.15f, 0.4f).SetOnUpdate(apply);
    tweens.Value(nullptr, 0.15f, 1, 0.4f).SetDelay(1).SetOnUpdate(apply).SetOnComplete([apply] { apply(1); });
}
