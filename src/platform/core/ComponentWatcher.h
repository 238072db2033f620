#pragma once

namespace hw {

class Component;

// A subsystem that keeps components in lists of its own (renderers, routines) hears when one is
// switched off with its object or goes, so its lists never hold one that is gone.
class ComponentWatcher {
public:
    // The component's object went inactive; before its OnDisable.
    virtual void ComponentDeactivated(Component& /*c*/) {}
    virtual void ComponentDestroyed(Component& /*c*/) {}
    // Deferred destruction is over: the lists' holes may close.
    virtual void CompactLists() {}

protected:
    ~ComponentWatcher() = default;
};

}  // namespace hw
