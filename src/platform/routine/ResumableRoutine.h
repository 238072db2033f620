#pragma once
#include "platform/routine/Routine.h"

namespace hw {

class Component;

// A routine that stopping only pauses: started again, it goes on from where it stopped, at once
// and up to its next wait, rather than from its beginning (a zombie's walk, paused while it is
// off screen). It ends for good when it finishes or when its owner is destroyed or deactivated.
class ResumableRoutine {
public:
    ResumableRoutine() = default;
    ResumableRoutine(const ResumableRoutine&) = delete;
    ResumableRoutine& operator=(const ResumableRoutine&) = delete;
    ~ResumableRoutine();

    // Holds a routine that has not started yet; one held before ends.
    void Set(Routine routine);
    // The first time it starts on the owner (which must be active; otherwise it waits for a
    // later Start); after a Stop it continues.
    void Start(Component& owner);
    void Stop();

    // Holds a routine, started or not, that has not ended.
    bool isSet() const;
    // Started, not stopped, not ended.
    bool isRunning() const;

private:
    void End();

    Routine pending_;
    bool hasPending_ = false;
    RoutineHandle handle_;
};

}  // namespace hw
