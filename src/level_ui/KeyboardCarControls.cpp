#include "level_ui/KeyboardCarControls.h"

#include <initializer_list>

#include "level/LevelController.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "vehicle/CarController.h"

HW_REGISTER_COMPONENT(KeyboardCarControls);

void KeyboardCarControls::Update() {
    LevelController* run = LevelController::Instance.get();
    CarController* car = run ? run->carController : nullptr;
    if (!car) return;
    const hw::Input& in = hw::Engine::Current().input();
    // Once the run is over, Enter (or a controller's A or Start) goes back to the menu.
    if (LevelController::isGameover) {
        if (in.GetKeyDown(hw::Key::Return) || in.GetKeyDown(hw::Key::PadA) || in.GetKeyDown(hw::Key::PadStart))
            hw::Engine::Current().scenes().LoadScene("menu");
        return;
    }
    using K = hw::Key;
    // Each control with its keys and its game controller buttons.
    const std::initializer_list<K> gas{K::Right, K::D, K::PadA}, turbo{K::Space, K::Shift, K::PadRightShoulder, K::PadB},
        tiltBack{K::Left, K::A, K::PadLeft}, tiltForward{K::Down, K::S, K::PadRight};
    auto any = [&](std::initializer_list<K> keys, bool (hw::Input::*test)(K) const) {
        for (K k : keys)
            if ((in.*test)(k)) return true;
        return false;
    };
    auto down = [&](std::initializer_list<K> k) { return any(k, &hw::Input::GetKeyDown); };
    auto up = [&](std::initializer_list<K> k) { return any(k, &hw::Input::GetKeyUp); };
    auto held = [&](std::initializer_list<K> k) { return any(k, &hw::Input::GetKey); };
    if (down(gas)) car->GasDown();
    if (up(gas) && !held(gas)) car->GasUp();
    if (down(turbo)) car->TurboDown();
    if (up(turbo) && !held(turbo)) car->TurboUp();
    // The turbo takes the place of the gas while it runs. A phone player presses the gas again
    // once the turbo stops (released or run out); a keyboard player holds the key down, so the
    // held key presses it again here.
    if (held(gas) && !car->isTurboEnabled && car->direction == 0 && car->isEnoughFuel) car->GasDown();
    if (down(tiltBack)) car->TurnLeft();
    if (down(tiltForward)) car->TurnRight();
    if (up(tiltBack) || up(tiltForward)) {
        if (held(tiltBack))
            car->TurnLeft();
        else if (held(tiltForward))
            car->TurnRight();
        else
            car->TurnUp();
    }
}
