#pragma once

namespace hw {

// A control that a press reaches (a UI button): the pointer's hit test and a scripted press by
// the object's path both end here.
class Pressable {
public:
    virtual ~Pressable() = default;
    // False while a press would do nothing (a button that is not interactable).
    virtual bool CanBePressed() const = 0;
    virtual void PressDown() = 0;
    // Released over the control: the press counts.
    virtual void PressUp() = 0;
};

}  // namespace hw
