#include "level_ui/KeyboardCarControls.h"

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
    auto down = [&](hw::Key a, hw::Key b) { return in.GetKeyDown(a) || in.GetKeyDown(b); };
    auto up = [&](hw::Key a, hw::Key b) { return in.GetKeyUp(a) || in.GetKeyUp(b); };
    auto held = [&](hw::Key a, hw::Key b) { return in.GetKey(a) || in.GetKey(b); };
    if (down(hw::Key::Right, hw::Key::D)) car->GasDown();
    if (up(hw::Key::Right, hw::Key::D)) car->GasUp();
    if (down(hw::Key::Space, hw::Key::Shift)) car->TurboDown();
    if (up(hw::Key::Space, hw::Key::Shift)) {
        car->TurboUp();
        // The turbo takes the place of the gas; a gas key still held drives on.
        if (held(hw::Key::Right, hw::Key::D)) car->GasDown();
    }
    if (down(hw::Key::Left, hw::Key::A)) car->TurnLeft();
    if (down(hw::Key::Down, hw::Key::S)) car->TurnRight();
    if (up(hw::Key::Left, hw::Key::A) || up(hw::Key::Down, hw::Key::S)) {
        if (held(hw::Key::Left, hw::Key::A))
            car->TurnLeft();
        else if (held(hw::Key::Down, hw::Key::S))
            car->TurnRight();
        else
            car->TurnUp();
    }
}
