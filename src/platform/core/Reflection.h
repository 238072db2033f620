#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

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
    virtual int ComponentIndex(const nlohmann::json& ref) const {
        return ref.is_object() && ref.contains("index") && ref["index"].is_number_integer() ? ref["index"].get<int>()
                                                                                          : 0;
    }
    virtual void Fail(const std::string& message) = 0;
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

// How a field of type F is read and copied. Specialise for new field types.
template <class F, class Enable = void>
struct FieldTraits;

template <class F>
struct FieldTraits<F, std::enable_if_t<std::is_arithmetic_v<F> && !std::is_same_v<F, bool>>> {
    static bool Read(F& out, const nlohmann::json& j, ReadContext& ctx) {
        if (!j.is_number()) {
            ctx.Fail("expected a number");
            return false;
        }
        if constexpr (std::is_integral_v<F>) {
            if (!j.is_number_integer()) {
                ctx.Fail("expected a whole number");
                return false;
            }
        }
        out = j.get<F>();
        return true;
    }
    static void Copy(F& dst, const F& src, const CopyContext&) { dst = src; }
};

template <>
struct FieldTraits<bool> {
    static bool Read(bool& out, const nlohmann::json& j, ReadContext& ctx) {
        if (!j.is_boolean()) {
            ctx.Fail("expected true or false");
            return false;
        }
        out = j.get<bool>();
        return true;
    }
    static void Copy(bool& dst, const bool& src, const CopyContext&) { dst = src; }
};

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static bool Read(E& out, const nlohmann::json& j, ReadContext& ctx) {
        if (!j.is_number_integer()) {
            ctx.Fail("expected the number of an enumeration value");
            return false;
        }
        out = static_cast<E>(j.get<std::underlying_type_t<E>>());
        return true;
    }
    static void Copy(E& dst, const E& src, const CopyContext&) { dst = src; }
};

template <>
struct FieldTraits<std::string> {
    static bool Read(std::string& out, const nlohmann::json& j, ReadContext& ctx) {
        if (!j.is_string()) {
            ctx.Fail("expected a string");
            return false;
        }
        out = j.get<std::string>();
        return true;
    }
    static void Copy(std::string& dst, const std::string& src, const CopyContext&) { dst = src; }
};

bool ReadFloats(const nlohmann::json& j, float* out, int minCount, int maxCount, ReadContext& ctx);

template <>
struct FieldTraits<Vec2> {
    static bool Read(Vec2& out, const nlohmann::json& j, ReadContext& ctx) {
        float v[2] = {0, 0};
        if (!ReadFloats(j, v, 2, 2, ctx)) return false;
        out = {v[0], v[1]};
        return true;
    }
    static void Copy(Vec2& dst, const Vec2& src, const CopyContext&) { dst = src; }
};

template <>
struct FieldTraits<Vec3> {
    static bool Read(Vec3& out, const nlohmann::json& j, ReadContext& ctx) {
        float v[3] = {0, 0, 0};
        if (!ReadFloats(j, v, 2, 3, ctx)) return false;
        out = {v[0], v[1], v[2]};
        return true;
    }
    static void Copy(Vec3& dst, const Vec3& src, const CopyContext&) { dst = src; }
};

template <>
struct FieldTraits<Color> {
    static bool Read(Color& out, const nlohmann::json& j, ReadContext& ctx);
    static void Copy(Color& dst, const Color& src, const CopyContext&) { dst = src; }
};

template <>
struct FieldTraits<LayerMask> {
    // A list of layer numbers, or the bit mask as a number.
    static bool Read(LayerMask& out, const nlohmann::json& j, ReadContext& ctx);
    static void Copy(LayerMask& dst, const LayerMask& src, const CopyContext&) { dst = src; }
};

template <>
struct FieldTraits<GameObject*> {
    static bool Read(GameObject*& out, const nlohmann::json& j, ReadContext& ctx);
    static void Copy(GameObject*& dst, GameObject* const& src, const CopyContext& c);
};

// The index-th component of the object that the test accepts (defined with GameObject).
Component* FindComponentAt(GameObject* object, int index, bool (*accepts)(Component*));
template <class C>
C* FindComponentOfTypeAt(GameObject* object, int index) {
    return static_cast<C*>(FindComponentAt(object, index, [](Component* c) { return dynamic_cast<C*>(c) != nullptr; }));
}

template <class C>
struct FieldTraits<C*, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static bool Read(C*& out, const nlohmann::json& j, ReadContext& ctx) {
        if (j.is_null()) {
            out = nullptr;
            return true;
        }
        GameObject* obj = ctx.ResolveObject(j);
        if (!obj) return false;
        out = FindComponentOfTypeAt<C>(obj, ctx.ComponentIndex(j));
        if (!out) {
            ctx.Fail("the referenced object has no such component");
            return false;
        }
        return true;
    }
    static void Copy(C*& dst, C* const& src, const CopyContext& c) { dst = c.Remap(src); }
};

template <class E>
struct FieldTraits<std::vector<E>> {
    static bool Read(std::vector<E>& out, const nlohmann::json& j, ReadContext& ctx) {
        if (!j.is_array()) {
            ctx.Fail("expected a list");
            return false;
        }
        std::vector<E> values(j.size());
        std::string base = ctx.fieldPath();
        for (size_t i = 0; i < j.size(); ++i) {
            ctx.SetFieldPath(base + "[" + std::to_string(i) + "]");
            if (!FieldTraits<E>::Read(values[i], j[i], ctx)) return false;
        }
        ctx.SetFieldPath(base);
        out = std::move(values);
        return true;
    }
    static void Copy(std::vector<E>& dst, const std::vector<E>& src, const CopyContext& c) {
        dst.resize(src.size());
        for (size_t i = 0; i < src.size(); ++i) FieldTraits<E>::Copy(dst[i], src[i], c);
    }
};

template <class E, size_t N>
struct FieldTraits<std::array<E, N>> {
    static bool Read(std::array<E, N>& out, const nlohmann::json& j, ReadContext& ctx) {
        if (!j.is_array() || j.size() != N) {
            ctx.Fail("expected a list of " + std::to_string(N) + " values");
            return false;
        }
        std::string base = ctx.fieldPath();
        for (size_t i = 0; i < N; ++i) {
            ctx.SetFieldPath(base + "[" + std::to_string(i) + "]");
            if (!FieldTraits<E>::Read(out[i], j[i], ctx)) return false;
        }
        ctx.SetFieldPath(base);
        return true;
    }
    static void Copy(std::array<E, N>& dst, const std::array<E, N>& src, const CopyContext& c) {
        for (size_t i = 0; i < N; ++i) FieldTraits<E>::Copy(dst[i], src[i], c);
    }
};

// Collects the designer fields of component type T, base-class fields included:
//   static void Reflect(hw::Fields<CarController>& f) { f("torqueForce", &CarController::torqueForce); }
template <class T>
class Fields {
public:
    explicit Fields(std::vector<FieldInfo>& out) : out_(out) {}

    template <class F, class C>
        requires std::is_base_of_v<C, T>
    Fields& operator()(const char* name, F C::*member) {
        F T::*m = member;
        out_.push_back(FieldInfo{
            name,
            [m](Component& c, const nlohmann::json& j, ReadContext& ctx) {
                return FieldTraits<F>::Read(static_cast<T&>(c).*m, j, ctx);
            },
            [m](Component& dst, const Component& src, const CopyContext& ctx) {
                FieldTraits<F>::Copy(static_cast<T&>(dst).*m, static_cast<const T&>(src).*m, ctx);
            }});
        return *this;
    }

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

template <class T>
struct ComponentRegistration {
    explicit ComponentRegistration(const char* name) { ComponentRegistry::Register(TypeOf<T>(), name); }
};

// Makes a component type readable from scene files under its class name.
#define HW_REGISTER_COMPONENT(T) \
    static const ::hw::ComponentRegistration<T> hwComponentRegistration_##T(#T)

}  // namespace hw
