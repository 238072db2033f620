#pragma once
#include <utility>

namespace hw {

// The one instance of a service (the world, the UI, the clock ...) that the running engine put
// in place, so a subsystem reaches its own service without knowing the engine that owns it. An
// engine made while another runs (tests) puts the other's back as it goes.
template <class T>
class Installed {
public:
    explicit Installed(T& instance) : previous_(std::exchange(current_, &instance)) {}
    ~Installed() { current_ = previous_; }
    Installed(const Installed&) = delete;
    Installed& operator=(const Installed&) = delete;

    static T* Get() { return current_; }

private:
    static inline T* current_ = nullptr;
    T* previous_;
};

}  // namespace hw
