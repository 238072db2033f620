#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hw {

class GameObject;
class ReadContext;
class CopyContext;

// One designer field of a component type: how it is read from a scene file and how it is
// copied when a template is instantiated (references into the copied tree follow the copy).
struct FieldInfo {
    std::string name;
    std::function<bool(Component&, const nlohmann::json&, ReadContext&)> read;
    std::function<void(Component&, const Component&, const CopyContext&)> copy;
};

struct ComponentType {
    std::string name;
    const std::type_info* typeInfo = nullptr;
    std::function<std::unique_ptr<Component>()> create;  // null for abstract types
    std::vector<FieldInfo> fields;
    unsigned hooks = 0;
    bool registered = false;  // readable from scene files

    const FieldInfo* Field(std::string_view fieldName) const;
};

// Resolves references while a scene or prefab file is read; failures are reported with the
// file, the object path and the field.
class ReadContext {
public:
    virtual ~ReadContext() = default;
    virtual GameObject* ResolveObject(const nlohmann::json& ref) = 0;
    // The object a reference points at plus the index of the component of the wanted type.
    virtual int ComponentIndex(const nlohmann::json& ref) const;
    virtual void Fail(const std::string& message) = 0;
    // The number of a physics layer by its name in the project's settings; -1 when none has it.
    virtual int LayerByName(std::string_view /*name*/) const { return -1; }
    const std::string& fieldPath() const { return fieldPath_; }
    void SetFieldPath(std::string p) { fieldPath_ = std::move(p); }

private:
    std::string fieldPath_;
};

// Maps originals to their copies while a tree is instantiated.
class CopyContext {
public:
    std::unordered_map<const Object*, Object*> map;
    template <class T>
    T* Remap(T* original) const {
        if (!original) return nullptr;
        auto it = map.find(static_cast<const Object*>(original));
        return it == map.end() ? original : static_cast<T*>(it->second);
    }
};

// How a field of type F is read and copied (platform/core/FieldTraits.h). Specialise for new
// field types next to the type.
template <class F, class Enable = void>
struct FieldTraits;

// Collects the designer fields of component type T, base-class fields included:
//   static void Reflect(hw::Fields<CarController>& f) { f("torqueForce", &CarController::torqueForce); }
template <class T>
class Fields {
public:
    explicit Fields(std::vector<FieldInfo>& out) : out_(out) {}

    // Defined in platform/core/FieldTraits.h, which the .cpp that reflects a type includes.
    template <class F, class C>
        requires std::is_base_of_v<C, T>
    Fields& operator()(const char* name, F C::*member);

    // Reads the fields of a base class that declares `template <class D> static void ReflectBase(Fields<D>&)`.
    template <class Base>
    Fields& Inherit() {
        Base::template ReflectBase<T>(*this);
        return *this;
    }

private:
    std::vector<FieldInfo>& out_;
};

template <class T>
unsigned HookMaskOf() {
    unsigned mask = 0;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) mask |= kHookFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) mask |= kHookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) mask |= kHookLateUpdate;
    return mask;
}

template <class T>
concept Reflectable = requires(Fields<T>& f) { T::Reflect(f); };

// The type record of T, made on first use. Registered types also read from scene files.
template <class T>
ComponentType& TypeOf() {
    static ComponentType type = [] {
        ComponentType t;
        t.name = typeid(T).name();
        t.typeInfo = &typeid(T);
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            t.create = [] { return std::unique_ptr<Component>(new T()); };
        t.hooks = HookMaskOf<T>();
        if constexpr (Reflectable<T>) {
            Fields<T> f(t.fields);
            T::Reflect(f);
        }
        return t;
    }();
    return type;
}

class ComponentRegistry {
public:
    static void Register(ComponentType& type, const char* name);
    static const ComponentType* Find(std::string_view name);
    static std::vector<const ComponentType*> All();
};

// Makes a component type readable from scene files under its class name. The engine's and the
// game's lists (RegisterEngineTypes, RegisterGameTypes) call it for every type they have.
template <class T>
void RegisterComponent(const char* name) {
    ComponentRegistry::Register(TypeOf<T>(), name);
}

}  // namespace hw
