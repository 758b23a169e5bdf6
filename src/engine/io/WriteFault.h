#pragma once

#include <optional>

namespace engine::File {

/// The system calls of a file write that a test can make fail.
enum class WriteStep : int {
    Open = 0,   ///< creating or truncating a file for writing
    Write = 1,  ///< writing its bytes
    Flush = 2,  ///< flushing a file (or its folder) to disk
    Rename = 3, ///< the rename that swaps a new file in over its target
};

/// Tests: until cleared, every write fails at `step` with the error number `error` (ENOSPC, EIO, ...), as a full
/// disk or a failing device would, with the usual warning; an empty `step` clears the fault. Safe to call while
/// save workers write.
void InjectWriteFault(std::optional<WriteStep> step, int error);

} // namespace engine::File
