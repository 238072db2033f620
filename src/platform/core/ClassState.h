#pragma once
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace hw {

// The game's class-wide (process-wide) state registers here under its class name, so that
// `--dump-state` can print it and tests can return it to its process-start values.
class ClassState {
public:
    using DumpFn = std::function<nlohmann::ordered_json()>;
    using ResetFn = std::function<void()>;

    static void Register(const std::string& className, DumpFn dump, ResetFn reset);
    // One object keyed by class name, in registration order.
    static nlohmann::ordered_json DumpAll();
    // Back to the values the process starts with.
    static void ResetAll();
};

// Registers a class from a static initialiser:
//   HW_CLASS_STATE(GameData, GameData::DumpState, GameData::ResetState);
#define HW_CLASS_STATE(Class, dumpFn, resetFn)                                   \
    namespace {                                                                   \
    const bool hwClassStateRegistered_##Class = [] {                              \
        ::hw::ClassState::Register(#Class, dumpFn, resetFn);                      \
        return true;                                                              \
    }();                                                                          \
    }

}  // namespace hw
