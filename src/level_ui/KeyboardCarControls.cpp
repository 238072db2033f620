#include "level_ui/KeyboardCarControls.h"

#include <initializer_list>

#include "level/LevelController.h"
#include "level_ui/LevelUIController.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/ui/Button.h"
#include "replay/ReplayPlayer.h"
#include "vehicle/CarController.h"

namespace {
using K = hw::Key;
const std::initializer_list<K> kGas{K::Right, K::D, K::PadA}, kTurbo{K::Space, K::Shift, K::PadRightShoulder, K::PadB},
    kTiltBack{K::Left, K::A, K::PadLeft}, kTiltForward{K::Down, K::S, K::PadRight};

bool Any(const hw::Input& in, std::initializer_list<K> keys, bool (hw::Input::*test)(K) const) {
    for (K k : keys)
        if ((in.*test)(k)) return true;
    return false;
}
}  // namespace

void KeyboardCarControls::Start() {
    auto* ui = gameObject()->GetComponent<LevelUIController>();
    if (!ui) return;
    auto bind = [](hw::Button* b, std::initializer_list<K> keys) {
        if (b)
            for (K k : keys) b->BindKey(k);
    };
    bind(ui->gasButton, kGas);
    bind(ui->turboControl, kTurbo);
    bind(ui->tiltBackButton, kTiltBack);
    bind(ui->tiltForwardButton, kTiltForward);
}

void KeyboardCarControls::Update() {
    LevelController* run = LevelController::Instance.get();
    CarController* car = run ? run->carController : nullptr;
    // A replay drives the car itself.
    if (!car || LevelController::isGameover || hw::Time::timeScale() == 0 || ReplayPlayer::IsPlaying()) return;
    const hw::Input& in = hw::Engine::Current().input();
    auto* ui = gameObject()->GetComponent<LevelUIController>();
    auto held = [&](std::initializer_list<K> k, hw::Button* b) {
        return Any(in, k, &hw::Input::GetKey) && b && b->isPressed();
    };
    // The turbo takes the place of the gas while it runs. A phone player presses the gas again
    // once the turbo stops (released or run out); a keyboard player holds the key down, so the
    // held key presses it again here.
    if (ui && held(kGas, ui->gasButton) && !car->isTurboEnabled && car->direction == 0 && car->isEnoughFuel)
        car->GasDown();
    if (ui && (Any(in, kTiltBack, &hw::Input::GetKeyUp) || Any(in, kTiltForward, &hw::Input::GetKeyUp))) {
        if (held(kTiltBack, ui->tiltBackButton))
            car->TurnLeft();
        else if (held(kTiltForward, ui->tiltForwardButton))
            car->TurnRight();
    }
}
