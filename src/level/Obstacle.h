#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"

namespace hw {
class BoxCollider2D;
class Rigidbody2D;
class SpriteRenderer;
}  // namespace hw
class ObstaclePart;

// A pooled crate or plank: a body the car pushes until a hard enough hit bursts it into its
// pieces. Once every piece has gone it is rebuilt and goes back to its pool.
class Obstacle : public hw::Component {
public:
    int id = 0;
    hw::SpriteRenderer* spriteRenderer = nullptr;
    hw::Rigidbody2D* rb2D = nullptr;
    hw::BoxCollider2D* boxColl2D = nullptr;
    std::vector<ObstaclePart*> obstacleParts;
    float brakeForce = 15;
    std::vector<hw::Vec3> cratePartsPosition;
    // Relative to the crate, so a crate first placed tilted does not tilt its pieces ever after.
    std::vector<float> cratePartsRotation;
    int cratePartsCount = 0;
    int destroyedCratePartsCount = 0;
    bool isDestroyed = false;

    void Awake() override;
    void Start() override;
    void OnCollisionEnter2D(const hw::Collision2D& collision) override;
    // Bursts the crate into its pieces; a broken crate stays broken until it is rebuilt.
    void Destroy();
    void AddDestroyedPart();
    void ResetCrate();

    static void Reflect(hw::Fields<Obstacle>& f);
};
