/*
 * Declares the controller that other level classes reach through Instance for the run's scene
 * objects and its end calls, while the statistics can be read without a controller because they
 * are static.
 */
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"
#include "platform/routine/Routine.h"

class CameraFollow;
class CarController;
class LevelMusicController;
class LevelTextController;
class LevelUIController;
class Parallax;

// The one controller of a level section: sets the run up, times it from the first gas press,
// owns the run's statistics and ends the run, finished or lost.
class LevelController : public hw::Component {
public:
    CameraFollow* camerafollow = nullptr;
    LevelUIController* levelUIController = nullptr;
    LevelMusicController* levelMusicController = nullptr;
    Parallax* parallax = nullptr;
    LevelTextController* levelTextController = nullptr;
    // Not among the reflected fields: Init finds it in the loaded car, so it is null until then.
    CarController* carController = nullptr;
    hw::GameObject* startPosition = nullptr;
    hw::GameObject* finishPosition = nullptr;

    static hw::InstanceSlot<LevelController> Instance;
    static float distance;
    static float averageSpeed;
    // The bests as they stood before this run's result was stored, filled in when the run ends.
    static float bestDistance;
    static float bestAverageSpeed;
    static int zombiesHit;
    static int mostZombiesHit;
    static int zombieCoins;
    static bool isGameover;
    // Obstacle multiplies a crate's own weight coefficient by this to get its mass.
    static int obstacleWeightsCoef;
    static int carIndexForBonus;

    void Awake() override;
    void StartTimer();
    void GameLost();
    void SectionFinished();
    void UpdateBulletCounter(int bullets);
    void ShowNoFuelText();
    void ShowNoTurboText();
    void ShowTooSlowText();
    void HideTooSlowText();

    float runTime() const { return time; }

    static void Reflect(hw::Fields<LevelController>& f);
    static float AverageSpeed(float distance, float seconds);

private:
    void Init();
    hw::Routine Timer();
    void SendResultEvent();
    void UpdateBestResults();

    // Seconds added up by Timer; a member, so a new controller starts from zero.
    float time = 0;
};
