/*
 * Shows the physics state as coloured outlines over the picture. DrawPhysicsShapes walks the
 * bodies and joints of each loaded scene's Box2D world; DrawFixture moves a fixture's shape from
 * body space to world space and passes it to ScreenDraw. Nearly everything there ends in Outline,
 * which projects world points through the camera and draws them as one SDL polyline. Joints draw
 * themselves by calling back into ScreenDraw through Box2D's b2Draw interface.
 */
#include "platform/window/DebugDraw.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"

namespace hw {
namespace {

constexpr int kCircleSegments = 20;
// The most vertices Outline takes in one call; it drops those beyond. Circles and Box2D polygons
// stay well below this, and DrawChain splits its vertices to fit.
constexpr int kMaxPolyline = 64;

// Draws Box2D's primitives as lines through the camera.
class ScreenDraw final : public b2Draw {
public:
    ScreenDraw(const Camera& camera, SDL_Renderer* renderer) : camera_(camera), renderer_(renderer) {
        SetFlags(e_shapeBit | e_jointBit);
    }

    void DrawPolygon(const b2Vec2* v, int32 count, const b2Color& color) override { Outline(v, count, color, true); }

    void DrawSolidPolygon(const b2Vec2* v, int32 count, const b2Color& color) override {
        Outline(v, count, color, true);
    }

    // The circle is a closed 20-sided polygon with a corner every 18 degrees. Its sides run at
    // most about 1.2% of the radius inside the true circle.
    void DrawCircle(const b2Vec2& center, float radius, const b2Color& color) override {
        b2Vec2 pts[kCircleSegments];
        for (int i = 0; i < kCircleSegments; ++i) {
            float a = 2 * b2_pi * float(i) / kCircleSegments;
            pts[i] = center + radius * b2Vec2(std::cos(a), std::sin(a));
        }
        Outline(pts, kCircleSegments, color, true);
    }

    void DrawSolidCircle(const b2Vec2& center, float radius, const b2Vec2& axis, const b2Color& color) override {
        DrawCircle(center, radius, color);
        // The radius line shows how far the body has turned.
        DrawSegment(center, center + radius * axis, color);
    }

    void DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& color) override {
        b2Vec2 pts[2] = {p1, p2};
        Outline(pts, 2, color, false);
    }

    void DrawTransform(const b2Transform& xf) override {
        const float len = 0.3f;
        DrawSegment(xf.p, xf.p + len * xf.q.GetXAxis(), b2Color(0.9f, 0.2f, 0.2f));
        DrawSegment(xf.p, xf.p + len * xf.q.GetYAxis(), b2Color(0.2f, 0.9f, 0.2f));
    }

    // `size` is in pixels: the square is built after the point has been projected, so it stays the
    // same size at any zoom.
    void DrawPoint(const b2Vec2& p, float size, const b2Color& color) override {
        float h = size * 0.5f;
        SetColor(color);
        Vec2 s = camera_.WorldToScreen(FromB2(p));
        SDL_FRect r{s.x - h, s.y - h, size, size};
        SDL_RenderFillRectF(renderer_, &r);
    }

    // A chain: its vertices in order, in pieces the line buffer can hold.
    void DrawChain(const b2ChainShape& chain, const b2Transform& xf, const b2Color& color) {
        // Each piece starts at the last vertex of the one before, or a gap would show between
        // them. For 100 vertices the pieces are 0 to 63 and 63 to 99. Box2D stores a loop's first
        // vertex again at its end, so loops close without help.
        int n = chain.m_count;
        for (int start = 0; start < n - 1; start += kMaxPolyline - 1) {
            int count = std::min(kMaxPolyline, n - start);
            b2Vec2 pts[kMaxPolyline];
            for (int i = 0; i < count; ++i) pts[i] = b2Mul(xf, chain.m_vertices[start + i]);
            Outline(pts, count, color, false);
        }
    }

private:
    void SetColor(const b2Color& c) {
        // Components must lie within 0 to 1. The cast drops the fraction, so 0.5 becomes 127.
        SDL_SetRenderDrawColor(renderer_, Uint8(c.r * 255), Uint8(c.g * 255), Uint8(c.b * 255), Uint8(c.a * 255));
    }

    void Outline(const b2Vec2* v, int count, const b2Color& color, bool closed) {
        if (count < 2) return;
        // The extra slot holds the repeated first point that closes an outline of kMaxPolyline
        // vertices.
        SDL_FPoint pts[kMaxPolyline + 1];
        int n = std::min(count, kMaxPolyline);
        for (int i = 0; i < n; ++i) {
            Vec2 s = camera_.WorldToScreen(FromB2(v[i]));
            pts[i] = {s.x, s.y};
        }
        if (closed) pts[n++] = pts[0];
        SetColor(color);
        SDL_RenderDrawLinesF(renderer_, pts, n);
    }

    // Held by reference, so the camera must outlive this object; DrawPhysicsShapes keeps it for
    // one call only.
    const Camera& camera_;
    SDL_Renderer* renderer_;
};

// Static ground green, moving bodies orange, kinematic ones blue, sleeping ones dimmer,
// triggers yellow.
b2Color ColourOf(const b2Body* body, const b2Fixture* f) {
    // Tested before the body type, so a trigger is yellow even on a static or sleeping body.
    if (f->IsSensor()) return {0.95f, 0.85f, 0.2f};
    switch (body->GetType()) {
        case b2_staticBody: return {0.4f, 0.85f, 0.4f};
        case b2_kinematicBody: return {0.45f, 0.55f, 0.95f};
        default: return body->IsAwake() ? b2Color(0.95f, 0.6f, 0.3f) : b2Color(0.65f, 0.5f, 0.4f);
    }
}

// Shapes are stored relative to their body, and b2Mul turns a point and then shifts it: with the
// body at (2, 0) turned by 90 degrees, vertex (1, 0) lands at (2, 1). The type tag tells which
// class the shape is, so each cast must match its case. Shapes of other types are skipped.
void DrawFixture(ScreenDraw& draw, const b2Fixture* f, const b2Transform& xf, const b2Color& color) {
    switch (f->GetType()) {
        case b2Shape::e_circle: {
            auto* c = static_cast<const b2CircleShape*>(f->GetShape());
            // The body's x axis has length 1, so scaling it by the radius ends the turn marker on
            // the circle's rim.
            draw.DrawSolidCircle(b2Mul(xf, c->m_p), c->m_radius, xf.q.GetXAxis(), color);
            break;
        }
        case b2Shape::e_polygon: {
            auto* p = static_cast<const b2PolygonShape*>(f->GetShape());
            b2Vec2 v[b2_maxPolygonVertices];
            for (int i = 0; i < p->m_count; ++i) v[i] = b2Mul(xf, p->m_vertices[i]);
            draw.DrawSolidPolygon(v, p->m_count, color);
            break;
        }
        case b2Shape::e_edge: {
            auto* e = static_cast<const b2EdgeShape*>(f->GetShape());
            draw.DrawSegment(b2Mul(xf, e->m_vertex1), b2Mul(xf, e->m_vertex2), color);
            break;
        }
        case b2Shape::e_chain: draw.DrawChain(*static_cast<const b2ChainShape*>(f->GetShape()), xf, color); break;
        default: break;
    }
}

}  // namespace

void DrawPhysicsShapes(const World& world, const Camera& camera, SDL_Renderer* renderer) {
    if (!renderer) return;
    // Blending lets a colour's alpha take effect. The mode is not restored, so it stays set on the
    // renderer after the call.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    ScreenDraw draw(camera, renderer);
    for (Scene* scene : world.scenes().LoadedScenes()) {
        PhysicsWorld* w = PhysicsWorld::IfAny(*scene);
        if (!w) continue;
        // From here to the end of the loop body `world` is the Box2D world and hides the parameter
        // of the same name.
        b2World& world = w->world();
        for (b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
            // Hidden objects (pooled copies waiting for use) are not part of the view.
            if (!b->IsEnabled()) continue;
            const b2Transform& xf = b->GetTransform();
            for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) DrawFixture(draw, f, xf, ColourOf(b, f));
        }
        // Joints come after all bodies of the scene, so their lines lie on top of the shapes.
        for (b2Joint* j = world.GetJointList(); j; j = j->GetNext()) j->Draw(&draw);
    }
}

}  // namespace hw
