#include "level/Circular.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/time/Time.h"

void Circular::FixedUpdate() {
    // Kept within one turn, so a long run does not wear away the angle's precision.
    float degrees = transform().localRotation() + hw::Time::deltaTime() * 500;
    transform().SetLocalRotation(std::fmod(degrees, 360.0f));
}
