#include "platform/render/Sprite.h"

#include "platform/core/FieldTraits.h"

#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/render/SpritePictures.h"
#include "platform/util/Paths.h"

namespace hw {

namespace {

// The width and height that the <svg> element states in plain pixels, read from the file's start
// without parsing the picture: a level names hundreds of sprites, and a run needs their sizes, not
// their pictures (the window parses each once when it first draws it).
bool StatedSize(const std::filesystem::path& path, double& w, double& h) {
    // A file that cannot be opened gives zero bytes and so no "<svg"; the caller then goes on to
    // librsvg, which supplies the error text.
    std::ifstream in(path, std::ios::binary);
    char buf[1024];
    in.read(buf, sizeof buf);
    std::string_view head(buf, size_t(in.gcount()));
    size_t svg = head.find("<svg");
    if (svg == std::string_view::npos) return false;
    size_t end = head.find('>', svg);
    if (end == std::string_view::npos) return false;
    std::string_view tag = head.substr(svg, end - svg);
    auto number = [&](std::string_view name, double& out) {
        // The leading space keeps "stroke-width" from being taken for "width".
        std::string key = " " + std::string(name) + "=\"";
        size_t at = tag.find(key);
        if (at == std::string_view::npos) return false;
        std::string value(tag.substr(at + key.size(), tag.find('"', at + key.size()) - at - key.size()));
        if (value.size() > 2 && value.compare(value.size() - 2, 2, "px") == 0) value.resize(value.size() - 2);
        char* stop = nullptr;
        out = std::strtod(value.c_str(), &stop);
        // The number must use up the whole text: "64px" was cut to "64" and passes, while "100%"
        // or "10mm" stops early and is left to librsvg.
        return !value.empty() && stop && *stop == '\0' && out > 0;
    };
    return number("width", w) && number("height", h);
}

// Whether a small picture is one colour all over at its own size. Only small ones are looked at,
// quick to make: a plain picture is drawn small and stretched (a fader); a large one has detail.
bool Flat(const std::string& file, double w, double h) {
    constexpr double kMostPixels = 32 * 32;
    if (w * h > kMostPixels) return false;
    std::vector<std::uint32_t> pixels;
    std::string error;
    if (!RasteriseSvg(file, std::max(1, int(std::lround(w))), std::max(1, int(std::lround(h))), pixels, error))
        return false;
    return std::all_of(pixels.begin(), pixels.end(), [&](std::uint32_t p) { return p == pixels.front(); });
}

}  // namespace

SpriteRef LoadSprite(const std::string& file, float pixelsPerUnit, std::string& error) {
    // Scenes are read on threads of their own: the cache is shared, the file is read unlocked.
    static std::mutex lock;
    static std::map<std::pair<std::string, float>, SpriteRef> cache;
    auto key = std::make_pair(file, pixelsPerUnit);
    {
        std::lock_guard<std::mutex> hold(lock);
        if (auto it = cache.find(key); it != cache.end()) return it->second;
    }
    if (!Paths::IsResourcePath(file)) {
        error = "the sprite file \"" + file + "\" must be a path below resources/";
        return nullptr;
    }
    auto path = Paths::Resource(file);
    auto made = [&](double w, double h) {
        auto s = std::make_shared<Sprite>();
        s->file = file;
        s->widthPixels = float(w);
        s->heightPixels = float(h);
        s->pixelsPerUnit = pixelsPerUnit;
        s->flat = Flat(file, w, h);
        std::lock_guard<std::mutex> hold(lock);
        // Another thread may have read the same file meanwhile: one sprite for both.
        return cache.emplace(key, std::move(s)).first->second;
    };
    if (double w = 0, h = 0; StatedSize(path, w, h)) return made(w, h);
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
    return made(w, h);
}

// On failure `out` keeps its old value; null is valid and clears the sprite.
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
    // The cached sprite is shared and has the default pivot, so another pivot goes into a copy;
    // changing the cached one would move every object that uses it.
    if (pivot != s->pivot) {
        auto copy = std::make_shared<Sprite>(*s);
        copy->pivot = pivot;
        s = copy;
    }
    out = s;
    return true;
}

}  // namespace hw
