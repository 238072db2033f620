/*
 * Copies the edge collider's line into world space once, in Awake, and answers bounds from that
 * copy, so later changes to the transform, collider or depth don't reach it.
 */
#include "platform/render/GroundRenderer.h"

#include "platform/core/FieldTraits.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"

namespace hw {

void GroundRenderer::Reflect(Fields<GroundRenderer>& f) {
    f.Inherit<Renderer>();
    f("fillColor", &GroundRenderer::fillColor)("topColor", &GroundRenderer::topColor)(
        "topThickness", &GroundRenderer::topThickness)("depth", &GroundRenderer::depth);

}

void GroundRenderer::Awake() {
    points_.clear();
    const EdgeCollider2D* edge = GetComponent<EdgeCollider2D>();
    if (!edge || edge->points.empty()) return;
    const Affine2 toWorld = transform().LocalToWorld();
    Vec2 mn{1e30f, 1e30f}, mx{-1e30f, -1e30f};
    for (Vec2 p : edge->points) {
        Vec2 w = toWorld.Apply(p + edge->offset);
        points_.push_back(w);
        mn = {std::min(mn.x, w.x), std::min(mn.y, w.y)};
        mx = {std::max(mx.x, w.x), std::max(mx.y, w.y)};
    }
    // Only the bottom is extended: a lowest point at y 2 with depth 30 gives -28.
    bounds_ = Bounds::FromMinMax({mn.x, mn.y - depth}, mx);
}

bool GroundRenderer::WorldBounds(Bounds& out) const {
    // A single point makes no line, so there is nothing to see.
    if (points_.size() < 2) return false;
    out = bounds_;
    return true;
}

}  // namespace hw
