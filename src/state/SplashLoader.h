#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"

namespace hw {
class Image;
class RectTransform;
}  // namespace hw
class SceneLoader;

// The splash scene: chooses the language, shows the studio's logo growing in and fading out,
// then loads the menu through the splash's own loader.
class SplashLoader : public hw::Component {
public:
    SceneLoader* sceneLoader = nullptr;
    hw::Image* splashLogo = nullptr;

    void Awake() override;
    void Start() override;

    static void Reflect(hw::Fields<SplashLoader>& f);

private:
    void StartKorvelLogoAnimation();
    void SetLogoAlpha(float alpha);
    void LoadMenu();

    hw::RectTransform* logoRect = nullptr;
    hw::Color logoColor{1, 1, 1, 1};
};
