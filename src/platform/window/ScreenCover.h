#pragma once
#include <cstddef>
#include <functional>
#include <vector>

namespace hw {

class Image;
struct UiDrawItem;

// Whether an image's picture, drawn this many pixels wide, has no see-through pixel.
using OpaquePicture = std::function<bool(const Image& image, float widthPixels)>;

// Whether the item hides the whole window under it: an image (a plain colour, or a picture that
// `opaque` calls opaque) at full alpha, unturned, over every pixel, with no mask cutting it.
bool HidesWindow(const UiDrawItem& item, int screenWidth, int screenHeight, const OpaquePicture& opaque);

// Where a frame's drawing starts: at the topmost UI item that hides the window (the world and
// every item before it are not drawn), else at the first, with `covered` false.
std::size_t FirstSeenItem(const std::vector<UiDrawItem>& items, int screenWidth, int screenHeight,
                          const OpaquePicture& opaque, bool& covered);

}  // namespace hw
