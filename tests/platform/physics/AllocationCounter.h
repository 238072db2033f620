#pragma once
#include <cstddef>

namespace hwtest {

// Counts global operator new calls while armed. The test binary's one replacement of the
// global allocation functions lives in AllocationCounter.cpp; reuse it rather than adding another.
class AllocationCounter {
public:
    AllocationCounter();
    ~AllocationCounter();
    std::size_t count() const;
    // False in sanitizer builds, which keep their own allocator and count nothing.
    static bool Available();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

private:
    std::size_t start_;
};

}  // namespace hwtest
