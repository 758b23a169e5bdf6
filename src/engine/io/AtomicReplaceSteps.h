#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

namespace engine::File {

/// The steps of `AtomicReplace`, in the order they run.
enum class AtomicReplaceStep : int {
    FlushTemp = 0,   ///< the new file's bytes are on disk
    KeepBackup = 1,  ///< the current target is kept as the backup
    SwapIn = 2,      ///< the new file has been renamed over the target
    FlushFolder = 3, ///< the rename is on disk
};

/// Told after each completed step; returning false stops the replace at once, leaving the files exactly as a crash
/// at that moment would.
using AtomicReplaceObserver = std::function<bool(AtomicReplaceStep completed)>;

/// `AtomicReplace` with an observer between its steps, so tests can interrupt it after any step.
/// Returns false when the observer stopped it or a step failed.
bool AtomicReplaceObserved(const std::filesystem::path& temp, const std::filesystem::path& target,
                           const std::filesystem::path& backup, const AtomicReplaceObserver& afterStep);

/// `ReplaceWithText` with an observer between the steps of its replace. A stop leaves the files as a crash at that
/// moment would, `temp` included; a failed step removes `temp` as `ReplaceWithText` does.
bool ReplaceWithTextObserved(const std::filesystem::path& temp, const std::filesystem::path& target,
                             const std::filesystem::path& backup, std::string_view text,
                             const AtomicReplaceObserver& afterStep);

} // namespace engine::File
