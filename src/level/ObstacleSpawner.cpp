/*
 * Dresses a crate stack's placeholders with crate pictures at the start and swaps them for pooled
 * objects when the car arrives. Start and PoolFor share ChooseCrateKind, which draws a kind from
 * the spawner's own list or from the current level's. A kind is an index into the pooler's sprites
 * and pools, so it is checked against their size before use.
 */
#include "level/ObstacleSpawner.h"

#include "platform/core/FieldTraits.h"

#include "level/Layers.h"
#include "level/LevelObjectPooler.h"
#include "level/ObjectPooler.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/util/Log.h"
#include "platform/util/Random.h"
#include "state/GameData.h"

void ObstacleSpawner::Reflect(hw::Fields<ObstacleSpawner>& f) {
    f("obstacleSRs", &ObstacleSpawner::obstacleSRs)("obstacles", &ObstacleSpawner::obstacles)(
        "generateByLevel", &ObstacleSpawner::generateByLevel)("createIdxs", &ObstacleSpawner::createIdxs);
}

namespace {
// An empty list gives kind 0, like a stage without a list.
int AnyOf(const std::vector<int>& kinds) {
    // The integer Range leaves out its upper bound, so a list of 3 draws index 0, 1 or 2.
    return kinds.empty() ? 0 : kinds[size_t(hw::Random::Range(0, int(kinds.size())))];
}
}  // namespace

int ObstacleSpawner::ChooseCrateKind() const {
    if (!generateByLevel) return AnyOf(createIdxs);
    const LevelObjectPooler* pools = LevelObjectPooler::Instance.get();
    if (!pools) return 0;
    switch (GameData::ActualLevelId()) {
        case 1: return AnyOf(pools->level1CrateNumbers);
        case 2: return AnyOf(pools->level2CrateNumbers);
        case 3: return AnyOf(pools->level3CrateNumbers);
        case 4: return AnyOf(pools->level4CrateNumbers);
        default: return 0;
    }
}

void ObstacleSpawner::Start() {
    const LevelObjectPooler* pools = LevelObjectPooler::Instance.get();
    if (!pools) return;
    for (hw::SpriteRenderer* sr : obstacleSRs) {
        int kind = ChooseCrateKind();
        // A kind without a sprite leaves the picture that the placeholder already has.
        if (sr && kind >= 0 && size_t(kind) < pools->crateSprites.size()) sr->sprite = pools->crateSprites[size_t(kind)];
    }
}

ObjectPooler* ObstacleSpawner::PoolFor(const hw::GameObject& placeholder) const {
    const LevelObjectPooler* pools = LevelObjectPooler::Instance.get();
    if (!pools) return nullptr;
    bool wood = placeholder.name().find("wood") != std::string::npos;
    // Planks ignore the level's lists and draw kind 0, 1 or 2 directly; the size check below
    // covers a shorter plank list.
    int kind = wood ? hw::Random::Range(0, 3) : ChooseCrateKind();
    const std::vector<ObjectPooler*>& from = wood ? pools->woodPlankOPs : pools->crateOPs;
    return kind >= 0 && size_t(kind) < from.size() ? from[size_t(kind)] : nullptr;
}

void ObstacleSpawner::OnTriggerEnter2D(hw::Collider2D* other) {
    if (isTriggered || other->gameObject()->layer() != Layers::kCar) return;
    // Set before the stack is filled, so a second collider on the car's layer cannot fill it
    // again.
    isTriggered = true;
    for (hw::GameObject* placeholder : obstacles) {
        if (!placeholder) continue;
        ObjectPooler* pool = PoolFor(*placeholder);
        hw::GameObject* o = pool ? pool->GetObject() : nullptr;
        if (!o) {
            // A full pool that may not grow: that place stays empty rather than the stack failing.
            hw::Log::Info("the crate stack '" + gameObject()->Path() + "' has nothing to put at '" +
                          placeholder->name() + (pool ? "': its pool is used up" : "': there is no pool for it"));
        } else {
            hw::Transform& at = placeholder->transform();
            o->transform().SetPosition(at.position());
            o->transform().SetRotation(at.rotation());
            // A copy put away while it moved would come back still moving.
            if (auto* body = o->GetComponent<hw::Rigidbody2D>()) {
                body->SetVelocity({});
                body->SetAngularVelocity(0);
            }
            // Switched on last, so the copy appears already in place and at rest.
            o->SetActive(true);
        }
        // The placeholder goes even when no copy was found for it.
        placeholder->SetActive(false);
    }
    gameObject()->SetActive(false);
}
