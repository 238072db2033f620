#pragma once
#include "platform/core/Component.h"

namespace hw {

// Lets the engine's lists reach a component's lifecycle flags without widening its public face.
struct ComponentAccess {
    static bool& awoken(Component& c) { return c.awoken_; }
    static bool& started(Component& c) { return c.started_; }
    static bool& enabledCalled(Component& c) { return c.enabledCalled_; }
    static bool& startQueued(Component& c) { return c.startQueued_; }
    static bool& destroyed(Component& c) { return c.destroyed_; }
    static bool enabled(const Component& c) { return c.enabled_; }
};

}  // namespace hw
