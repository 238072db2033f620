#include "platform/render/Sprite.h"

#include "platform/core/FieldTraits.h"

#include <librsvg/rsvg.h>

#include <map>

#include "platform/util/Paths.h"

namespace hw {

SpriteRef LoadSprite(const std::string& file, float pixelsPerUnit, std::string& error) {
    static std::map<std::pair<std::string, float>, SpriteRef> cache;
    auto key = std::make_pair(file, pixelsPerUnit);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    auto path = Paths::Resource(file);
    GError* gerr = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(path.c_str(), &gerr);
    if (!handle) {
        error = path.string() + ": " + (gerr ? gerr->message : "cannot be read as SVG");
        if (gerr) g_error_free(gerr);
        return nullptr;
    }
    double w = 0, h = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h)) {
        RsvgRectangle viewport{0, 0, 100, 100}, ink{}, logical{};
        if (rsvg_handle_get_geometry_for_layer(handle, nullptr, &viewport, &ink, &logical, nullptr)) {
            w = logical.width;
            h = logical.height;
        }
    }
    g_object_unref(handle);
    if (w <= 0 || h <= 0) {
        error = path.string() + ": the picture has no size (give the svg a width and height)";
        return nullptr;
    }
    auto s = std::make_shared<Sprite>();
    s->file = file;
    s->widthPixels = float(w);
    s->heightPixels = float(h);
    s->pixelsPerUnit = pixelsPerUnit;
    cache[key] = s;
    return s;
}

bool FieldTraits<SpriteRef>::Read(SpriteRef& out, const nlohmann::json& j, ReadContext& ctx) {
    if (j.is_null()) {
        out = nullptr;
        return true;
    }
    std::string file;
    float ppu = 100;
    Vec2 pivot{0.5f, 0.5f};
    if (j.is_string()) {
        file = j.get<std::string>();
    } else if (j.is_object() && j.contains("file") && j["file"].is_string()) {
        file = j["file"].get<std::string>();
        if (j.contains("pixelsPerUnit")) {
            if (!j["pixelsPerUnit"].is_number() || j["pixelsPerUnit"].get<float>() <= 0) {
                ctx.Fail("pixelsPerUnit must be a positive number");
                return false;
            }
            ppu = j["pixelsPerUnit"].get<float>();
        }
        if (j.contains("pivot") && !FieldTraits<Vec2>::Read(pivot, j["pivot"], ctx)) return false;
    } else {
        ctx.Fail("a sprite is a file name or {\"file\": ..., \"pixelsPerUnit\": ...}");
        return false;
    }
    std::string error;
    SpriteRef s = LoadSprite(file, ppu, error);
    if (!s) {
        ctx.Fail(error);
        return false;
    }
    if (pivot != s->pivot) {
        auto copy = std::make_shared<Sprite>(*s);
        copy->pivot = pivot;
        s = copy;
    }
    out = s;
    return true;
}

}  // namespace hw
