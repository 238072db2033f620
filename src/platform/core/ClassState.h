#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "platform/core/Object.h"

namespace hw {

// The game's class-wide (process-wide) state, by class name, so that `--dump-state` can print
// it and tests can return it to its process-start values.
//
// A class-wide member is defined with HW_STATE in its .cpp: that one line gives its name, its
// initial value, its entry in the dump and its reset, so no member can be left out of either.
class ClassState {
public:
    using DumpFn = std::function<nlohmann::ordered_json()>;
    using ResetFn = std::function<void()>;

    // A whole class's entry made by hand, for state that is not plain members.
    static void Register(const std::string& className, DumpFn dump, ResetFn reset);
    // One member of a class: dumped under `name`; a reset gives it `initial` again. Returns
    // `initial`, so it can initialise the member it registers.
    template <class T>
    static T Member(const char* className, const char* name, T* member, T initial) {
        AddMember(className, name, [member] { return ToJson(*member); }, [member, initial] { *member = initial; });
        return initial;
    }
    // A constant member: dumped, never reset.
    template <class T>
    static T Constant(const char* className, const char* name, const T* member, T value) {
        AddMember(className, name, [member] { return ToJson(*member); }, nullptr);
        return value;
    }

    // One object keyed by class name, in registration order.
    static nlohmann::ordered_json DumpAll();
    // One class's object; null when no such class registered.
    static nlohmann::ordered_json Dump(std::string_view className);
    // Back to the values the process starts with.
    static void ResetAll();

private:
    static void AddMember(const char* className, const char* name, DumpFn dump, ResetFn reset);

    template <class T>
    static nlohmann::ordered_json ToJson(const T& value) {
        return nlohmann::ordered_json(value);
    }
    // A per-scene singleton's slot shows whether a live one is registered.
    template <class T>
    static nlohmann::ordered_json ToJson(const InstanceSlot<T>& slot) {
        return slot.get() != nullptr;
    }
};

}  // namespace hw

// Defines a class-wide member and registers it; the value is a braced initialiser's contents:
//   HW_STATE(GameData, actualLevelId, 1);
//   HW_STATE(GameData, bestResults);            // value-initialised
#define HW_STATE(Class, member, ...) HW_STATE_AS(Class, member, #member, __VA_ARGS__)
// The same, dumped under another name (a private member shown under its property's name).
#define HW_STATE_AS(Class, member, dumpName, ...)                                                \
    std::remove_cv_t<decltype(Class::member)> Class::member = ::hw::ClassState::Member(            \
        #Class, dumpName, &Class::member, std::remove_cv_t<decltype(Class::member)>{__VA_ARGS__})
// Defines a constant class-wide member (a fixed game table) and lists it in the dump.
#define HW_STATE_CONST(Class, member, ...)                                                        \
    const std::remove_cv_t<decltype(Class::member)> Class::member = ::hw::ClassState::Constant(    \
        #Class, #member, &Class::member, std::remove_cv_t<decltype(Class::member)>{__VA_ARGS__})
// Lists a compile-time constant (defined in its class) in the dump.
#define HW_STATE_CONSTEXPR(Class, member)                                                           \
    namespace {                                                                                    \
    [[maybe_unused]] const bool hwConstexprState_##Class##_##member =                              \
        (::hw::ClassState::Constant(#Class, #member, &Class::member, Class::member), true);        \
    }
// Registers a whole class's hand-made entry from a static initialiser.
#define HW_CLASS_STATE(Class, dumpFn, resetFn)                                   \
    namespace {                                                                   \
    const bool hwClassStateRegistered_##Class = [] {                              \
        ::hw::ClassState::Register(#Class, dumpFn, resetFn);                      \
        return true;                                                              \
    }();                                                                          \
    }
