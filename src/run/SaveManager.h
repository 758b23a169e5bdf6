#pragma once

#include <filesystem>
#include <string>

namespace velmora {

/// The owner of a level's run save in the current slot.
class SaveManager {
public:
    /// `path` + ".test": the vault's save path while the editor's testing saves are active.
    static std::filesystem::path TestingSavePath(const std::filesystem::path& path);
    /// `legacy` while neither `current`, its ".bak" nor its ".completed" marker exists but `legacy` or its ".bak"
    /// does; else `current`. Nothing writes a ".completed" marker; it only stops the fallback.
    static std::filesystem::path ResolveSavePath(const std::filesystem::path& current,
                                                 const std::filesystem::path& legacy);
    /// The save of the menu's selected level in its selected slot, with ".test" for the vault while testing saves
    /// are active. Empty when no level is selected.
    static std::filesystem::path DefaultSavePath();
    /// True when `DefaultSavePath` or its ".bak" exists.
    static bool HasSavedGame();
    /// For the menu, on the vault only: " · " and the ruleset label of the selected slot's save (its file, else its
    /// ".bak"), preceded by " · Test" for a testing save; empty for other levels, without a save, for a save that
    /// does not match the vault or cannot be read. Remembered per file path and last write time.
    static std::string SavedRulesetCaption();
};

} // namespace velmora
