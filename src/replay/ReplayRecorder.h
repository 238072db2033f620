#pragma once
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "replay/ReplayFile.h"

class CarController;

// Records the run of a level section as it goes: what it starts from (the section, the car and
// its levels, the random numbers' state, the game clock), every frame's time, each control the
// car or the run's windows hear with the frame and physics step it came in, and the car's pose
// for the ghost. When the result screen pays the run, the recording is kept (ReplayLibrary).
// The run controller adds it first thing, before anything of the run draws a random number.
class ReplayRecorder : public hw::Component {
public:
    static hw::InstanceSlot<ReplayRecorder> Instance;

    // A control heard by the car (or the pause and resume of the run's windows).
    static void Heard(ReplayControl control);
    // The result screen paid the run: the recording ends and is kept.
    static void RunPaid(int coins);
    // How the run controller and the result screen left the run, as a replay compares it.
    static ReplayOutcome OutcomeOfRun(int coins);

    const Replay& recording() const { return replay_; }
    bool kept() const { return kept_; }

    void Awake() override;
    void FixedUpdate() override;
    void Update() override;

private:
    void Note(ReplayControl control);
    void SamplePose(const CarController& car);

    Replay replay_;
    std::uint64_t firstFrame_ = 0;
    std::uint64_t firstStep_ = 0;
    bool driving_ = false;
    bool kept_ = false;
};
