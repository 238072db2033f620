#pragma once
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

// Spins a decoration (a windmill's sails) at 500 degrees a second of physics time.
class Circular : public hw::Component {
public:
    void FixedUpdate() override;
};
