#pragma once
#include <vector>

#include "platform/core/Object.h"

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

// A pool of copies of one template, made when the level starts. A copy is free while it is not
// active in the scene; it goes back simply by being deactivated.
class ObjectPooler : public hw::Component {
public:
    hw::GameObject* pooledObject = nullptr;
    int pooledAmount = 20;
    bool canGrow = false;
    // Weak, so a copy that something destroyed is never handed out.
    std::vector<hw::WeakRef<hw::GameObject>> pooledObjects;

    void Awake() override;
    // A free copy, still inactive, or null when every copy is in use and the pool cannot grow.
    hw::GameObject* GetObject();
    // The copies that still exist, in the order they were made.
    std::vector<hw::GameObject*> Copies() const;

    static void Reflect(hw::Fields<ObjectPooler>& f);

private:
    hw::GameObject* MakeCopy();
};
