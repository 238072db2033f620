#include "platform/render/SpritePictures.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include "platform/render/PictureCache.h"
#include "platform/render/Sprite.h"
#include "platform/util/Paths.h"

namespace hw {

void PictureSizeFor(const Sprite& sprite, float drawnWidthPixels, int& width, int& height) {
    if (sprite.flat) {
        width = height = 1;
        return;
    }
    float want = std::max(drawnWidthPixels / sprite.widthPixels, 1.0f / 64);
    float step = std::exp2(std::ceil(std::log2(want)));
    // At most 4 megapixels (16 MB): a larger texture takes the window tens of milliseconds just to
    // make, and a picture that big is drawn no more than a few tenths larger than it is.
    constexpr float kMostPixels = 4194304;
    const float pixels = sprite.widthPixels * sprite.heightPixels * step * step;
    if (pixels > kMostPixels) step *= std::sqrt(kMostPixels / pixels);
    width = std::clamp(int(std::lround(sprite.widthPixels * step)), 1, 4096);
    height = std::clamp(int(std::lround(sprite.heightPixels * step)), 1, 4096);
}

PictureKey PictureFor(const Sprite& sprite, float drawnWidthPixels) {
    PictureKey key{sprite.file, 0, 0};
    PictureSizeFor(sprite, drawnWidthPixels, key.width, key.height);
    return key;
}

bool RasteriseSvg(const std::string& file, int width, int height, std::vector<std::uint32_t>& pixels,
                  std::string& error) {
    // A picture kept from an earlier run is taken as it is: the SVG library is not even loaded.
    if (PictureCache::Load(file, width, height, pixels)) return true;
    GError* err = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(Paths::Resource(file).c_str(), &err);
    if (!handle) {
        error = Paths::Resource(file).string() + ": " + (err ? err->message : "cannot be drawn");
        if (err) g_error_free(err);
        return false;
    }
    // Drawn straight into the picture's own pixels (rows of 4-byte pixels need no padding), so a
    // large picture is not held twice while it is made.
    pixels.assign(size_t(width) * size_t(height), 0);
    cairo_surface_t* surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels.data()),
                                                                   CAIRO_FORMAT_ARGB32, width, height, width * 4);
    cairo_t* cr = cairo_create(surface);
    RsvgRectangle viewport{0, 0, double(width), double(height)};
    rsvg_handle_render_document(handle, cr, &viewport, nullptr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    g_object_unref(handle);
    const bool drawn = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    if (!drawn) {
        error = Paths::Resource(file).string() + ": no room for a picture of " + std::to_string(width) + " x " +
                std::to_string(height);
        pixels.clear();
        return false;
    }
    // Cairo keeps premultiplied colour; the window blends straight colour.
    for (std::uint32_t& p : pixels) {
        std::uint32_t a = p >> 24;
        if (a == 0 || a == 255) continue;
        auto un = [a](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a); };
        p = (a << 24) | (un((p >> 16) & 255) << 16) | (un((p >> 8) & 255) << 8) | un(p & 255);
    }
    PictureCache::Store(file, width, height, pixels);
    return true;
}

bool OpaqueAtOwnSize(const Sprite& sprite) {
    static std::mutex lock;
    static std::map<std::string, bool, std::less<>> known;
    {
        std::lock_guard<std::mutex> hold(lock);
        if (auto it = known.find(sprite.file); it != known.end()) return it->second;
    }
    std::vector<std::uint32_t> pixels;
    std::string error;
    const int w = std::max(1, int(std::lround(sprite.widthPixels))),
              h = std::max(1, int(std::lround(sprite.heightPixels)));
    const bool opaque = RasteriseSvg(sprite.file, w, h, pixels, error) &&
                        std::all_of(pixels.begin(), pixels.end(), [](std::uint32_t p) { return (p >> 24) == 255; });
    std::lock_guard<std::mutex> hold(lock);
    return known.emplace(sprite.file, opaque).first->second;
}

}  // namespace hw
