/*
 * Holds one routine, either unstarted in pending_ or known to the scheduler through handle_. The
 * first Start moves it from one to the other; later Start and Stop calls continue and pause it,
 * and drop the handle once the scheduler reports that it has ended.
 */
#include "platform/routine/ResumableRoutine.h"

#include <utility>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/routine/RoutineScheduler.h"

namespace hw {

ResumableRoutine::~ResumableRoutine() { End(); }

void ResumableRoutine::End() {
    // The scheduler may already be gone when a holder is destroyed, hence CurrentOrNull.
    if (handle_)
        if (RoutineScheduler* r = RoutineScheduler::CurrentOrNull()) r->Stop(handle_);
    handle_ = {};
    pending_ = Routine{};
    hasPending_ = false;
}

void ResumableRoutine::Set(Routine routine) {
    End();
    pending_ = std::move(routine);
    hasPending_ = true;
}

void ResumableRoutine::Start(Component& owner) {
    if (hasPending_) {
        if (!owner.gameObject()->activeInHierarchy()) return;
        // Cleared first because StartCoroutine runs the routine up to its first wait, and a nested
        // Start must not find it still pending.
        hasPending_ = false;
        handle_ = owner.StartCoroutine(std::move(pending_));
        return;
    }
    if (handle_ && !RoutineScheduler::Current().Continue(handle_)) handle_ = {};
}

void ResumableRoutine::Stop() {
    if (handle_ && !RoutineScheduler::Current().Pause(handle_)) handle_ = {};
}

bool ResumableRoutine::isSet() const {
    return hasPending_ || (handle_ && RoutineScheduler::Current().IsRunning(handle_));
}

bool ResumableRoutine::isRunning() const {
    RoutineScheduler& r = RoutineScheduler::Current();
    return handle_ && r.IsRunning(handle_) && !r.IsPaused(handle_);
}

}  // namespace hw
