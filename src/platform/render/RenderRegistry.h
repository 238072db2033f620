#pragma once
#include <string>
#include <vector>

#include "platform/core/ComponentWatcher.h"
#include "platform/core/Installed.h"
#include "platform/core/Math.h"
#include "platform/core/Registry.h"

namespace hw {

class Camera;
class Component;
class Renderer;
class World;

// The enabled cameras and renderers of every loaded scene, in the order they were enabled, and
// the visibility step that compares the renderers' bounds with the cameras' views. Cameras and
// renderers join it as they are enabled and leave it as they are disabled or go.
class RenderRegistry final : public ComponentWatcher {
public:
    RenderRegistry();

    static RenderRegistry& Current() { return *Installed<RenderRegistry>::Get(); }
    static RenderRegistry* CurrentOrNull() { return Installed<RenderRegistry>::Get(); }

    const Registry<Camera>& cameras() const { return cameras_; }
    const Registry<Renderer>& renderers() const { return renderers_; }

    void Add(Renderer* r) { renderers_.Add(r); }
    // One that was seen still hears that it became invisible, at the next visibility step.
    void Remove(Renderer* r, bool wasVisible);
    void Add(Camera* c) { cameras_.Add(c); }
    void Remove(Camera* c) { cameras_.Remove(c); }

    // Raises OnBecameVisible / OnBecameInvisible on every renderer whose seen state changed.
    void UpdateVisibility();
    // Adds what is wrong with the lists (an entry gone, switched off or of a scene not loaded).
    void CheckLists(const World& world, std::vector<std::string>& problems) const;

    void ComponentDestroyed(Component& c) override;
    void CompactLists() override;

private:
    Registry<Renderer> renderers_;
    Registry<Camera> cameras_;
    std::vector<Renderer*> hidden_;  // switched off while seen; dropped when they go
    std::vector<Bounds> views_;
};

}  // namespace hw
