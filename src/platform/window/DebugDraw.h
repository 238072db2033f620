#pragma once

struct SDL_Renderer;

namespace hw {

class World;
class Camera;

// Draws the physics shapes of every loaded scene through the camera: ground, bodies, wheels,
// triggers. The first view of a level, and an overlay later.
void DrawPhysicsShapes(const World& world, const Camera& camera, SDL_Renderer* renderer);

}  // namespace hw
