#pragma once

#include "engine/io/AtomicReplaceSteps.h"

#include <filesystem>
#include <string>

namespace velmora {

/// The one way run saves reach the disk, shared by every level's saves: the text goes to a temporary file beside
/// the save, which replaces the save in one atomic step that keeps the old save as the backup when one is named.
/// It touches only files, so the save worker may run it. Failures throw std::runtime_error with the reason.
class SaveFileWriter {
public:
    SaveFileWriter() = delete;

    /// Writes `text` to `temp` (creating the save's folder when needed), then swaps it in as `savePath`, keeping the
    /// old save as `backup` unless that is empty; a failed step removes `temp`. `interruption`, when set, is told
    /// after each step of the replace and may stop it there (tests). Throws when `savePath` is a directory, or when a
    /// write or the replace fails.
    static void Write(const std::filesystem::path& savePath, const std::filesystem::path& temp, const std::string& text,
                      const std::filesystem::path& backup, const engine::File::AtomicReplaceObserver& interruption);
    /// Swaps `temp` in as `target`, keeping the old target as `backup` unless that is empty. Throws when the
    /// replace fails or `interruption` stopped it.
    static void Replace(const std::filesystem::path& temp, const std::filesystem::path& target,
                        const std::filesystem::path& backup, const engine::File::AtomicReplaceObserver& interruption);
    /// True when `path` names a directory.
    static bool IsFolder(const std::filesystem::path& path);

    /// Removes a temporary file when it goes out of scope, whatever happened in between.
    class TemporaryFile {
    public:
        explicit TemporaryFile(std::filesystem::path path) : _path(std::move(path)) {}
        ~TemporaryFile();
        TemporaryFile(const TemporaryFile&) = delete;
        TemporaryFile& operator=(const TemporaryFile&) = delete;
        const std::filesystem::path& Path() const { return _path; }

    private:
        std::filesystem::path _path;
    };
};

} // namespace velmora
