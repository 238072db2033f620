#pragma once
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"

namespace hw {

// Draws a sprite at its object's place, scaled by the object's scale and tinted by its colour.
class SpriteRenderer : public Renderer {
public:
    SpriteRef sprite;
    bool flipX = false;
    bool flipY = false;

    bool WorldBounds(Bounds& out) const override;
    // The world size of the picture with the object's scale (0 without a sprite).
    Vec2 DrawnSize() const;

    static void Reflect(Fields<SpriteRenderer>& f);

private:
    // The bounds as last worked out, for the picture and world matrix they were worked out for.
    mutable Bounds bounds_;
    mutable const Sprite* boundsSprite_ = nullptr;
    mutable std::uint64_t boundsSerial_ = 0;
};

}  // namespace hw
