#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/util/Log.h"

namespace hw {

Component::~Component() {
    if (Engine* e = Engine::CurrentOrNull()) e->OnComponentDestroyed(this);
}

Transform& Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name(); }

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    OnEnabledChanged();
    if (!awoken_ || destroyed_ || !gameObject_->activeInHierarchy()) return;
    if (on && !enabledCalled_)
        Engine::Current().CallOnEnable(this);
    else if (!on && enabledCalled_)
        Engine::Current().CallOnDisable(this);
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    if (!gameObject_->activeInHierarchy() || destroyed_) {
        Log::Error("a routine cannot start on '" + gameObject_->Path() + "' while the object is inactive");
        return {};
    }
    return Engine::Current().routines().Start(this, std::move(routine));
}

void Component::StopCoroutine(RoutineHandle handle) { Engine::Current().routines().Stop(handle); }
void Component::StopAllCoroutines() { Engine::Current().routines().StopAll(this); }

}  // namespace hw
