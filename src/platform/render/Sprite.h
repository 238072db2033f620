#pragma once
#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/core/Reflection.h"

namespace hw {

// A picture: an SVG file below resources/, its size in pixels and how many pixels make one
// world unit. The drawn size in the world is the pixel size over pixelsPerUnit.
struct Sprite {
    std::string file;
    float widthPixels = 0;
    float heightPixels = 0;
    float pixelsPerUnit = 100;
    Vec2 pivot{0.5f, 0.5f};
    // One colour all over: drawn from a picture of one pixel at any size (a fader's, say).
    bool flat = false;

    Vec2 worldSize() const { return {widthPixels / pixelsPerUnit, heightPixels / pixelsPerUnit}; }
};
using SpriteRef = std::shared_ptr<const Sprite>;

// Loads (once) the sprite of a file; null with the reason when the file is missing or not SVG.
SpriteRef LoadSprite(const std::string& file, float pixelsPerUnit, std::string& error);

template <>
struct FieldTraits<SpriteRef> {
    // "sprites/name.svg" or {"file": "sprites/name.svg", "pixelsPerUnit": 100, "pivot": [0.5, 0.5]}.
    static bool Read(SpriteRef& out, const nlohmann::json& j, ReadContext& ctx);
    static void Copy(SpriteRef& dst, const SpriteRef& src, const CopyContext&) { dst = src; }
};

}  // namespace hw
