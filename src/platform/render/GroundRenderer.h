#pragma once
#include <vector>

#include "platform/render/Renderer.h"

namespace hw {

class EdgeCollider2D;

// Draws the ground along the edge collider of its object: a band of earth below the line and
// a strip of grass on top.
class GroundRenderer : public Renderer {
public:
    Color fillColor{0.45f, 0.33f, 0.2f, 1};
    Color topColor{0.35f, 0.6f, 0.25f, 1};
    float topThickness = 0.35f;
    float depth = 30;

    void Awake() override;
    bool WorldBounds(Bounds& out) const override;
    // The ground line in world coordinates.
    const std::vector<Vec2>& worldPoints() const { return points_; }

    static void Reflect(Fields<GroundRenderer>& f);

private:
    std::vector<Vec2> points_;
    Bounds bounds_{};
};

}  // namespace hw
