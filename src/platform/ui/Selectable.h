#pragma once
#include <cstdint>

#include "platform/core/Reflection.h"
#include "platform/ui/UiEnums.h"
#include "platform/ui/UiTypes.h"

namespace hw {

class Graphic;

// A control that keyboard and game controller focus can rest on. Its target graphic shows its
// state by a tint: disabled, pressed, selected (the visible focus) or normal; focusMark, when
// set, is shown while it has the focus. Arrows move the focus to the neighbour that way: the
// nearest control in that direction, or the named ones.
class Selectable : public UiComponent {
public:
    ~Selectable() override;
    bool interactable = true;
    Navigation navigation = Navigation::Automatic;
    Selectable* selectOnUp = nullptr;
    Selectable* selectOnDown = nullptr;
    Selectable* selectOnLeft = nullptr;
    Selectable* selectOnRight = nullptr;
    Graphic* targetGraphic = nullptr;  // null: the graphic on its own object
    Color normalColor{1, 1, 1, 1};
    Color selectedColor{1, 0.85f, 0.45f, 1};
    Color pressedColor{0.75f, 0.75f, 0.75f, 1};
    Color disabledColor{0.6f, 0.6f, 0.6f, 0.6f};
    GameObject* focusMark = nullptr;

    void SetInteractable(bool on) { interactable = on; }
    // Its own flag and that of every alpha group above it.
    bool IsInteractable() const;
    bool isSelected() const;
    void Select();
    virtual bool isPressed() const { return false; }
    Graphic* graphic() const;
    // The tint of its state now.
    Color StateColor() const;

    UiKind uiKind() const override { return UiKind::Selectable; }
    template <class D>
    static void ReflectBase(Fields<D>& f) {
        f("interactable", &Selectable::interactable)("navigation", &Selectable::navigation)(
            "selectOnUp", &Selectable::selectOnUp)("selectOnDown", &Selectable::selectOnDown)(
            "selectOnLeft", &Selectable::selectOnLeft)("selectOnRight", &Selectable::selectOnRight)(
            "targetGraphic", &Selectable::targetGraphic)("normalColor", &Selectable::normalColor)(
            "selectedColor", &Selectable::selectedColor)("pressedColor", &Selectable::pressedColor)(
            "disabledColor", &Selectable::disabledColor)("focusMark", &Selectable::focusMark);
    }

protected:
    void JoinEngine() override;
    void LeaveEngine() override;

private:
    friend class UiSystem;
    Color TintFor(bool interactableNow) const;
    // Where the last layout put its middle, in window pixels, in which pass, and whether the
    // alpha groups above it let it work.
    Vec2 screenCenter_;
    std::uint64_t laidOutPass_ = 0;
    bool groupsAllow_ = true;
};

}  // namespace hw
