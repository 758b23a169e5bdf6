#include "engine/core/Log.h"
#include "engine/io/AtomicReplaceSteps.h"
#include "engine/io/File.h"
#include "engine/io/PosixFile.h"

#include <cerrno>
#include <cstdio>
#include <stdexcept>
#include <system_error>
#include <unistd.h>

namespace engine::File {
namespace {

std::filesystem::path Normalized(const std::filesystem::path& path) {
    std::error_code ignored;
    const std::filesystem::path absolute = std::filesystem::absolute(path, ignored);
    return (absolute.empty() ? path : absolute).lexically_normal();
}

void RequireDistinctPaths(const std::filesystem::path& temp, const std::filesystem::path& target,
                          const std::filesystem::path& backup) {
    const std::filesystem::path tempName = Normalized(temp);
    const std::filesystem::path targetName = Normalized(target);
    const bool backupClashes = !backup.empty() && (Normalized(backup) == targetName || Normalized(backup) == tempName);
    if (temp.empty() || target.empty() || tempName == targetName || backupClashes) {
        throw std::invalid_argument("AtomicReplace needs distinct temp, target and backup paths.");
    }
}

std::filesystem::path FolderOf(const std::filesystem::path& path) {
    const std::filesystem::path parent = path.parent_path();
    return parent.empty() ? std::filesystem::path(".") : parent;
}

bool IsSameFile(const std::filesystem::path& first, const std::filesystem::path& second) {
    std::error_code error;
    const bool same = std::filesystem::equivalent(first, second, error);
    return !error && same;
}

// Makes `backup` hold the current target without a moment where neither the old nor the new backup exists: the
// copy is prepared under a scratch name and renamed over the old backup.
bool KeepAsBackup(const std::filesystem::path& target, const std::filesystem::path& backup) {
    if (IsSameFile(target, backup)) {
        return true;
    }
    if (!PosixFile::CreateParentFolders(backup)) {
        return false;
    }
    std::filesystem::path scratch = backup;
    scratch += ".partial";
    if (!Delete(scratch)) {
        return false;
    }
    // A hard link costs nothing and shares the old target's bytes, which the swap leaves untouched.
    if (::link(target.c_str(), scratch.c_str()) != 0) {
        std::error_code error;
        std::filesystem::copy_file(target, scratch, std::filesystem::copy_options::overwrite_existing, error);
        if (error) {
            Log::Warning("Cannot keep '" + target.string() + "' as a backup: " + error.message());
        }
        if (error || !PosixFile::Flush(scratch)) {
            Delete(scratch);
            return false;
        }
    }
    if (std::rename(scratch.c_str(), backup.c_str()) != 0) {
        Log::Warning(PosixFile::Describe("Cannot keep the backup", backup));
        Delete(scratch);
        return false;
    }
    return true;
}

} // namespace

bool AtomicReplaceObserved(const std::filesystem::path& temp, const std::filesystem::path& target,
                           const std::filesystem::path& backup, const AtomicReplaceObserver& afterStep) {
    RequireDistinctPaths(temp, target, backup);
    const auto proceed = [&afterStep](AtomicReplaceStep step) { return !afterStep || afterStep(step); };

    if (!Exists(temp)) {
        Log::Warning("Cannot replace '" + target.string() + "': the new file '" + temp.string() + "' is missing");
        return false;
    }
    if (!PosixFile::Flush(temp) || !proceed(AtomicReplaceStep::FlushTemp)) {
        return false;
    }

    const bool keepBackup = !backup.empty() && Exists(target);
    if (keepBackup && (!KeepAsBackup(target, backup) || !proceed(AtomicReplaceStep::KeepBackup))) {
        return false;
    }

    if (!PosixFile::CreateParentFolders(target)) {
        return false;
    }
    if (PosixFile::Faulted(WriteStep::Rename) || std::rename(temp.c_str(), target.c_str()) != 0) {
        Log::Warning(PosixFile::Describe("Cannot swap in the new file", target));
        return false;
    }
    if (!proceed(AtomicReplaceStep::SwapIn)) {
        return false;
    }

    // The new file is in place and readable; a folder that cannot be flushed only weakens the crash guarantee, so
    // it is logged (by Flush) and the replace still counts as done.
    PosixFile::Flush(FolderOf(target));
    if (keepBackup && FolderOf(backup) != FolderOf(target)) {
        PosixFile::Flush(FolderOf(backup));
    }
    return proceed(AtomicReplaceStep::FlushFolder);
}

bool AtomicReplace(const std::filesystem::path& temp, const std::filesystem::path& target,
                   const std::filesystem::path& backup) {
    return AtomicReplaceObserved(temp, target, backup, nullptr);
}

bool ReplaceWithTextObserved(const std::filesystem::path& temp, const std::filesystem::path& target,
                             const std::filesystem::path& backup, std::string_view text,
                             const AtomicReplaceObserver& afterStep) {
    RequireDistinctPaths(temp, target, backup);
    bool stopped = false;
    const AtomicReplaceObserver watch = [&](AtomicReplaceStep completed) {
        stopped = afterStep && !afterStep(completed);
        return !stopped;
    };
    if (WriteAllText(temp, text) && AtomicReplaceObserved(temp, target, backup, watch)) {
        return true;
    }
    // A failed write must not leave its bytes behind: on a full disk they would make every later write fail too. A
    // stop is a crash to the tests, and a crash leaves the file for the next start to remove.
    if (!stopped) {
        Delete(temp);
    }
    return false;
}

bool ReplaceWithText(const std::filesystem::path& temp, const std::filesystem::path& target,
                     const std::filesystem::path& backup, std::string_view text) {
    return ReplaceWithTextObserved(temp, target, backup, text, nullptr);
}

} // namespace engine::File
