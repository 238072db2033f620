/*
 * Drops the linked hanging zombie when a collider on the car's layer enters the trigger; other
 * layers, or a link left null, do nothing.
 */
#include "zombies/HangingZombieTrigger.h"

#include "platform/core/FieldTraits.h"

#include "level/Layers.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "zombies/HangingZombie.h"

void HangingZombieTrigger::Reflect(hw::Fields<HangingZombieTrigger>& f) {
    f("hangingZombie", &HangingZombieTrigger::hangingZombie);
}

void HangingZombieTrigger::OnTriggerEnter2D(hw::Collider2D* other) {
    if (other->gameObject()->layer() == Layers::kCar && hangingZombie) hangingZombie->ApplyRagdoll();
}
