/*
 * Relies on the visibility flags already set for each renderer, so the registry's visibility step
 * must run first.
 */
#include "platform/render/DrawOrder.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/Renderer.h"

namespace hw {

void CollectDrawOrder(const RenderRegistry& render, std::vector<Renderer*>& out) {
    out.clear();
    for (Renderer* r : render.renderers())
        if (r->isActiveAndEnabled() && r->isVisible()) out.push_back(r);
    // Stable, so renderers equal in both order and Z keep the registry's order.
    std::stable_sort(out.begin(), out.end(), [](Renderer* a, Renderer* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->transform().position().z > b->transform().position().z;
    });
}

}  // namespace hw
