#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace hw {
class SpriteRenderer;
}  // namespace hw
class ObjectPooler;

// A crate stack waiting for the car: placeholder pictures until the car enters the trigger,
// then real crates and planks from the level's pools at the placeholders, once.
class ObstacleSpawner : public hw::Component {
public:
    std::vector<hw::SpriteRenderer*> obstacleSRs;
    std::vector<hw::GameObject*> obstacles;
    bool generateByLevel = true;
    std::vector<int> createIdxs;
    bool isTriggered = false;

    void Start() override;
    void OnTriggerEnter2D(hw::Collider2D* other) override;

    static void Reflect(hw::Fields<ObstacleSpawner>& f);

private:
    int ChooseCrateKind() const;
    // The pool that fills a placeholder: a plank's when its name says "wood", else a crate's.
    ObjectPooler* PoolFor(const hw::GameObject& placeholder) const;
};
