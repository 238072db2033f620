#pragma once
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

// The finish trigger of a section: the car entering it finishes the section, once.
class Finish : public hw::Component {
public:
    void OnTriggerEnter2D(hw::Collider2D* other) override;
    bool finished() const { return isFinished; }

private:
    bool isFinished = false;
};
