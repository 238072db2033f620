#include "platform/render/RenderRegistry.h"

#include <algorithm>

#include "platform/core/ComponentAccess.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"

namespace hw {
using CA = ComponentAccess;

RenderRegistry::RenderRegistry() { hidden_.reserve(64); }

void RenderRegistry::Remove(Renderer* r, bool wasVisible) {
    renderers_.Remove(r);
    // Its object still hears that it became invisible, at the next visibility step; one that goes
    // (destroyed) hears nothing.
    if (wasVisible)
        hidden_.push_back(r);
    else
        std::erase(hidden_, r);
}

void RenderRegistry::ComponentDestroyed(Component& c) {
    renderers_.Remove(&c);
    std::erase(hidden_, &c);
    cameras_.Remove(&c);
}

void RenderRegistry::CompactLists() {
    renderers_.Compact();
    cameras_.Compact();
}

namespace {
void SetVisible(Renderer* r, bool visible, bool& flag) {
    flag = visible;
    GameObject* o = r->gameObject();
    for (size_t k = 0; k < o->components().size(); ++k) {
        Component* c = o->components()[k].get();
        if (!CA::awoken(*c) || CA::destroyed(*c)) continue;
        if (visible)
            c->OnBecameVisible();
        else
            c->OnBecameInvisible();
    }
}
}  // namespace

void RenderRegistry::UpdateVisibility() {
    // Renderers switched off while seen: they are no longer drawn, so no longer seen.
    // By position: a handler may switch off another renderer, which joins this pass.
    for (size_t i = 0; i < hidden_.size(); ++i)
        if (Renderer* r = hidden_[i]; r && r->IsAlive() && r->isVisible_ && !renderers_.Contains(r))
            SetVisible(r, false, r->isVisible_);
    hidden_.clear();
    // Each camera's view once per frame, not once per renderer.
    views_.clear();
    for (Camera* cam : cameras_)
        if (cam->isActiveAndEnabled()) views_.push_back(cam->ViewBounds());
    renderers_.ForEachPresent([&](Renderer* r) {
        bool visible = false;
        Bounds b;
        if (r->isActiveAndEnabled() && r->WorldBounds(b))
            for (const Bounds& view : views_)
                if (view.Intersects(b)) {
                    visible = true;
                    break;
                }
        if (visible != r->isVisible_) SetVisible(r, visible, r->isVisible_);
    });
}

void RenderRegistry::CheckLists(const World& world, std::vector<std::string>& problems) const {
    for (const Camera* c : cameras_) world.CheckEntry(problems, c, "camera", true);
    for (const Renderer* r : renderers_) world.CheckEntry(problems, r, "renderer", true);
}

}  // namespace hw
