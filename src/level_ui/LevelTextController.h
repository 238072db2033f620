/*
 * Declares the component that holds the level's fixed labels as plain pointers and fills them in
 * Init.
 */
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace hw {
class Label;
}

// Copies the current language's texts into the level's fixed labels.
class LevelTextController : public hw::Component {
public:
    // The labels are null until they are bound through Reflect, and Init passes over those that
    // stay null.
    hw::Label* turboWindow1Text = nullptr;
    hw::Label* turboWindow2Text = nullptr;
    hw::Label* turboWindow3Text = nullptr;
    hw::Label* distanceText = nullptr;
    hw::Label* zombieHitsText = nullptr;
    hw::Label* averageSpeedText = nullptr;
    hw::Label* totalCoinsText = nullptr;
    hw::Label* resultGarageText = nullptr;
    hw::Label* adText = nullptr;
    hw::Label* pauseText = nullptr;
    hw::Label* resumeText = nullptr;
    hw::Label* restartText = nullptr;
    hw::Label* garageText = nullptr;

    // Reads the texts as they are at the call.
    void Init();

    static void Reflect(hw::Fields<LevelTextController>& f);
};
