#pragma once
#include <memory>

namespace hw {

// Base of scene objects and components: gives them weak references that turn null once the
// target is destroyed, so class-wide `Instance` slots can ask whether a registered one still lives.
class Object {
public:
    // The token is made with the object, so taking a weak reference in play allocates nothing.
    Object() : token_(std::make_shared<Object*>(this)) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() {
        *token_ = nullptr;
        if (destroyRequested_ && goneHook_) goneHook_(this);
    }

    // False from the moment Destroy is called on it (it goes at the end of the frame).
    bool IsAlive() const { return !destroyRequested_; }

protected:
    bool destroyRequested_ = false;

private:
    template <class T>
    friend class WeakRef;
    friend class World;
    // Told of each object that goes after its destruction was asked for: the engine's queue of
    // what to destroy holds plain pointers, as a weak reference could allocate on the way.
    inline static void (*goneHook_)(Object*) = nullptr;
    const std::shared_ptr<Object*>& Token() { return token_; }
    std::shared_ptr<Object*> token_;
};

// A reference that reads as null once its target is destroyed or has been asked to be destroyed.
template <class T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(std::nullptr_t) {}
    WeakRef(T* target) {
        if (target) token_ = static_cast<Object*>(target)->Token();
    }
    T* get() const {
        if (!token_ || !*token_) return nullptr;
        Object* o = *token_;
        return o->IsAlive() ? static_cast<T*>(o) : nullptr;
    }
    // The target while it still exists, even once its destruction has been asked for.
    T* getEvenIfDestroying() const { return token_ && *token_ ? static_cast<T*>(*token_) : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const WeakRef& o) const { return get() == o.get(); }
    void reset() { token_.reset(); }

private:
    std::shared_ptr<Object*> token_;
};

// The slot behind a per-scene singleton's class-wide `Instance`: a new one registers only when
// no live one is registered (none yet, or the previous one went with its scene).
template <class T>
class InstanceSlot {
public:
    T* get() const { return ref_.get(); }
    operator T*() const { return ref_.get(); }
    T* operator->() const { return ref_.get(); }
    // Registers the candidate if the slot holds no live instance; true if it did.
    bool TryRegister(T* candidate) {
        if (ref_) return false;
        ref_ = WeakRef<T>(candidate);
        return true;
    }
    void reset() { ref_.reset(); }

private:
    WeakRef<T> ref_;
};

}  // namespace hw
