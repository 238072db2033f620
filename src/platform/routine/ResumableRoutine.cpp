/*
 * Holds a routine that is either pending here or started and known by its handle in the engine's
 * scheduler. Set fills the pending place, the first successful Start hands it over, and later
 * Start and Stop calls continue or pause it.
 */
#include "platform/routine/ResumableRoutine.h"

#include <utility>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace hw {

ResumableRoutine::~ResumableRoutine() { End(); }

void ResumableRoutine::End() {
    // Also reached from the destructor, when there may be no engine left to ask.
    if (handle_)
        if (Engine* e = Engine::CurrentOrNull()) e->routines().Stop(handle_);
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
        // Cleared first because the routine runs at once up to its first wait and could call Start
        // again from inside.
        hasPending_ = false;
        handle_ = owner.StartCoroutine(std::move(pending_));
        return;
    }
    if (handle_ && !Engine::Current().routines().Continue(handle_)) handle_ = {};
}

void ResumableRoutine::Stop() {
    if (handle_ && !Engine::Current().routines().Pause(handle_)) handle_ = {};
}

bool ResumableRoutine::isSet() const {
    return hasPending_ || (handle_ && Engine::Current().routines().IsRunning(handle_));
}

bool ResumableRoutine::isRunning() const {
    RoutineScheduler& r = Engine::Current().routines();
    return handle_ && r.IsRunning(handle_) && !r.IsPaused(handle_);
}

}  // namespace hw
