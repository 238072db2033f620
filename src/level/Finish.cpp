/*
 * Ends the section when a collider on the car's layer enters, latching first so that later car
 * colliders do nothing, and calls for an ad only outside a replay.
 */
#include "level/Finish.h"

#include "level/Layers.h"
#include "level/LevelController.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "replay/ReplayPlayer.h"
#include "services/AD.h"

void Finish::OnTriggerEnter2D(hw::Collider2D* other) {
    if (other->gameObject()->layer() != Layers::kCar || isFinished) return;
    isFinished = true;
    if (LevelController* run = LevelController::Instance.get()) run->SectionFinished();
    if (AD* ad = AD::Instance.get(); ad && !ReplayPlayer::IsPlaying()) ad->WinLoseAD();
}
