#include "platform/util/LazyLibrary.h"

// The stubs exist for x86-64 Linux alone; elsewhere the libraries are linked as they are.
#if defined(__x86_64__) && defined(__linux__) && !defined(__ANDROID__)

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

#include "platform/util/Log.h"

// The tables tools/lazy_stubs.py writes beside each program's stubs: names are offsets into one
// block of strings, slots are the functions found so far (null until the first call).
extern "C" {
extern const std::uint32_t hillwreck_lazy_symbol_names[];
extern const std::uint32_t hillwreck_lazy_symbol_libraries[];
extern const std::uint32_t hillwreck_lazy_library_names[];
extern const char hillwreck_lazy_strings[];
extern void* hillwreck_lazy_slots[];
extern void* hillwreck_lazy_handles[];
}

namespace hw {
namespace {

// Scenes load on a thread of their own, so two threads may make a library's first call at once.
std::mutex& Lock() {
    static std::mutex lock;
    return lock;
}

[[noreturn]] void Fail(const std::string& message) {
    // Into the log (a desktop launch has no terminal) and once onto stderr.
    Log::SetEcho(false);
    Log::Error(message);
    std::fprintf(stderr, "hillwreck: %s\n", message.c_str());
    // What was printed stays; but nothing else runs, as destructors and exit handlers would call
    // into the library that is missing.
    std::fflush(nullptr);
    std::_Exit(1);
}

void* Open(const char* soname, const char* symbol) {
    // Global, as a linked library is: what it loads itself finds it by name.
    void* handle = dlopen(soname, RTLD_NOW | RTLD_GLOBAL);
    if (!handle) Fail(std::string("cannot load ") + soname + " (needed for " + symbol + "): " + dlerror());
    return handle;
}

void* Find(void* handle, const char* soname, const char* symbol) {
    void* function = dlsym(handle, symbol);
    if (!function)
        Fail(std::string(soname) + " has no function " + symbol +
             ": the installed library is older than the one the game was built with");
    return function;
}

}  // namespace

}  // namespace hw

extern "C" void* hillwreck_lazy_resolve(std::uint32_t index) {
    std::lock_guard hold(hw::Lock());
    // Another thread may have found it while this one waited.
    if (void* found = __atomic_load_n(&hillwreck_lazy_slots[index], __ATOMIC_ACQUIRE)) return found;
    const char* symbol = hillwreck_lazy_strings + hillwreck_lazy_symbol_names[index];
    std::uint32_t library = hillwreck_lazy_symbol_libraries[index];
    const char* soname = hillwreck_lazy_strings + hillwreck_lazy_library_names[library];
    void*& handle = hillwreck_lazy_handles[library];
    if (!handle) handle = hw::Open(soname, symbol);
    void* function = hw::Find(handle, soname, symbol);
    __atomic_store_n(&hillwreck_lazy_slots[index], function, __ATOMIC_RELEASE);
    return function;
}

#endif
