#pragma once
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "platform/physics/PhysicsWorld.h"

namespace hw {

// Class-wide physics settings (the layer collision matrix of resources/physics.json) and
// queries on the active scene's world.
struct Physics2D {
    static RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance = std::numeric_limits<float>::infinity(),
                                LayerMask mask = kAllLayers);
    static int OverlapCircleAll(Vec2 center, float radius, LayerMask mask, std::vector<Collider2D*>& out);

    static bool GetIgnoreLayerCollision(int a, int b);
    // Existing contacts of the pair end (or may begin) at the next step.
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    // Whether rays and overlap queries report trigger colliders.
    static bool queriesHitTriggers;

    // The contact filter's check; layers outside 0..31 always collide.
    static bool LayersCollide(int a, int b);
    // Names from the settings file; -1 or "" when unnamed.
    static int NameToLayer(std::string_view name);
    static std::string LayerToName(int layer);
    // A layer that code compares by number, with the name it must have in the settings; loading
    // settings that name it otherwise logs an error.
    static void ExpectLayerName(int layer, std::string name);

    // Reads the matrix again from a file (the game reads resources/physics.json on first use).
    // A missing or malformed file is logged and leaves every pair colliding; false then.
    static bool LoadSettings(const std::filesystem::path& file);
};

}  // namespace hw
