// The menu's windows and story pages as far as the menu has them: the close action for the
// upgrade window, and the places of the settings window, the intro and the outro in the
// start-up and after the last section.
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/tween/TweenService.h"
#include "menu/MenuController.h"
#include "menu/MenuMusicController.h"
#include "menu/UpgradeUIObject.h"
#include "state/GameController.h"
#include "state/GameData.h"

// The settings window is not in the menu yet; there is nothing to set up.
void MenuController::InitSettingsWindow() {}

// Until the intro's story page is in the menu, a first start opens the menu as any other does.
void MenuController::SetIntro() { UncoverMenu(nullptr); }

// Until the outro's story page and the game-finished window are in the menu, the end of the
// final animation fades to the cover and back as the outro does, and leaves what the outro
// leaves behind: the finished map, with the map's garage button free again.
void MenuController::SetOutro() {
    if (!topFader) return;
    auto* image = topFader->GetComponent<hw::Image>();
    if (!image) return;
    image->color.a = 0;
    topFader->gameObject()->SetActive(true);
    hw::Color cover = image->color, clear = image->color;
    cover.a = 1;
    hw::WeakRef<MenuController> self(this);
    FadeInImage(topFader, cover, 0, [self, clear] {
        MenuController* m = self.get();
        if (!m) return;
        GameData::SetOutro(false);
        GameController::isLevelUp = false;
        m->isGameFinished = false;
        m->SetMapAfterGameEnd();
        if (m->mapGarageBtn) m->mapGarageBtn->interactable = true;
        hw::WeakRef<hw::RectTransform> fader(m->topFader);
        m->FadeOutImage(m->topFader, clear, 0.3f, [fader] {
            if (hw::RectTransform* f = fader.get()) f->gameObject()->SetActive(false);
        });
    });
}

void MenuController::CloseActualWindow() {
    if (musicController) musicController->PlayClickSound();
    hw::TweenService& tweens = hw::Engine::Current().tweens();
    auto open = [&tweens](const hw::Component* window) {
        return window && window->gameObject()->activeSelf() && !tweens.IsTweening(window->gameObject());
    };
    if (open(upgradeInfoWindow) && canCloseBuyWindow) {
        const int shown = prevUgradeIdx;
        UpgradeUIObjPressed(shown);
        if (shown >= 0 && size_t(shown) < upgradeUIObjects.size() && upgradeUIObjects[size_t(shown)])
            upgradeUIObjects[size_t(shown)]->DeactivateUpgrade();
    }
}
