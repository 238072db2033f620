#pragma once
#include <vector>

namespace hw {

class RenderRegistry;
class Renderer;

// The renderers drawn this frame, back to front: enabled ones that some camera sees, lower
// sorting order first and, within one, the farther (larger Z) first. Allocates nothing once
// `out` has grown to the scene's size.
void CollectDrawOrder(const RenderRegistry& render, std::vector<Renderer*>& out);

}  // namespace hw
