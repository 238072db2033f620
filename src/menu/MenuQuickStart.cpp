#include "menu/MenuQuickStart.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "state/GameData.h"

HW_REGISTER_COMPONENT(MenuQuickStart);

void MenuQuickStart::Update() {
    const hw::Input& in = hw::Engine::Current().input();
    if (!in.GetKeyDown(hw::Key::Return) && !in.GetKeyDown(hw::Key::Space) && !in.GetKeyDown(hw::Key::PadA)) return;
    // A finished game has no next section: it starts again at its last one.
    hw::Engine::Current().scenes().LoadScene("lvl_" + std::to_string(GameData::actualLevelId) + "_" +
                                             std::to_string(GameData::actualSectionId));
}
