#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace hw {

class GameObject;
class Routine;
struct RoutineHandle;
class Collider2D;
struct Collision2D;
struct ComponentType;

// Which per-frame hooks a component type overrides, so the frame loop only calls those.
enum HookBits : unsigned {
    kHookFixedUpdate = 1u << 0,
    kHookUpdate = 1u << 1,
    kHookLateUpdate = 1u << 2,
};

// A piece of behaviour or data attached to a scene object. The engine calls the hooks in the
// order of the frame; a component that does not override one is not called for it.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform& transform() const;
    const std::string& name() const;
    const ComponentType& type() const { return *type_; }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // Asked of thousands of components a frame: defined inline with GameObject.
    inline bool isActiveAndEnabled() const;
    bool started() const { return started_; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Timed routines owned by this component. A routine runs at once up to its first wait.
    // Defined by the routines (RoutineScheduler.cpp); platform/routine/Routine.h has the types.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

    // The hooks, in the order the engine calls them over an object's life.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnBecameVisible() {}
    virtual void OnBecameInvisible() {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    // The pointer went down over one of the object's colliders, where no UI caught it.
    virtual void OnMouseDown() {}
    virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
    virtual void OnTriggerEnter2D(Collider2D* /*other*/) {}

protected:
    // Engine components react to being switched on and off beyond the game's hooks.
    virtual void OnEnabledChanged() {}
    // Engine components join their subsystem's lists (renderers, canvases ...) as they are
    // enabled (before OnEnable) and leave them as they are disabled or go (before OnDisable).
    virtual void JoinEngine() {}
    virtual void LeaveEngine() {}

private:
    friend class GameObject;
    friend class World;
    friend class SceneBuilder;
    friend struct ComponentAccess;
    friend class Instantiator;

    GameObject* gameObject_ = nullptr;
    const ComponentType* type_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not
    bool startQueued_ = false;
    bool destroyed_ = false;
};

// What a physics contact reports to the components of both objects.
struct ContactPoint2D {
    Vec2 point;
    Vec2 normal;
};
struct Collision2D {
    Collider2D* collider = nullptr;       // the other collider
    Collider2D* otherCollider = nullptr;  // this object's collider
    GameObject* gameObject = nullptr;     // the other object
    Vec2 relativeVelocity;                // at the moment of first touch
    int contactCount = 0;
    ContactPoint2D contacts[2];
};

}  // namespace hw
