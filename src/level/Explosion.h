#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace hw {
class BoxCollider2D;
class Collider2D;
class ParticleSystem;
class Rigidbody2D;
class SpriteRenderer;
}  // namespace hw

// An explosive barrel: a hard enough hit sets it off once, throwing the car, level objects and
// zombies around it away, and either shaking the camera or slowing the game for a moment.
class Explosion : public hw::Component {
public:
    hw::SpriteRenderer* barrelsRenderer = nullptr;
    hw::ParticleSystem* explosionParticles = nullptr;
    hw::BoxCollider2D* collider = nullptr;
    hw::Rigidbody2D* rigidBody = nullptr;
    float force = 0;
    float radius = 0;
    float upliftModifer = 0;
    // Until it is drawn, the hardest hit the draw can ask for, so a barrel made during play is
    // not set off by a touch before its first frame.
    float explosionImpuls = 7;
    bool doExplosion = true;
    int layerMask = 0x20900;

    void Start() override;
    void OnCollisionEnter2D(const hw::Collision2D& collision) override;
    // Detonates now.
    void DoExplosion();

    static void Reflect(hw::Fields<Explosion>& f);

private:
    void Blast();
    void Push(hw::Rigidbody2D& body, float pushForce);
    void SlowMotion();

    std::vector<hw::Collider2D*> inReach_;  // kept, so a later blast reuses its room
};
