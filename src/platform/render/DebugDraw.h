#pragma once

struct SDL_Renderer;

namespace hw {

class Engine;
class Camera;

// Draws the physics shapes of every loaded scene through the camera: ground, bodies, wheels,
// triggers. The first view of a level, and an overlay later.
void DrawPhysicsShapes(Engine& engine, const Camera& camera, SDL_Renderer* renderer);

}  // namespace hw
