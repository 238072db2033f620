#include "state/SplashLoader.h"

#include "platform/core/FieldTraits.h"

#include "localization/TextManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/util/Log.h"
#include "state/SceneController.h"
#include "state/SceneLoader.h"

void SplashLoader::Reflect(hw::Fields<SplashLoader>& f) {
    f("sceneLoader", &SplashLoader::sceneLoader)("splashLogo", &SplashLoader::splashLogo);
}

void SplashLoader::Awake() { TextManager::InitLanguage(); }

void SplashLoader::Start() {
    logoRect = splashLogo ? splashLogo->GetComponent<hw::RectTransform>() : nullptr;
    StartKorvelLogoAnimation();
    // The menu is read behind the logo, so it shows as the logo goes.
    SceneController::sceneToLoad = "menu";
    if (sceneLoader) sceneLoader->LoadBehind();
}

void SplashLoader::StartKorvelLogoAnimation() {
    hw::TweenService& tweens = hw::TweenService::Current();
    if (splashLogo) logoColor = splashLogo->color;
    // Grows to its full size from 2 s to 3.5 s, shows from 2 s to 3 s, goes from 5 s to 6 s.
    if (logoRect) tweens.Scale(logoRect->gameObject(), {1, 1, 1}, 1.5f).SetDelay(2);
    tweens.Value(gameObject(), 0, 1, 1).SetDelay(2).SetOnUpdate([this](float a) { SetLogoAlpha(a); });
    tweens.Value(gameObject(), 1, 0, 1)
        .SetDelay(5)
        .SetOnUpdate([this](float a) { SetLogoAlpha(a); })
        .SetOnComplete([this] { LoadMenu(); });
}

void SplashLoader::SetLogoAlpha(float alpha) {
    if (splashLogo) splashLogo->color = {logoColor.r, logoColor.g, logoColor.b, alpha};
}

void SplashLoader::LoadMenu() {
    SceneController::sceneToLoad = "menu";
    if (sceneLoader) {
        sceneLoader->LoadScene();
        return;
    }
    // Without its loader the splash would stay for ever.
    hw::Log::Error("the splash on '" + gameObject()->Path() + "' has no sceneLoader; loading the menu directly");
    hw::World::Current().scenes().LoadScene("menu");
}
