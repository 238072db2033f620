#pragma once
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace hw {
class GameObject;
class Label;
}  // namespace hw

// Tells the player, in the game's own words and language, that the progress is not being kept:
// the store cannot write its file (a folder or a file that cannot be written, a full disk,
// another program's lock). It shows when that begins, for `showSeconds` of real time, and again
// only when it begins anew after the store could write once more. It lives through every scene
// load, over every other canvas.
class SaveNotice : public hw::Component {
public:
    hw::GameObject* panel = nullptr;
    hw::Label* label = nullptr;
    float showSeconds = 6;

    void Awake() override;
    void Update() override;
    static void Reflect(hw::Fields<SaveNotice>& f);

private:
    bool told_ = false;
    float shownFor_ = 0;
};
