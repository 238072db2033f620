#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"
#include "platform/render/Camera.h"

class CarController;

// Moves the level camera after the car: forward always, back only while the wall behind the
// view is out of sight. Drags the invisible left wall along and zooms out near top speed.
class CameraFollow : public hw::Component {
public:
    float smoothSpeed = 0.2f;
    hw::Camera* gameCamera = nullptr;
    hw::Vec3 cameraOffset;
    float cameraZoomOutSize = 0;
    float cameraZoomSpeed = 1;
    hw::GameObject* leftWall = nullptr;
    hw::Vec3 leftWallOffset;
    bool isZoomedOut = false;
    float speedToZoom = 0;
    float cameraZoomInSize = 0;
    CarController* carController = nullptr;
    hw::Vec3 velocity;
    hw::Vec3 oldPosition, newPosition;
    hw::Bounds cameraBounds;
    float wallCameraMinDist = 0;

    void Init();
    static hw::Bounds OrthographicBounds(const hw::Camera& camera);
    void LateUpdate() override;
    void ZoomOut();
    void ZoomIn();

    static void Reflect(hw::Fields<CameraFollow>& f);

private:
    void Follow(hw::Vec3 carPosition);
    void Zoom(float toSize);
};
