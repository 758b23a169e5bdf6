#include "support/AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace {

// Only the thread that runs the counted work counts: a worker still busy with an earlier frame's job allocates on
// its own time, and counting it made the figure depend on the machine's load.
thread_local bool counting = false;
int allocations = 0;

} // namespace

#ifndef __SANITIZE_ADDRESS__
#define VELMORA_COUNTS_ALLOCATIONS 1

// Linked into a test program through the counter's own functions, so this replacement holds for the whole program.
void* operator new(std::size_t size) {
    if (counting) {
        ++allocations;
    }
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}

// The replaced operator new takes its memory from malloc, so free is the matching release.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* memory) noexcept {
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
#pragma GCC diagnostic pop
#endif

namespace velmora::test {

bool AllocationCounter::Counts() {
#ifdef VELMORA_COUNTS_ALLOCATIONS
    return true;
#else
    return false;
#endif
}

void AllocationCounter::Start() {
    allocations = 0;
    counting = true;
}

int AllocationCounter::Stop() {
    counting = false;
    return allocations;
}

} // namespace velmora::test
