/*
 * Trails the car with an orthographic camera, pulls a wall along behind and zooms by speed. Init
 * must run first: it takes the car from LevelController, places camera and wall, and records the
 * sizes, gap and speed threshold that LateUpdate compares against. LateUpdate tells the car's
 * direction from two remembered positions, then decides whether to follow, move the wall or zoom.
 */
#include "vehicle/CameraFollow.h"

#include "platform/core/FieldTraits.h"

#include <cmath>

#include "level/LevelController.h"
#include "platform/core/GameObject.h"
#include "platform/core/SmoothDamp.h"
#include "platform/time/Time.h"
#include "platform/tween/TweenService.h"
#include "vehicle/CarController.h"

void CameraFollow::Reflect(hw::Fields<CameraFollow>& f) {
    f("smoothSpeed", &CameraFollow::smoothSpeed)("gameCamera", &CameraFollow::gameCamera)(
        "cameraOffset", &CameraFollow::cameraOffset)("cameraZoomSpeed", &CameraFollow::cameraZoomSpeed)(
        "leftWall", &CameraFollow::leftWall)("leftWallOffset", &CameraFollow::leftWallOffset);

}

hw::Bounds CameraFollow::OrthographicBounds(const hw::Camera& camera) {
    // viewSize counts as half the height: 5 with an aspect of 1.6 gives bounds 16 wide and 10
    // high.
    float h = camera.viewSize() * 2;
    return {camera.transform().position().xy(), {camera.aspect() * h, h}};
}

void CameraFollow::Init() {
    carController = LevelController::Instance->carController;
    cameraZoomInSize = gameCamera->orthographicSize;
    hw::Vec3 car = carController->transform().position();
    gameCamera->transform().SetPosition(car + cameraOffset);
    newPosition = car;
    cameraBounds = OrthographicBounds(*gameCamera);
    hw::Vec3 cam = gameCamera->transform().position();
    leftWall->transform().SetPosition(cam + leftWallOffset);
    // The starting gap, which LateUpdate uses as the limit before it drags the wall along.
    wallCameraMinDist = std::fabs(cam.x - leftWall->transform().position().x);
    cameraZoomOutSize = gameCamera->orthographicSize * 1.2f;
    // With a maxSpeed of 20 the camera zooms out above 19 and back in below it; exactly 19 changes
    // nothing.
    speedToZoom = carController->maxSpeed * 0.95f;
    SetEnabled(true);
}

void CameraFollow::Follow(hw::Vec3 carPosition) {
    hw::Transform& cam = gameCamera->transform();
    cam.SetPosition(hw::SmoothDamp(cam.position(), carPosition + cameraOffset, velocity, smoothSpeed, hw::Time::deltaTime()));
}

void CameraFollow::LateUpdate() {
    if (!carController || !gameCamera || !leftWall) return;
    hw::Transform& cam = gameCamera->transform();
    hw::Transform& wall = leftWall->transform();
    hw::Vec3 car = carController->transform().position();
    float leftEdge = cam.position().x - cameraBounds.size.x * 0.5f;
    bool wallOutOfView = wall.position().x < leftEdge;
    // Both positions come from earlier frames, as they are updated at the end. When their x is
    // equal neither branch runs, and the camera stays put.
    if (newPosition.x > oldPosition.x) {
        // True once the car is ahead of its resting place in the view: with the camera at x 30 and
        // an offset of 4, past 26.
        if (wallOutOfView || car.x > cam.position().x - cameraOffset.x) {
            Follow(car);
            // The wall only ever moves right: when the camera has pulled away past its start distance.
            if (std::fabs(cam.position().x - wall.position().x) > wallCameraMinDist)
                wall.SetPosition(cam.position() + leftWallOffset);
            float s = carController->speed();
            if (!isZoomedOut && s > speedToZoom)
                ZoomOut();
            else if (isZoomedOut && s < speedToZoom)
                ZoomIn();
        }
    } else if (newPosition.x < oldPosition.x) {
        // Going left, the camera holds still until the wall has dropped out of view on the left.
        if (wallOutOfView) Follow(car);
    }
    oldPosition = newPosition;
    newPosition = car;
}

void CameraFollow::Zoom(float toSize) {
    hw::TweenService& tweens = hw::TweenService::Current();
    // Ends an unfinished zoom so two tweens do not write the size at once; the new one starts from
    // the current size, without a jump.
    tweens.Cancel(gameObject());
    hw::Camera* cam = gameCamera;
    tweens.Value(gameObject(), cam->orthographicSize, toSize, cameraZoomSpeed).SetOnUpdate([cam](float v) {
        cam->orthographicSize = v;
    });
}

void CameraFollow::ZoomOut() {
    // Set as the tween starts, not when it ends, or LateUpdate would restart the zoom every frame.
    isZoomedOut = true;
    Zoom(cameraZoomOutSize);
}

void CameraFollow::ZoomIn() {
    isZoomedOut = false;
    Zoom(cameraZoomInSize);
}
