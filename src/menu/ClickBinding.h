#pragma once
#include "platform/core/Object.h"
#include "platform/ui/Button.h"

// Calls an operation of a component when a button is clicked, for as long as the component lives.
template <class T>
void BindClick(hw::Button* button, T* owner, void (T::*operation)()) {
    if (!button || !owner) return;
    hw::WeakRef<T> self(owner);
    button->onClick += [self, operation] {
        if (T* o = self.get()) (o->*operation)();
    };
}
