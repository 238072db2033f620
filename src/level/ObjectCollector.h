#pragma once
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

// A trigger behind the car that takes level objects out of play by deactivating them.
class ObjectCollector : public hw::Component {
public:
    void OnTriggerEnter2D(hw::Collider2D* other) override;
};
