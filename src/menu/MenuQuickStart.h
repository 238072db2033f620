#pragma once
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

// The menu's way into the game until the map and its play button exist: Enter, Space or a game
// controller's A drives the current section.
class MenuQuickStart : public hw::Component {
public:
    void Update() override;
};
