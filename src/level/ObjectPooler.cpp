/*
 * Fills a list of inactive copies at Awake and lends them out by activity alone: GetObject returns
 * the first copy not active in the scene and does not mark it. The caller must activate that copy
 * before asking again, or it gets the same one twice.
 */
#include "level/ObjectPooler.h"

#include "platform/core/FieldTraits.h"

#include "platform/core/GameObject.h"
#include "platform/util/Log.h"

void ObjectPooler::Reflect(hw::Fields<ObjectPooler>& f) {
    f("pooledObject", &ObjectPooler::pooledObject)("pooledAmount", &ObjectPooler::pooledAmount)(
        "canGrow", &ObjectPooler::canGrow);

}

hw::GameObject* ObjectPooler::MakeCopy() {
    hw::GameObject* copy = hw::Instantiate(pooledObject, &transform());
    if (!copy) return nullptr;
    copy->SetActive(false);
    pooledObjects.emplace_back(copy);
    return copy;
}

void ObjectPooler::Awake() {
    pooledObjects.clear();
    if (!pooledObject) {
        hw::Log::Error("the pool '" + gameObject()->Path() + "' has nothing to copy");
        return;
    }
    // A negative amount would become a huge size_t, so it counts as zero.
    pooledObjects.reserve(size_t(pooledAmount > 0 ? pooledAmount : 0));
    for (int i = 0; i < pooledAmount; ++i) MakeCopy();
}

hw::GameObject* ObjectPooler::GetObject() {
    for (auto& ref : pooledObjects)
        if (hw::GameObject* o = ref.get(); o && !o->activeInHierarchy()) return o;
    // A copy made here joins the list, so the pool stays larger afterwards.
    if (canGrow && pooledObject) return MakeCopy();
    return nullptr;
}

std::vector<hw::GameObject*> ObjectPooler::Copies() const {
    std::vector<hw::GameObject*> out;
    for (auto& ref : pooledObjects)
        if (hw::GameObject* o = ref.get()) out.push_back(o);
    return out;
}
