/*
 * Re-enacts a recorded run by feeding its starting state, frame times and presses to the live
 * game. Play swaps the run's progress into GameData and loads the section; LevelAwake then sets
 * the random numbers and clock and marks the replay started, and until that mark no press is made
 * and frame times stay live. After it, the input hook, FixedUpdate and Update each call ApplyDue,
 * which works through the events in recorded order. Stop and OnDestroy both lead to Restore, which
 * must run once per replay.
 */
#include "replay/ReplayPlayer.h"

#include "level/LevelController.h"
#include "level_ui/LevelUIController.h"
#include "platform/core/ClassState.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/engine/Engine.h"
#include "platform/time/GameClock.h"
#include "platform/util/Log.h"
#include "platform/util/Random.h"
#include "replay/ReplayRecorder.h"
#include "state/GameData.h"
#include "vehicle/CarController.h"

namespace {

// Where a press falls in the frame's order: the input, each physics step, the updates.
int Rank(ReplayPhase phase, int step) {
    // Gives the moments of a frame comparable numbers: input 0, physics step 0 is 1, step 3 is 4.
    // Updates get 1048576, far above the 256 that an 8-bit step can reach.
    switch (phase) {
        case ReplayPhase::Input: return 0;
        case ReplayPhase::Step: return 1 + step;
        case ReplayPhase::Update: break;
    }
    return 1 << 20;
}
}  // namespace

HW_STATE(ReplayPlayer, current_);
HW_STATE(ReplayPlayer, applying_, false);

ReplayPlayer* ReplayPlayer::Current() { return current_.get(); }
bool ReplayPlayer::IsApplying() { return applying_; }

ReplayPlayer* ReplayPlayer::Play(Replay replay, bool standalone) {
    // Any earlier replay has to be undone first, or saved_ below would take that replay's values
    // for the player's own.
    Stop();
    hw::Engine& engine = hw::Engine::Current();
    hw::GameObject* o = engine.scenes().dontDestroyScene()->CreateObject("ReplayPlayer");
    auto* p = o->AddComponent<ReplayPlayer>();
    current_.TryRegister(p);
    p->replay_ = std::move(replay);
    p->standalone_ = standalone;
    const Replay& r = p->replay_;
    Saved& s = p->saved_;
    s.level = GameData::actualLevelId, s.section = GameData::actualSectionId, s.car = GameData::actualCarIndex;
    // Saves the levels of the replay's car, not of the player's current one, because that is the
    // entry overwritten below. The car index must be within the table.
    s.levels = GameData::updateLevels[size_t(r.carIndex)];
    s.carIndexForBonus = LevelController::carIndexForBonus;
    // The run's own section, car and levels, in memory only: a replay stores nothing.
    GameData::actualLevelId = r.scene[4] - '0';
    // The digits sit at fixed places: lvl_2_3 gives level 2 from character 4 and section 3 from
    // character 6.
    GameData::actualSectionId = r.scene[6] - '0';
    GameData::actualCarIndex = r.carIndex;
    GameData::updateLevels[size_t(r.carIndex)] = r.levels;
    LevelController::carIndexForBonus = r.carIndexForBonus;
    // The hook looks the player up at each call instead of capturing p, so it holds no pointer to
    // an object that may be destroyed.
    engine.SetAfterInput([] {
        if (ReplayPlayer* self = Current()) self->ApplyDue(ReplayPhase::Input, 0);
    });
    engine.scenes().LoadScene(r.scene);
    return p;
}

void ReplayPlayer::Stop() {
    ReplayPlayer* p = Current();
    if (!p) return;
    // Restore clears current_, so the later OnDestroy finds another or no current player and does
    // not restore again. A second restore could overwrite what a new replay has just set.
    p->Restore();
    hw::Destroy(p->gameObject());
}

void ReplayPlayer::OnDestroy() {
    if (Current() == this) Restore();
}

void ReplayPlayer::Restore() {
    GameData::actualLevelId = saved_.level;
    GameData::actualSectionId = saved_.section;
    GameData::actualCarIndex = saved_.car;
    GameData::updateLevels[size_t(replay_.carIndex)] = saved_.levels;
    LevelController::carIndexForBonus = saved_.carIndexForBonus;
    current_.reset();
    if (hw::Engine* engine = hw::Engine::CurrentOrNull()) engine->SetAfterInput(nullptr);
}

void ReplayPlayer::Leave() {
    ReplayPlayer* p = Current();
    if (!p) return;
    if (p->standalone_) {
        hw::World::Current().RequestQuit();
        return;
    }
    // Comes before the garage, so that the garage is entered with the player's own progress back
    // in GameData.
    Stop();
    if (LevelController* run = LevelController::Instance.get())
        if (run->levelUIController) run->levelUIController->BackToGarage();
}

// Each call after the start uses up one recorded time, so it has to be called once per frame. Past
// the end of the recording the live time is used again.
float ReplayPlayer::NextFrameTime(float liveDt) {
    ReplayPlayer* p = Current();
    if (!p || !p->started_) return liveDt;
    const std::size_t i = p->nextFrame_++;
    return i < p->replay_.frameTimes.size() ? p->replay_.frameTimes[i] : liveDt;
}

void ReplayPlayer::LevelAwake() {
    ReplayPlayer* p = Current();
    // A section that comes alive again after the start does not rewind the recording.
    if (!p || p->started_) return;
    const Replay& r = p->replay_;
    hw::Random::SetState({r.randomState, r.randomInc});
    hw::GameClock& clock = hw::GameClock::Current();
    clock.SetTimeScale(r.timeScale);
    const hw::GameClock::Mark mark{r.clockTime, r.clockFixedTime, r.clockAccumulator};
    // The section comes alive in this frame's load step: the frame restarts where the run's
    // first began. Loaded between frames (a test), the next frame is the run's first.
    if (clock.inFrame()) {
        clock.RestartFrameFrom(mark, r.firstFrameScaledDt);
        // Recorded frame 0 is this one: if the clock counts 500 here, recorded frame 3 falls on
        // 503. Its time is already in use, so the next one handed out is frameTimes[1].
        p->startFrame_ = clock.frameCount();
        p->nextFrame_ = 1;
    } else {
        p->startFrame_ = clock.frameCount() + 1;
        p->nextFrame_ = 0;
        hw::Log::Error("a replay's section was loaded between frames; it may not play as it happened");
    }
    p->started_ = true;
}

void ReplayPlayer::LevelReady() {
    // Input passes before LevelAwake did nothing, so the first frame's input presses are made
    // here, once the run is set up.
    if (ReplayPlayer* p = Current(); p && p->started_) p->ApplyDue(ReplayPhase::Input, 0);
}

void ReplayPlayer::RunPaid(int coins) {
    ReplayPlayer* p = Current();
    if (!p || p->replayed_) return;
    // The recorder's own function builds the result, so both outcomes are measured alike and can
    // be compared exactly. The first payout counts; later ones are ignored.
    p->replayed_ = ReplayRecorder::OutcomeOfRun(coins);
}

void ReplayPlayer::FixedUpdate() {
    if (started_) ApplyDue(ReplayPhase::Step, hw::GameClock::Current().fixedStepsThisFrame() - 1);
}

void ReplayPlayer::Update() {
    if (started_) ApplyDue(ReplayPhase::Update, 0);
}

// Presses the events whose moment has been reached. An event of frame 10, step 1 ranks 2: the
// input pass (0) and step 0 (1) leave it waiting, and step 1 presses it. If frame 10 has just one
// step, the update pass finds it overdue, presses it late and sets strayed_.
void ReplayPlayer::ApplyDue(ReplayPhase phase, int step) {
    if (!started_) return;
    const hw::GameClock& clock = hw::GameClock::Current();
    // Without this the unsigned subtraction below would wrap to a huge frame number and release
    // all events at once.
    if (clock.frameCount() < startFrame_) return;
    const std::uint64_t frame = clock.frameCount() - startFrame_;
    const int now = Rank(phase, step);
    while (nextEvent_ < replay_.events.size()) {
        const ReplayEvent& e = replay_.events[nextEvent_];
        const int at = Rank(e.phase, e.step);
        if (e.frame > frame || (e.frame == frame && at > now)) break;
        // Pressed in a step that did not come: the run has gone otherwise than recorded.
        if (e.frame < frame || at < now) strayed_ = true;
        // Moved on before the press, so a press that led back here could not repeat the same
        // event. The event is used up even if Press finds no car.
        ++nextEvent_;
        Press(e.control);
    }
}

void ReplayPlayer::Press(ReplayControl control) {
    LevelController* run = LevelController::Instance.get();
    CarController* car = run ? run->carController : nullptr;
    if (!car) return;
    applying_ = true;
    switch (control) {
        case ReplayControl::GasDown: car->GasDown(); break;
        case ReplayControl::GasUp: car->GasUp(); break;
        case ReplayControl::TurboDown: car->TurboDown(); break;
        case ReplayControl::TurboUp: car->TurboUp(); break;
        case ReplayControl::TurnLeft: car->TurnLeft(); break;
        case ReplayControl::TurnRight: car->TurnRight(); break;
        case ReplayControl::TurnUp: car->TurnUp(); break;
        case ReplayControl::Pause:
            if (run->levelUIController) run->levelUIController->CallPauseMenu();
            break;
        case ReplayControl::Continue:
            if (run->levelUIController) run->levelUIController->ContinuePlay();
            break;
    }
    applying_ = false;
}
