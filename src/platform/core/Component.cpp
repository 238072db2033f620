/*
 * Forwards a component's transform and name to its scene object, and tells the world when it is
 * destroyed or switched.
 */
#include "platform/core/Component.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/util/Log.h"

namespace hw {

Component::~Component() {
    if (World* e = World::CurrentOrNull()) e->OnComponentDestroyed(this);
}

Transform& Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name(); }

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    OnEnabledChanged();
    // Before Awake, once destroyed or under an inactive object, only the flag changes and
    // OnEnabledChanged runs.
    if (!awoken_ || destroyed_ || !gameObject_->activeInHierarchy()) return;
    if (on && !enabledCalled_)
        World::Current().CallOnEnable(this);
    else if (!on && enabledCalled_)
        World::Current().CallOnDisable(this);
}

}  // namespace hw
