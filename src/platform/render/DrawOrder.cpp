/*
 * Filters the engine's renderers by enabled state and visibility, then sorts them for painting,
 * reusing the caller's vector.
 */
#include "platform/render/DrawOrder.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/render/Renderer.h"

namespace hw {

void CollectDrawOrder(const Engine& engine, std::vector<Renderer*>& out) {
    out.clear();
    for (Renderer* r : engine.renderers())
        if (r->isActiveAndEnabled() && r->isVisible()) out.push_back(r);
    // Stable, so renderers equal in both order and depth keep the engine's list order.
    std::stable_sort(out.begin(), out.end(), [](Renderer* a, Renderer* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->transform().position().z > b->transform().position().z;
    });
}

}  // namespace hw
