#pragma once
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

namespace hw {

struct Sprite;

// One rasterised picture of a sprite file: its size in pixels.
struct PictureKey {
    std::string file;
    int width = 0;
    int height = 0;
    bool operator<(const PictureKey& o) const {
        return std::tie(file, width, height) < std::tie(o.file, o.width, o.height);
    }
    bool operator==(const PictureKey& o) const = default;
};

// The picture a sprite is drawn from when it is drawn this many pixels wide: its own size at the
// next power-of-two step of the drawn size, so zooming reuses pictures; one pixel for a flat one.
void PictureSizeFor(const Sprite& sprite, float drawnWidthPixels, int& width, int& height);
PictureKey PictureFor(const Sprite& sprite, float drawnWidthPixels);

// Rasterises an SVG file below resources/ at a size, any thread: straight (not premultiplied)
// ARGB, one 32-bit pixel each, rows top to bottom without padding. False with the reason.
bool RasteriseSvg(const std::string& file, int width, int height, std::vector<std::uint32_t>& pixels,
                  std::string& error);

// Whether the sprite's picture at its own size has no see-through pixel: a headless run's answer
// for the window's picture at the drawn size. Rasterised once per file; any thread.
bool OpaqueAtOwnSize(const Sprite& sprite);

}  // namespace hw
