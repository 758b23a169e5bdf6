#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// Whole-file reads and writes and the atomic replace that save files go through.
/// Every failure logs a warning and returns false or an empty optional; nothing here throws for I/O errors.
namespace engine::File {

/// The file's text, without a leading UTF-8 byte-order mark; empty optional when it cannot be read.
std::optional<std::string> ReadAllText(const std::filesystem::path& path);

/// The file's bytes; empty optional when it cannot be read.
std::optional<std::vector<std::uint8_t>> ReadAllBytes(const std::filesystem::path& path);

/// Creates or truncates the file and writes `text`, creating missing parent folders.
bool WriteAllText(const std::filesystem::path& path, std::string_view text);

/// Creates or truncates the file and writes `bytes`, creating missing parent folders.
bool WriteAllBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

/// True when `path` names an existing regular file (or a link to one).
bool Exists(const std::filesystem::path& path);

/// Removes the file; true when no file is left at `path` (also when there was none).
bool Delete(const std::filesystem::path& path);

/// Copies `source` to `destination`, replacing an existing destination and creating missing parent folders.
bool Copy(const std::filesystem::path& source, const std::filesystem::path& destination);

/// Moves `source` to `destination`, replacing an existing destination and creating missing parent folders;
/// across file systems the file is copied and the source removed.
bool Move(const std::filesystem::path& source, const std::filesystem::path& destination);

/// Swaps the finished file `temp` in as `target` so that `target` is readable at every moment, even across a
/// crash: `temp` is flushed to disk, the current `target` is kept as `backup` (a hard link, or a copy where links
/// are impossible), `temp` is renamed over `target` and the folder is flushed. Without a current `target` this is a
/// plain move. An empty `backup` keeps no backup. `temp` should sit in the same folder as `target`.
/// Returns false, leaving `target` as it was, when a step before the swap fails.
/// Throws std::invalid_argument when two of the paths are the same file name.
bool AtomicReplace(const std::filesystem::path& temp, const std::filesystem::path& target,
                   const std::filesystem::path& backup);

/// The temporary-file-and-replace write every save goes through: writes `text` to `temp`, then `AtomicReplace`s it in
/// as `target`, keeping the current target as `backup` unless that is empty. When a step fails (open, write, flush,
/// backup, rename) `temp` is removed and `target` is left as it was; returns false. Throws as `AtomicReplace` does.
bool ReplaceWithText(const std::filesystem::path& temp, const std::filesystem::path& target,
                     const std::filesystem::path& backup, std::string_view text);

/// Moves a file the game cannot read out of the way, to "<file>.unreadable-<yyyy-MM-dd_HH-mm-ss-fff>" (local time,
/// with "-2", "-3", ... added when that name is taken), a name no writer touches, so that a new file can take its
/// place while the old one is kept. The new path; empty, with a warning, when the file could not be moved.
std::optional<std::filesystem::path> KeepAside(const std::filesystem::path& file);

} // namespace engine::File
