/*
 * Runs one section from set-up to result. Awake registers the controller, adds a recorder unless a
 * replay is playing, and calls Init to place the car, initialise the camera, parallax, interface,
 * music and texts, and clear the run's statistics. Timer adds up time until isGameover is set by
 * GameLost or SectionFinished, whichever comes first. Both work out distance and average speed, go
 * through UpdateBestResults and then tell the interface; only a live finish moves progress on. The
 * statistics are static and outlive the controller, so Init has to reset them for the next run.
 */
#include "level/LevelController.h"

#include "platform/core/FieldTraits.h"

#include <cmath>
#include <string>

#include "level_ui/LevelMusicController.h"
#include "level_ui/LevelTextController.h"
#include "level_ui/LevelUIController.h"
#include "platform/core/ClassState.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/host/Analytics.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/routine/Routine.h"
#include "platform/time/Time.h"
#include "platform/util/Log.h"
#include "replay/ReplayGhost.h"
#include "replay/ReplayLibrary.h"
#include "replay/ReplayPlayer.h"
#include "replay/ReplayRecorder.h"
#include "services/AD.h"
#include "state/GameController.h"
#include "state/GameData.h"
#include "vehicle/CameraFollow.h"
#include "vehicle/CarController.h"
#include "vehicle/CarLoader.h"
#include "vehicle/Parallax.h"

HW_STATE(LevelController, Instance);
HW_STATE(LevelController, distance, 0);
HW_STATE(LevelController, averageSpeed, 0);
HW_STATE(LevelController, bestDistance, 0);
HW_STATE(LevelController, bestAverageSpeed, 0);
HW_STATE(LevelController, zombiesHit, 0);
HW_STATE(LevelController, mostZombiesHit, 0);
HW_STATE(LevelController, zombieCoins, 0);
HW_STATE(LevelController, isGameover, false);
HW_STATE(LevelController, obstacleWeightsCoef, 0);
HW_STATE(LevelController, carIndexForBonus, 0);

void LevelController::Reflect(hw::Fields<LevelController>& f) {
    f("camerafollow", &LevelController::camerafollow)("levelUIController", &LevelController::levelUIController)(
        "levelMusicController", &LevelController::levelMusicController)("parallax", &LevelController::parallax)(
        "levelTextController", &LevelController::levelTextController)("startPosition", &LevelController::startPosition)(
        "finishPosition", &LevelController::finishPosition);
}

void LevelController::Awake() {
    Instance.TryRegister(this);
    // Before the run draws its first random number: a replay puts them back, a live run records.
    ReplayPlayer::LevelAwake();
    if (!ReplayPlayer::IsPlaying()) gameObject()->AddComponent<ReplayRecorder>();
    Init();
    ReplayPlayer::LevelReady();
}

void LevelController::Init() {
    CarLoader* loader = CarLoader::Instance.get();
    hw::GameObject* car = loader ? loader->GetCar() : nullptr;
    if (!car) {
        hw::Log::Error("the level '" + gameObject()->scene()->name() + "' has no car loader with a car to drive");
        return;
    }
    carController = car->GetComponentInChildren<CarController>();
    // Every run, lost or finished, pays at the coefficient of the car driven in it.
    carIndexForBonus = GameData::actualCarIndex;
    carController->SetCar();
    car->transform().SetPosition(startPosition->transform().position());
    // The ghost is made only in a live run, from the best replay kept for this scene and this car,
    // so another car driven here is matched with its own.
    if (!ReplayPlayer::IsPlaying() && ReplayGhost::IsEnabled())
        if (std::optional<Replay> best = ReplayLibrary::Best(gameObject()->scene()->name(), GameData::actualCarIndex))
            ReplayGhost::Create(*carController, std::move(*best));
    // carController is set and the car stands at the start before any of these run, so they can
    // rely on both.
    camerafollow->Init();
    parallax->Init();
    levelUIController->Init();
    levelMusicController->Init();
    levelTextController->Init();
    distance = 0;
    averageSpeed = 0;
    zombiesHit = 0;
    zombieCoins = 0;
    isGameover = false;
}

void LevelController::StartTimer() { StartCoroutine(Timer()); }

// Resumes once a frame and ends by itself after isGameover is set. Each call of StartTimer starts
// another such loop on the same total, so two calls in one run would count every second twice.
hw::Routine LevelController::Timer() {
    while (!isGameover) {
        time += hw::Time::deltaTime();
        co_await hw::NextFrame{};
    }
}

void LevelController::SendResultEvent() {
    hw::Analytics::CustomEvent("resultEvent", {{"sectionNumber", GameData::actualSectionId},
                                               {"levelNumber", GameData::actualLevelId},
                                               {"distanceDiff", 0},
                                               {"lastUpgratedUpgrade", 0},
                                               {"lastUpgratedUpgradeLevel", 0}});
}

void LevelController::UpdateBestResults() {
    int l = GameData::actualLevelId, s = GameData::actualSectionId;
    // A replay shows the differences to the bests and stores none.
    const bool store = !ReplayPlayer::IsPlaying();
    // The old best is read before a new one is stored, so the static keeps the earlier record for
    // comparison. With a best of 800 and a run of 950, bestDistance stays 800 while 950 is stored;
    // an equal result stores nothing.
    bestDistance = GameData::GetBestDistance(l, s);
    if (store && distance > bestDistance) GameData::SetBestDistance(distance, l, s);
    bestAverageSpeed = GameData::GetBestAvgSpeed(l, s);
    if (store && averageSpeed > bestAverageSpeed) GameData::SetBestAvgSpeed(averageSpeed, l, s);
    mostZombiesHit = int(GameData::GetMostZombiesHit(l, s));
    if (store && zombiesHit > mostZombiesHit) GameData::SetMostZombiesHit(float(zombiesHit), l, s);
}

// A run that ends before any time has passed (lost at its first frame) has no speed, not 0/0.
float LevelController::AverageSpeed(float distance, float seconds) { return seconds > 0 ? distance / seconds : 0.0f; }

// The car is stopped on every call, but only the call that ends the run goes further, so a loss
// after a finish changes no result.
void LevelController::GameLost() {
    carController->StopCar();
    if (isGameover) return;
    isGameover = true;
    const bool replay = ReplayPlayer::IsPlaying();
    if (!replay) SendResultEvent();
    // The horizontal gap between car and start, whichever side the car is on: start at -10 and car
    // at 240 gives 250, and over 20 seconds an average of 12.5.
    distance = std::fabs(carController->transform().position().x - startPosition->transform().position().x);
    averageSpeed = AverageSpeed(distance, time);
    // The three best results, stored together.
    hw::PrefsStore::Transaction results;
    UpdateBestResults();
    levelUIController->GameLostRC();
    if (AD* ad = AD::Instance.get(); ad && !replay) ad->WinLoseAD();
}

void LevelController::SectionFinished() {
    carController->StopCar();
    if (isGameover) return;
    // The best results, the car, the section and the stage are stored together or not at all.
    hw::PrefsStore::Transaction progress;
    isGameover = true;
    // Measured between the two markers, not to the car, so each finish of a section has the same
    // distance and only the time changes its average speed.
    distance = std::fabs(finishPosition->transform().position().x - startPosition->transform().position().x);
    averageSpeed = AverageSpeed(distance, time);
    // A replay's finish is no progress: no events, no bests, no next section.
    if (ReplayPlayer::IsPlaying()) {
        UpdateBestResults();
        levelUIController->SectionFinishedRC();
        return;
    }
    SendResultEvent();
    UpdateBestResults();
    int l = GameData::actualLevelId, s = GameData::actualSectionId;
    // Read before the flag can change below. Once the game is finished, l and s are written back
    // unchanged, so a section driven again moves no progress.
    bool finishedBefore = GameData::IsGameFinished();
    if (!finishedBefore) {
        hw::Analytics::CustomEvent(
            "sectionFinishedEvent_lvl" + std::to_string(l) + "_sec" + std::to_string(s),
            {{"totalUpgrades", GameData::GetTotalUpgrades(GameData::actualCarIndex)}});
        // Three sections make a stage: stage 2 section 2 leads to stage 2 section 3, which in turn
        // makes car 2 current and leads to stage 3 section 1.
        if (s < 3) {
            s = s + 1;
        } else {
            s = 1;
            if (l == 4) {
                l = 5;
            } else {
                // Finishing stage n makes car n, the next car, the current one.
                GameData::SetActualCarIndex(l);
                l = l + 1;
            }
        }
        GameController::isLevelUp = true;
    }
    // Finishing stage 4 section 3 for the first time gives l = 5, which serves only as a mark
    // here: the finished flag is set and the stored stage and section remain 4 and 3.
    if (l == 5 && !finishedBefore) {
        GameData::SetIfGameIsFinished(true);
    } else {
        GameData::SetActualSectionId(s);
        GameData::SetActualLevelId(l);
    }
    levelUIController->SectionFinishedRC();
}

void LevelController::UpdateBulletCounter(int bullets) { levelUIController->UpdateBulletCounterText(bullets); }

void LevelController::ShowNoFuelText() {
    // The flag keeps repeated calls from showing the text again while it is raised.
    if (levelUIController->isFuelWarningOnScreen) return;
    levelUIController->isFuelWarningOnScreen = true;
    levelUIController->ShowWarningText(1);
}

void LevelController::ShowNoTurboText() {
    if (levelUIController->isTurboWarningOnScreen) return;
    levelUIController->isTurboWarningOnScreen = true;
    levelUIController->ShowWarningText(2);
}

void LevelController::ShowTooSlowText() {
    if (levelUIController->isSlowSpeedWarningOnScreen) return;
    levelUIController->isSlowSpeedWarningOnScreen = true;
    levelUIController->ShowWarningText(3);
}

void LevelController::HideTooSlowText() { levelUIController->HideTooSlowText(); }
