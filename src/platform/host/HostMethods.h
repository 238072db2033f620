#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>

#include "platform/core/Component.h"

namespace hw {

class GameObject;

// The methods of components that the host may call by name, as a Java host calls into the game:
// with one string, or with none. The game's list (RegisterGameTypes) adds them:
//   HostMethods::Add<EmailManager>("setEmail", &EmailManager::setEmail);  // (const std::string&)
//   HostMethods::Add<AD>("BuyCoinCallBack", &AD::BuyCoinCallBack);        // ()
class HostMethods {
public:
    // Calls `method` on every component of the object that has it. A method without a parameter
    // takes a call with or without a value (the value is not used); one with a string parameter
    // needs the value. Returns how many were called; with none, `why` says what was missing.
    static int Invoke(GameObject& object, std::string_view method, const std::optional<std::string>& value,
                      std::string& why);
    // Whether any component type has a method of that name.
    static bool Known(std::string_view method);

    template <class T>
    static void Add(const char* name, void (T::*fn)(const std::string&)) {
        AddEntry(name, typeid(T), [fn](Component& c, const std::string* value) {
            T* t = dynamic_cast<T*>(&c);
            if (!t || !value) return t && !value ? -1 : 0;
            (t->*fn)(*value);
            return 1;
        });
    }
    template <class T>
    static void Add(const char* name, void (T::*fn)()) {
        AddEntry(name, typeid(T), [fn](Component& c, const std::string*) {
            T* t = dynamic_cast<T*>(&c);
            if (!t) return 0;
            (t->*fn)();
            return 1;
        });
    }

private:
    // 1: called; 0: not that type; -1: that type, but the call lacks its value.
    using Entry = std::function<int(Component&, const std::string* value)>;
    static void AddEntry(const char* name, std::type_index type, Entry entry);
};

}  // namespace hw
