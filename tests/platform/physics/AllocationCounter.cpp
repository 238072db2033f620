/*
 * Replaces the global new and delete with malloc and free, and counts allocations while at least
 * one AllocationCounter lives. The counters share one running total and differ by the value each
 * noted at its start.
 */
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

// Sanitizer builds keep their own allocator (a second one would clash); they count nothing.
#if defined(__SANITIZE_ADDRESS__)
#define HW_COUNT_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HW_COUNT_ALLOCATIONS 0
#endif
#endif
#ifndef HW_COUNT_ALLOCATIONS
#define HW_COUNT_ALLOCATIONS 1
#endif

namespace {
int g_armed = 0;
std::size_t g_count = 0;
}  // namespace

#if HW_COUNT_ALLOCATIONS
namespace {

void* Allocate(std::size_t size) {
    if (g_armed) ++g_count;
    // malloc(0) may return null, which would look like a failure here, so at least one byte is
    // requested.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#endif

namespace hwtest {

// Arming is a count, not a flag, so an inner counter's end does not stop an outer one.
AllocationCounter::AllocationCounter() : start_(g_count) { ++g_armed; }
AllocationCounter::~AllocationCounter() { --g_armed; }
std::size_t AllocationCounter::count() const { return g_count - start_; }
bool AllocationCounter::Available() { return HW_COUNT_ALLOCATIONS != 0; }

}  // namespace hwtest
