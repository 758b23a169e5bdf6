#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace velmora {

/// Whole-text reads of run saves and ledgers, bounded so that a hostile or damaged file can never make the game
/// read without limit, and the setting aside of a file that cannot be used.
class SaveFileText {
public:
    SaveFileText() = delete;

    /// Largest save or ledger file read, in bytes: far above a full vault save (a few MiB with the full pile).
    static constexpr std::uintmax_t MaximumBytes = 64ull * 1024 * 1024;

    /// The text of the regular file at `path`; empty when it is missing or not a regular file, and empty with a
    /// warning when it is larger than `MaximumBytes` or cannot be read.
    static std::optional<std::string> Read(const std::filesystem::path& path);
    /// Moves the file at `path`, which cannot be used because of `problem`, aside under a name no writer touches
    /// (`engine::File::KeepAside`) and logs one warning naming both files and the problem, `what` saying what the file
    /// holds. The new path; empty, with a warning that it stays in place, when it could not be moved.
    static std::optional<std::filesystem::path> KeepAside(const std::filesystem::path& path, std::string_view what,
                                                          std::string_view problem);
    /// `path` with `suffix` appended to its file name (".bak", ".tmp", ...).
    static std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix);
};

} // namespace velmora
