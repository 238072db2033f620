#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/ComponentWatcher.h"
#include "platform/core/Installed.h"
#include "platform/routine/Routine.h"

namespace hw {

class GameClock;

// Keeps every running routine and resumes each at its moment of the frame.
class RoutineScheduler final : public ComponentWatcher {
public:
    // Room for a level's worth of routines, so the first bursts of them allocate nothing.
    explicit RoutineScheduler(const GameClock& clock) : clock_(clock) {
        records_.reserve(256);
        freeSlots_.reserve(256);
        order_.reserve(256);
        pendingFree_.reserve(256);
    }
    ~RoutineScheduler();

    // The running engine's routines.
    static RoutineScheduler& Current() { return *Installed<RoutineScheduler>::Get(); }
    static RoutineScheduler* CurrentOrNull() { return Installed<RoutineScheduler>::Get(); }

    // Routines end with their owner's deactivation and with the owner.
    void ComponentDeactivated(Component& c) override { StopAll(&c); }
    void ComponentDestroyed(Component& c) override { StopAll(&c); }

    RoutineHandle Start(Component* owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(const Component* owner);
    bool IsRunning(RoutineHandle handle) const;
    // A paused routine keeps its place and its wait but is not resumed until it is continued;
    // continuing runs it at once up to its next wait. False when the routine has ended.
    bool Pause(RoutineHandle handle);
    bool Continue(RoutineHandle handle);
    bool IsPaused(RoutineHandle handle) const;
    int RunningCount() const;

    // Frame step 6: routines waiting for the next frame or for elapsed seconds.
    void ResumeFrameWaits();
    // Frame step 11: routines waiting for the end of the frame.
    void ResumeEndOfFrameWaits();

    // Called by the awaiters.
    void SetWait(std::uint32_t slot, WaitKind kind, double until);

private:
    struct Record {
        Routine::Handle handle{};
        Component* owner = nullptr;
        std::uint64_t id = 0;
        WaitKind wait = WaitKind::None;
        std::uint64_t waitFrame = 0;  // frame in which the wait began
        int waitPhase = 0;            // phase in which it began (end-of-frame waits)
        double until = 0;
        bool running = false;
        bool stopped = false;
        bool paused = false;
        bool inUse = false;
    };

    void Resume(std::uint32_t slot);
    Record* Find(RoutineHandle handle);
    void Release(std::uint32_t slot);
    void ResumeDue(bool endOfFrame);
    void Compact();

    const GameClock& clock_;
    std::vector<Record> records_;
    std::vector<std::uint32_t> freeSlots_;
    std::vector<std::uint32_t> order_;  // slots in the order their routines started
    std::vector<std::uint32_t> pendingFree_;
    bool inPass_ = false;
    std::uint64_t nextId_ = 1;
    int phase_ = 0;  // 1 while end-of-frame waits are being resumed
};

}  // namespace hw
