#include "level_ui/KeyboardCarControls.h"

#include "level/LevelController.h"
#include "level_ui/LevelUIController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/World.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "replay/ReplayPlayer.h"
#include "state/ControlBindings.h"
#include "vehicle/CarController.h"

namespace {
using K = hw::Key;
using C = DrivingControl;

bool Any(const hw::Input& in, C control, bool (hw::Input::*test)(K) const) {
    for (K k : ControlBindings::Of(control))
        if (k != K::Unknown && (in.*test)(k)) return true;
    return false;
}
}  // namespace

void KeyboardCarControls::Start() {
    auto* ui = gameObject()->GetComponent<LevelUIController>();
    if (!ui) return;
    // Each control shows its keys above it, and the turbo tutorial under its picture.
    auto hint = [](hw::Transform* at, const char* path, C control) {
        if (hw::Transform* t = at ? at->Find(path) : nullptr)
            if (auto* label = t->gameObject()->GetComponent<hw::Label>())
                label->text = ControlBindings::Labels(control);
    };
    auto bind = [&](hw::Button* b, C control) {
        if (!b) return;
        for (K k : ControlBindings::Of(control))
            if (k != K::Unknown) b->BindKey(k);
        hint(&b->transform(), "Keys", control);
    };
    bind(ui->gasButton, C::Gas);
    bind(ui->turboControl, C::Turbo);
    bind(ui->tiltBackButton, C::TiltBack);
    bind(ui->tiltForwardButton, C::TiltForward);
    bind(ui->pauseButton, C::Pause);
    bind(ui->resumeButton, C::Pause);
    if (ui->turboTutorialWindow) hint(&ui->turboTutorialWindow->transform(), "Panel/Picture/Keys", C::Turbo);
}

void KeyboardCarControls::Update() {
    LevelController* run = LevelController::Instance.get();
    CarController* car = run ? run->carController : nullptr;
    // A replay drives the car itself.
    if (!car || LevelController::isGameover || hw::Time::timeScale() == 0 || ReplayPlayer::IsPlaying()) return;
    const hw::Input& in = hw::World::Current().input();
    auto* ui = gameObject()->GetComponent<LevelUIController>();
    auto held = [&](C control, hw::Button* b) { return Any(in, control, &hw::Input::GetKey) && b && b->isPressed(); };
    // The turbo takes the place of the gas while it runs. A phone player presses the gas again
    // once the turbo stops (released or run out); a keyboard player holds the key down, so the
    // held key presses it again here.
    if (ui && held(C::Gas, ui->gasButton) && !car->isTurboEnabled && car->direction == 0 && car->isEnoughFuel)
        car->GasDown();
    if (ui && (Any(in, C::TiltBack, &hw::Input::GetKeyUp) || Any(in, C::TiltForward, &hw::Input::GetKeyUp))) {
        if (held(C::TiltBack, ui->tiltBackButton))
            car->TurnLeft();
        else if (held(C::TiltForward, ui->tiltForwardButton))
            car->TurnRight();
    }
}
