#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"

// Moves the background tiles at a fraction of the car's movement and wraps them around, so
// the background never ends.
class Parallax : public hw::Component {
public:
    std::vector<hw::GameObject*> layers;
    hw::GameObject* cameraTransform = nullptr;
    hw::Vec3 parallaxOffset{0, -1.5f, 10};
    hw::Vec3 parallaxSpeed;
    float parallaxCameraOffset = 0;
    int leftIndex = 0;
    int rightIndex = 0;
    float backgroundSize = 0;

    void Init();
    void Update() override;

    static void Reflect(hw::Fields<Parallax>& f);
};
