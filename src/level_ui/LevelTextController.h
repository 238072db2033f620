#pragma once
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

// Fills the level's labels from the texts of the current language.
class LevelTextController : public hw::Component {
public:
    bool initialised = false;
    void Init();
};
