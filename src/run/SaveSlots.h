#pragma once

#include "run/LevelDefinition.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace velmora {

/// The three save slots of every level: their files, the names the player gives them and the one-line summaries
/// the main menu shows. Slot 1 is the level's save path (`LevelCatalog::SavePath`); slots 2 and 3 keep the same file
/// name in "save-slots/slot-<n>" of the data folder. Names are stored under "Saves.SlotName.v1.<n>" for all levels.
class SaveSlots {
public:
    SaveSlots() = delete;

    static constexpr std::int32_t Count = 3;
    /// Longest slot name, in characters.
    static constexpr std::size_t MaximumNameLength = 24;

    /// True for slots 1 to 3.
    static bool IsValid(std::int32_t slot);
    /// The save file of `level` in `slot` under the folder `root`. Throws std::out_of_range("slot") for a slot
    /// outside 1..3 and std::invalid_argument("level") for null (and the level-id error of `LevelCatalog::SavePath`).
    static std::filesystem::path PathFor(const LevelDefinition* level, const std::filesystem::path& root,
                                         std::int32_t slot);
    /// `PathFor` under the persistent data folder.
    static std::filesystem::path GamePath(const LevelDefinition* level, std::int32_t slot);
    /// The save files of slots 1, 2 and 3 of `level`, in that order.
    static std::array<std::filesystem::path, Count> GamePaths(const LevelDefinition* level);
    /// `firstPath` for slot 1; for slots 2 and 3 the same file name in "save-slots/slot-<n>" beside `firstPath`.
    static std::filesystem::path AdditionalSlotPath(const std::filesystem::path& firstPath, std::int32_t slot);

    /// "Saves.SlotName.v1." + slot.
    static std::string NameKey(std::int32_t slot);
    /// The player's name for `slot`, or empty.
    static std::string CustomName(std::int32_t slot);
    /// The translated "Slot " + number, then " · " and the custom name when one is set.
    static std::string Label(std::int32_t slot);
    /// Names `slot`: control characters, "<" and ">" are dropped, white space trimmed and the first 24 characters
    /// kept; an empty result removes the name. Saves the preferences at once. Throws std::out_of_range("slot") for a
    /// slot outside 1..3.
    static void Rename(std::int32_t slot, std::string_view name);

    /// True when `path` or its ".bak" exists.
    static bool HasSave(const std::filesystem::path& path);
    /// One translated line about the save of `level` in `slot` (the file, else its ".bak"): "Empty slot", "Newer game
    /// version required", the ruleset label (vault only), coins and play time as "{0} coins · {1} played", or "Save
    /// needs recovery" when no copy can be read and matched.
    static std::string Summary(const LevelDefinition* level, std::int32_t slot);
};

} // namespace velmora
