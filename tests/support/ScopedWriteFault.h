#pragma once

#include "engine/io/WriteFault.h"

#include <optional>
#include <ostream>

namespace engine::File {

/// The step's name ("Open", "Write", "Flush", "Rename"), for case names and messages.
inline const char* StepName(WriteStep step) {
    static constexpr const char* Names[] = {"Open", "Write", "Flush", "Rename"};
    return Names[static_cast<int>(step)];
}

inline void PrintTo(WriteStep step, std::ostream* os) {
    *os << StepName(step);
}

} // namespace engine::File

namespace velmora::test {

/// Makes every file write fail at `step` with the error number `error` for as long as it lives.
class ScopedWriteFault {
public:
    ScopedWriteFault(engine::File::WriteStep step, int error) { engine::File::InjectWriteFault(step, error); }
    ~ScopedWriteFault() { engine::File::InjectWriteFault(std::nullopt, 0); }
    ScopedWriteFault(const ScopedWriteFault&) = delete;
    ScopedWriteFault& operator=(const ScopedWriteFault&) = delete;
};

} // namespace velmora::test
