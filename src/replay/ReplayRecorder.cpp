/*
 * Records the run being played and hands it to ReplayLibrary when it is paid. Awake takes the
 * starting state and the zero points firstFrame_ and firstStep_, against which later frames and
 * steps are counted. From then on Heard adds presses, Update adds frame times and FixedUpdate adds
 * car poses. RunPaid sets kept_, which ends all three, then fills in the outcome and stores the
 * run.
 */
#include "replay/ReplayRecorder.h"

#include <chrono>
#include <cmath>

#include "level/LevelController.h"
#include "level_ui/LevelUIController.h"
#include "platform/core/ClassState.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/time/GameClock.h"
#include "platform/util/Random.h"
#include "replay/ReplayLibrary.h"
#include "state/GameData.h"
#include "vehicle/CarController.h"

HW_STATE(ReplayRecorder, Instance);

namespace {
// Room for three minutes of a run from the start, so the per-step paths do not grow them.
constexpr std::size_t kReservedFrames = 3 * 60 * 60, kReservedPoses = 3 * 60 * 50 / Replay::kPoseEvery,
                      kReservedEvents = 2048;
}  // namespace

void ReplayRecorder::Awake() {
    Instance.TryRegister(this);
    const hw::GameClock& clock = hw::GameClock::Current();
    Replay& r = replay_;
    r.gameVersion = HILLWRECK_VERSION;
    r.scene = gameObject()->scene()->name();
    r.carIndex = GameData::actualCarIndex;
    r.physicsFingerprint = ReplayFile::PhysicsFingerprint(r.scene, r.carIndex);
    r.levels = GameData::updateLevels[size_t(r.carIndex) % GameData::kCarCount];
    r.carIndexForBonus = LevelController::carIndexForBonus;
    // Taken as it stands now, since ReplayPlayer::LevelAwake sets this same state back; random
    // numbers drawn before this point are not part of the recording.
    hw::RandomStream::State random = hw::Random::GetState();
    r.randomState = random.state, r.randomInc = random.inc;
    // The mark is the clock at the start of the frame, not at this moment, because the replay
    // restarts its whole first frame from it.
    hw::GameClock::Mark mark = clock.FrameStartMark();
    r.clockTime = mark.time, r.clockFixedTime = mark.fixedTime, r.clockAccumulator = mark.accumulator;
    r.timeScale = clock.timeScale();
    // Made while the scene comes alive inside a frame, the run's first frame is this one;
    // loaded between frames, it is the next.
    firstFrame_ = clock.frameCount() + (clock.inFrame() ? 0 : 1);
    // Steps already done before the run. If this is 1000, the run's first step sees a count of
    // 1001 and becomes step 0 in FixedUpdate.
    firstStep_ = clock.fixedStepCount();
    r.frameTimes.reserve(kReservedFrames);
    r.poses.reserve(kReservedPoses);
    r.events.reserve(kReservedEvents);
}

void ReplayRecorder::Heard(ReplayControl control) {
    // With no recorder alive the press is dropped silently.
    if (ReplayRecorder* r = Instance.get()) r->Note(control);
}

void ReplayRecorder::Note(ReplayControl control) {
    if (kept_) return;
    const hw::GameClock& clock = hw::GameClock::Current();
    ReplayEvent e;
    e.control = control;
    if (!clock.inFrame()) {
        // Between frames (a test's own press): it counts with the next frame's input.
        e.frame = std::uint32_t(clock.frameCount() + 1 - firstFrame_);
    } else {
        // With firstFrame_ at 500, a press at clock frame 503 belongs to frame 3. If neither
        // branch below applies, the phase keeps its default, Input.
        e.frame = std::uint32_t(clock.frameCount() - firstFrame_);
        if (clock.inFixedStep()) {
            e.phase = ReplayPhase::Step;
            // The count includes the running step, so a press in the frame's second step is stored
            // as step 1, the same numbering ReplayPlayer::FixedUpdate uses.
            e.step = std::uint8_t(clock.fixedStepsThisFrame() - 1);
        } else if (clock.pastFixedSteps()) {
            e.phase = ReplayPhase::Update;
        }
    }
    replay_.events.push_back(e);
}

void ReplayRecorder::Update() {
    if (kept_) return;
    const hw::GameClock& clock = hw::GameClock::Current();
    // The first frame's scaled time is kept apart because the replay needs it to restart that
    // frame; frameTimes holds unscaled times. The empty list marks the first call, so this has to
    // come before the loop that fills it. An entry's index is its frame number: with three entries
    // and index 5, slots 3, 4 and 5 are filled.
    if (replay_.frameTimes.empty()) replay_.firstFrameScaledDt = clock.deltaTime();
    // One a frame from the first; a frame this component missed (switched off) keeps its time.
    const std::size_t index = std::size_t(clock.frameCount() - firstFrame_);
    while (replay_.frameTimes.size() <= index) replay_.frameTimes.push_back(clock.unscaledDeltaTime());
}

void ReplayRecorder::FixedUpdate() {
    if (kept_) return;
    LevelController* run = LevelController::Instance.get();
    CarController* car = run ? run->carController : nullptr;
    if (!car || !car->carBody) return;
    const std::uint64_t step = hw::GameClock::Current().fixedStepCount() - firstStep_ - 1;
    // Latches on the first step at which the car's firstStart is no longer set; after that the
    // flag is not looked at again.
    if (!driving_) {
        if (car->firstStart) return;
        driving_ = true;
        replay_.driveStep = std::uint32_t(step);
    }
    // The first pose falls on driveStep itself: driving from step 120 gives poses at 120, 125, 130
    // and so on. ReplayGhost divides its own step count by the same interval to find its pose.
    if ((step - replay_.driveStep) % Replay::kPoseEvery == 0) SamplePose(*car);
}

void ReplayRecorder::SamplePose(const CarController& car) {
    ReplayPose p;
    const hw::Transform& body = car.transform();
    const hw::Vec3 at = body.position();
    p.x = at.x, p.y = at.y;
    // Unwrapped: a loop in the air goes on past 360 rather than jumping back.
    const float raw = body.rotation();
    // Adds the shortest turn from the last kept angle: after 350, a raw 10 differs by -340, which
    // the remainder makes 20, so 370 is stored. This holds while the car turns less than half a
    // circle between two poses.
    p.angle = replay_.poses.empty() ? raw : replay_.poses.back().angle + std::remainder(raw - replay_.poses.back().angle, 360.0f);
    int wheels = 0;
    for (hw::Rigidbody2D* w : car.wheelBodies) {
        // A null wheel takes no slot, and wheels past the fourth are left out, which keeps the
        // index inside the pose's arrays.
        if (!w || wheels >= ReplayPose::kMaxWheels) continue;
        // Stored relative to the body, so the ghost can place the wheel from its own body's
        // position and angle.
        const hw::Vec2 local = body.InverseTransformPoint(w->transform().position().xy());
        p.wheelX[size_t(wheels)] = local.x, p.wheelY[size_t(wheels)] = local.y;
        ++wheels;
    }
    replay_.wheelCount = wheels;
    replay_.poses.push_back(p);
}

// Reads the live run, so it must be called while the run's values still stand. Without a run
// controller the outcome is unfinished with time 0. ReplayPlayer::RunPaid uses it too.
ReplayOutcome ReplayRecorder::OutcomeOfRun(int coins) {
    ReplayOutcome o;
    LevelController* run = LevelController::Instance.get();
    o.finished = run && run->levelUIController && run->levelUIController->resultScreen == 2;
    o.distance = LevelController::distance;
    o.averageSpeedKmh = LevelController::averageSpeed;
    o.time = run ? run->runTime() : 0;
    o.zombiesHit = LevelController::zombiesHit;
    o.zombieCoins = LevelController::zombieCoins;
    o.coins = coins;
    return o;
}

void ReplayRecorder::RunPaid(int coins) {
    ReplayRecorder* self = Instance.get();
    if (!self || self->kept_) return;
    // Set before anything is stored, so a second payout writes no second file and later presses or
    // frames do not change the recording.
    self->kept_ = true;
    Replay& r = self->replay_;
    r.outcome = OutcomeOfRun(coins);
    r.recordedAt = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    // The returned path is not needed here; a write that fails is logged by the library and the
    // game goes on.
    ReplayLibrary::Keep(r);
}
