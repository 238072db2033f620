/*
 * Gives physics tests a fixture that builds ready-made bodies and grounds in the test scene, and a
 * component that records contacts. A test makes its objects with the builders, adds a ContactLog
 * where it wants to listen, runs game time, then reads the entries. Both callbacks pass through
 * one recording method, so collisions and triggers share a single list in the order they were
 * heard.
 */
#pragma once
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <string>
#include <vector>

#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/WheelJoint2D.h"
#include "platform/time/Time.h"
#include "support/EngineTest.h"

namespace hwtest {

// Writes down every contact callback an object hears.
class ContactLog : public hw::Component {
public:
    // For a trigger, collision is a default value and only other is filled in. The collider is a
    // plain pointer, so don't follow it once that collider is destroyed.
    struct Entry {
        bool trigger;
        hw::Collision2D collision;
        hw::Collider2D* other;
        std::uint64_t frame;
        bool worldLocked;
    };
    void OnCollisionEnter2D(const hw::Collision2D& c) override { Note(false, c, c.collider); }
    void OnTriggerEnter2D(hw::Collider2D* other) override { Note(true, {}, other); }
    int collisions() const {
        int n = 0;
        for (auto& e : entries) n += !e.trigger;
        return n;
    }
    // Each entry is one kind or the other, so the rest are triggers.
    int triggers() const { return int(entries.size()) - collisions(); }

    std::vector<Entry> entries;
    // Not owned: the test's vector must outlive the callbacks. Left null, only entries is written.
    std::vector<std::string>* order = nullptr;  // shared with other loggers of a test
    std::string label;

private:
    void Note(bool trigger, const hw::Collision2D& c, hw::Collider2D* other) {
        // Read during the callback itself, so a test can tell whether it came in the middle of a
        // physics step. The object must be in a scene.
        bool locked = hw::PhysicsWorld::Of(*gameObject()->scene()).isStepping();
        entries.push_back({trigger, c, other, hw::Time::frameCount(), locked});
        if (order) order->push_back(label + (trigger ? ":trigger" : ":collision"));
    }
};

// A headless engine with helpers that build physics objects in the test scene.
class PhysicsTest : public EngineTest {
protected:
    hw::PhysicsWorld& world() { return hw::PhysicsWorld::Of(scene()); }
    int bodyCount() { return world().world().GetBodyCount(); }

    // A static polyline, left to right, on the given layer.
    hw::GameObject* Ground(std::vector<hw::Vec2> points = {{-20, 0}, {20, 0}}, int layer = 9) {
        auto* g = Make("Ground");
        g->SetLayer(layer);
        auto* e = g->AddComponent<hw::EdgeCollider2D>();
        e->points = std::move(points);
        e->friction = 1;
        // Comes after the fields are set; a test that changes the shape later calls Refresh again.
        e->Refresh();
        return g;
    }

    // The position is the centre and size the full width and height. The body is returned; reach
    // the collider through GetComponent.
    hw::Rigidbody2D* Box(const std::string& name, hw::Vec2 at, hw::Vec2 size = {1, 1}, int layer = 0) {
        auto* o = Make(name);
        o->SetLayer(layer);
        o->transform().SetPosition({at.x, at.y, 0});
        auto* rb = o->AddComponent<hw::Rigidbody2D>();
        auto* c = o->AddComponent<hw::BoxCollider2D>();
        c->size = size;
        c->Refresh();
        return rb;
    }

    hw::Rigidbody2D* Ball(const std::string& name, hw::Vec2 at, float radius = 0.5f, int layer = 0) {
        auto* o = Make(name);
        o->SetLayer(layer);
        o->transform().SetPosition({at.x, at.y, 0});
        auto* rb = o->AddComponent<hw::Rigidbody2D>();
        auto* c = o->AddComponent<hw::CircleCollider2D>();
        c->radius = radius;
        c->Refresh();
        return rb;
    }

    // Runs frames until `seconds` of game time have passed.
    void Run(double seconds) { hwtest::RunGameSeconds(engine(), seconds); }
};

}  // namespace hwtest
