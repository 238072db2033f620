#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "replay/ReplayFile.h"

// Plays a replay: loads its section with its car and levels, puts the random numbers and the
// game clock back where the run started, gives every frame the time it had, and presses each
// control in the frame and step it was pressed in; the world does the rest, camera, HUD,
// zombies, crates and slow motion alike. While it plays the player's own controls do nothing,
// nothing is paid, stored or sent, and the game's progress in memory is put back when it stops.
// Lives on an object kept across loads, made before the section, so its physics step comes
// before the car's.
class ReplayPlayer : public hw::Component {
public:
    // Starts playing at the next frame. A standalone replay (`hillwreck replay`) ends the game
    // when it is left; in the game, it goes back to the garage.
    static ReplayPlayer* Play(Replay replay, bool standalone);
    // Stops playing and puts the game's progress in memory back as it was.
    static void Stop();
    static ReplayPlayer* Current();
    static bool IsPlaying() { return Current() != nullptr; }
    // True while a press of the replay's own is being made (the pause and resume of the run's
    // windows, which the player's own presses do not reach during a replay).
    static bool IsApplying();
    // The player pressed back or pause: the replay is left.
    static void Leave();

    // The frame time of the next frame: the recorded one while the recording lasts.
    static float NextFrameTime(float liveDt);
    // The section's run controller comes alive (before it sets the run up) and is set up.
    static void LevelAwake();
    static void LevelReady();
    // The result screen would pay the run now.
    static void RunPaid(int coins);

    const Replay& replay() const { return replay_; }
    bool standalone() const { return standalone_; }
    // The result screen has come as far as the payout.
    bool ended() const { return replayed_.has_value(); }
    const std::optional<ReplayOutcome>& replayed() const { return replayed_; }
    // A press came late (the run went otherwise than recorded).
    bool strayed() const { return strayed_; }

    void FixedUpdate() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ApplyDue(ReplayPhase phase, int step);
    void Press(ReplayControl control);
    // Puts the game's progress in memory back and lets go of the frame's input step.
    void Restore();

    static hw::InstanceSlot<ReplayPlayer> current_;
    static bool applying_;

    Replay replay_;
    bool standalone_ = false;
    bool started_ = false;
    std::uint64_t startFrame_ = 0;
    std::size_t nextFrame_ = 0;
    std::size_t nextEvent_ = 0;
    std::optional<ReplayOutcome> replayed_;
    bool strayed_ = false;

    // The game's state in memory as it was before the replay.
    struct Saved {
        int level = 1, section = 1, car = 0, carIndexForBonus = 0;
        std::array<int, 8> levels{};
    } saved_;
};
