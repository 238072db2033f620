#pragma once

namespace hw {

// What a subsystem keeps for one scene (its physics world): it goes with the scene, after the
// scene's objects.
class SceneState {
public:
    virtual ~SceneState() = default;
};

}  // namespace hw
