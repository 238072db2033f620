#include "level/ObjectPooler.h"

#include "platform/core/FieldTraits.h"

#include "platform/core/GameObject.h"
#include "platform/util/Log.h"

HW_REGISTER_COMPONENT(ObjectPooler);

void ObjectPooler::Reflect(hw::Fields<ObjectPooler>& f) {
    f("pooledObject", &ObjectPooler::pooledObject)("pooledAmount", &ObjectPooler::pooledAmount)(
        "canGrow", &ObjectPooler::canGrow);

}

hw::GameObject* ObjectPooler::MakeCopy() {
    hw::GameObject* copy = hw::Instantiate(pooledObject, &transform());
    if (!copy) return nullptr;
    copy->SetActive(false);
    pooledObjects.push_back(copy);
    return copy;
}

void ObjectPooler::Awake() {
    pooledObjects.clear();
    if (!pooledObject) {
        hw::Log::Error("the pool '" + gameObject()->Path() + "' has nothing to copy");
        return;
    }
    pooledObjects.reserve(size_t(pooledAmount > 0 ? pooledAmount : 0));
    for (int i = 0; i < pooledAmount; ++i) MakeCopy();
}

hw::GameObject* ObjectPooler::GetObject() {
    for (hw::GameObject* o : pooledObjects)
        if (!o->activeInHierarchy()) return o;
    if (canGrow && pooledObject) return MakeCopy();
    return nullptr;
}
