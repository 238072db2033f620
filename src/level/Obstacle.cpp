/*
 * Takes a crate from whole to broken and back. Start records where the pieces belong and draws the
 * strength of hit the crate withstands; a harder collision calls Destroy, which hides the crate,
 * turns its collider off and sends out the pieces. AddDestroyedPart then has to come once for each
 * piece, and the last call triggers ResetCrate, which restores the crate and deactivates it so
 * that its pool can hand it out again.
 */
#include "level/Obstacle.h"

#include "platform/core/FieldTraits.h"

#include "level/Layers.h"
#include "level/LevelController.h"
#include "level/ObstaclePart.h"
#include "level/RunStats.h"
#include "level_ui/LevelMusicController.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/util/Random.h"
#include "state/GameData.h"

void Obstacle::Reflect(hw::Fields<Obstacle>& f) {
    f("id", &Obstacle::id)("spriteRenderer", &Obstacle::spriteRenderer)("rb2D", &Obstacle::rb2D)(
        "boxColl2D", &Obstacle::boxColl2D)("obstacleParts", &Obstacle::obstacleParts);
}

// A pooled crate wakes as its pool fills, at the load; its first start in play then
// allocates nothing.
void Obstacle::Awake() {
    cratePartsPosition.reserve(obstacleParts.size());
    cratePartsRotation.reserve(obstacleParts.size());
}

void Obstacle::Start() {
    cratePartsCount = int(obstacleParts.size());
    destroyedCratePartsCount = 0;
    cratePartsPosition.clear();
    cratePartsRotation.clear();
    for (ObstaclePart* part : obstacleParts) {
        // A null piece still gets an entry, so index i means the same piece in all three lists.
        cratePartsPosition.push_back(part ? part->transform().localPosition() : hw::Vec3{});
        cratePartsRotation.push_back(part ? part->transform().localRotation() : 0.0f);
    }
    brakeForce = hw::Random::Range(3.0f, 7.0f);
    if (rb2D) rb2D->SetMass(GameData::GetCrateWeightCoef(id) * float(LevelController::obstacleWeightsCoef));
}

void Obstacle::OnCollisionEnter2D(const hw::Collision2D& collision) {
    int layer = collision.gameObject->layer();
    // Only a whole crate is taken back here; a broken one waits until its pieces are all counted.
    if (!isDestroyed && layer == Layers::kCrateRemover) {
        gameObject()->SetActive(false);
        transform().SetLocalEulerAngles({});
        return;
    }
    if (layer == Layers::kZombieHitter || collision.relativeVelocity.Length() > brakeForce) Destroy();
}

void Obstacle::Destroy() {
    // A second burst would launch the pieces again and count each of them twice.
    if (isDestroyed) return;
    isDestroyed = true;
    ++RunStats::cratesBroken;
    if (LevelController* run = LevelController::Instance.get(); run && run->levelMusicController)
        run->levelMusicController->PlayCreateBreakSound();
    // Read before the body turns static, since a static body has no velocity to pass on to the
    // pieces.
    hw::Vec2 velocity = rb2D ? rb2D->velocity() : hw::Vec2{};
    if (spriteRenderer) spriteRenderer->SetEnabled(false);
    if (rb2D) rb2D->SetBodyType(hw::BodyType::Static);
    if (boxColl2D) boxColl2D->SetEnabled(false);
    for (ObstaclePart* part : obstacleParts) {
        if (!part) continue;
        part->gameObject()->SetActive(true);
        part->AddForce(velocity);
    }
}

void Obstacle::AddDestroyedPart() {
    ++destroyedCratePartsCount;
    // With four pieces, the first three calls only count and the fourth rebuilds.
    if (destroyedCratePartsCount == cratePartsCount) ResetCrate();
}

void Obstacle::ResetCrate() {
    destroyedCratePartsCount = 0;
    isDestroyed = false;
    transform().SetLocalEulerAngles({});
    // The second bound covers a reset that comes before Start has recorded any places.
    for (size_t i = 0; i < obstacleParts.size() && i < cratePartsPosition.size(); ++i) {
        if (!obstacleParts[i]) continue;
        hw::Transform& t = obstacleParts[i]->transform();
        t.SetLocalPosition(cratePartsPosition[i]);
        t.SetLocalRotation(cratePartsRotation[i]);
    }
    if (boxColl2D) boxColl2D->SetEnabled(true);
    if (spriteRenderer) spriteRenderer->SetEnabled(true);
    if (rb2D) rb2D->SetBodyType(hw::BodyType::Dynamic);
    // Done last, so the crate is whole again by the time its pool can see it as free.
    if (gameObject()->activeInHierarchy()) gameObject()->SetActive(false);
}
