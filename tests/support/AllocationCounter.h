#pragma once

#include <utility>

namespace velmora::test {

/// Counts the heap allocations made through operator new on the calling thread while a piece of work runs. The count is
/// taken in every build but the address sanitizer's, which brings its own operator new.
class AllocationCounter {
public:
    AllocationCounter() = delete;

    /// False under the address sanitizer: a test then skips what it would count.
    static bool Counts();

    /// The allocations `work` makes.
    template <typename Work> static int Of(Work&& work) {
        Start();
        std::forward<Work>(work)();
        return Stop();
    }

private:
    static void Start();
    static int Stop();
};

} // namespace velmora::test
