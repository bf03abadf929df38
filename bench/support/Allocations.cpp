#include "support/Allocations.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::int64_t> ALLOCATIONS{0};

}  // namespace

std::int64_t dromly::bench::allocationsSoFar() {
    return ALLOCATIONS.load();
}

void* operator new(std::size_t size) {
    ALLOCATIONS.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size ? size : 1))
        return memory;
    throw std::bad_alloc();
}

// These replace the library's new and delete as a pair; the compiler, seeing
// the library's new inlined against this free, would take them for a mismatch.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* memory) noexcept {
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
#pragma GCC diagnostic pop
