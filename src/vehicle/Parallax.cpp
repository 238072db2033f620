/*
 * Scrolls a row of background tiles and reuses them as a ring. The two indices mark the row's
 * ends; when the camera comes near one end, the tile at the other end is moved over to it. Init
 * must run before Update, since it sets the indices and the tile width.
 */
#include "vehicle/Parallax.h"

#include "platform/core/FieldTraits.h"

#include "level/LevelController.h"
#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"
#include "vehicle/CarController.h"

void Parallax::Reflect(hw::Fields<Parallax>& f) {
    f("layers", &Parallax::layers)("cameraTransform", &Parallax::cameraTransform)(
        "parallaxOffset", &Parallax::parallaxOffset)("parallaxSpeed", &Parallax::parallaxSpeed)(
        "parallaxCameraOffset", &Parallax::parallaxCameraOffset);

}

void Parallax::Init() {
    leftIndex = 0;
    rightIndex = int(layers.size()) - 1;
    hw::Vec3 cam = cameraTransform->transform().position();
    transform().SetPosition({cam.x + parallaxOffset.x, cam.y + parallaxOffset.y, parallaxOffset.z});
    backgroundSize = 0;
    // The first tile's width serves for all, so the tiles must be equally wide.
    if (!layers.empty() && layers[0])
        if (auto* sr = layers[0]->GetComponentInChildren<hw::SpriteRenderer>(true)) backgroundSize = sr->DrawnSize().x;
    SetEnabled(true);
}

void Parallax::Update() {
    LevelController* run = LevelController::Instance.get();
    if (!run || !run->carController || layers.empty() || !cameraTransform) return;
    hw::Vec3 p = run->carController->transform().position() + parallaxOffset;
    // Scales the position itself: at a speed of 0.5 the background moves 5 while the car moves 10.
    // Depth is not scaled.
    transform().SetPosition({p.x * parallaxSpeed.x, p.y * parallaxSpeed.y, p.z});
    const int n = int(layers.size());
    float camX = cameraTransform->transform().position().x;
    hw::Transform& left = layers[size_t(leftIndex)]->transform();
    if (camX < left.position().x + parallaxCameraOffset) {
        hw::Vec3 l = left.position();
        layers[size_t(rightIndex)]->transform().SetPosition({l.x - backgroundSize, l.y, l.z});
        int oldRight = rightIndex;
        leftIndex = oldRight;
        // With three tiles, moving tile 2 makes it the left end and tile 1 the right; from tile 0
        // the right end wraps to 2.
        rightIndex = oldRight - 1 < 0 ? n - 1 : oldRight - 1;
    }
    // Looked up only now, as the step above may have changed rightIndex.
    hw::Transform& right = layers[size_t(rightIndex)]->transform();
    if (camX > right.position().x - parallaxCameraOffset) {
        hw::Vec3 r = right.position();
        layers[size_t(leftIndex)]->transform().SetPosition({r.x + backgroundSize, r.y, r.z});
        int oldLeft = leftIndex;
        rightIndex = oldLeft;
        leftIndex = oldLeft + 1 >= n ? 0 : oldLeft + 1;
    }
}
