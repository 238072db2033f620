/*
 * Deactivates, rather than destroys, movable objects and zombies that enter, which is how an
 * ObjectPooler copy becomes free again.
 */
#include "level/ObjectCollector.h"

#include "level/Layers.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"

void ObjectCollector::OnTriggerEnter2D(hw::Collider2D* other) {
    hw::GameObject* o = other->gameObject();
    if (o->layer() == Layers::kMovableObject || o->layer() == Layers::kZombie) o->SetActive(false);
}
