/*
 * Maps a level and a slot number to a save file and describes that slot for display. Names live in
 * the player preferences, apart from the save files, so renaming never touches a save. Summary
 * goes from the path to the main file and then its backup, and turns the first one that gives an
 * answer into text. Nothing here writes a save file.
 */
#include "run/SaveSlots.h"

#include "run/GameSaveData.h"
#include "run/LevelCatalog.h"
#include "run/SaveFileText.h"
#include "run/SaveManager.h"
#include "run/SaveServices.h"
#include "run/VaultRulesets.h"

#include "engine/core/Application.h"
#include "engine/io/InvariantFormat.h"
#include "engine/io/Json.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/io/Utf8.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace velmora {

namespace {

constexpr std::string_view MineLevelId = "level-2";
constexpr std::string_view MineFormat = "Carrowmere.Mine";
constexpr std::int32_t MineFormatVersion = 1;
constexpr double LongestShownPlayTime = 1000000000.0;

void RequireSlot(std::int32_t slot) {
    if (!SaveSlots::IsValid(slot)) {
        throw std::out_of_range("slot");
    }
}

bool IsControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

bool IsWhiteSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// Works on decoded code points, so the length cut cannot split a UTF-8 sequence. Trimming comes
// before the cut, so leading blanks do not use up the allowed length. A name made only of blanks,
// control characters or angle brackets comes out empty.
std::string CleanName(std::string_view name) {
    std::u32string kept;
    for (const char32_t c : engine::Utf8::Decode(name)) {
        if (!IsControl(c) && c != U'<' && c != U'>') {
            kept.push_back(c);
        }
    }
    std::size_t first = 0;
    while (first < kept.size() && IsWhiteSpace(kept[first])) {
        ++first;
    }
    std::size_t last = kept.size();
    while (last > first && IsWhiteSpace(kept[last - 1])) {
        --last;
    }
    kept = kept.substr(first, std::min(last - first, SaveSlots::MaximumNameLength));
    return engine::Utf8::Encode(kept);
}

// Newer ends the search with its own message, while Skip lets Summary go on to the backup file.
enum class SummaryRead { Summary, Newer, Skip };

struct SummaryAttempt {
    SummaryRead result = SummaryRead::Skip;
    std::string text;
};

// The record a slot file holds: the mine wraps its run record in its own save, every other level writes the
// record itself.
std::optional<GameSaveData> SlotRecord(const std::string& text, bool mine, bool& newerMine) {
    if (mine) {
        const std::optional<engine::Json> document = engine::JsonFields::ParseObject(text);
        if (!document) {
            return std::nullopt;
        }
        std::string format;
        std::int32_t version = 0;
        engine::JsonFields::ReadMember(*document, "format", format);
        engine::JsonFields::ReadMember(*document, "version", version);
        // The flag tells a save from a newer game apart from an unreadable one, as both return no
        // record.
        if (format == MineFormat && version > MineFormatVersion) {
            newerMine = true;
            return std::nullopt;
        }
        if (const auto progress = document->find("progress"); progress != document->end() && progress->is_object()) {
            GameSaveData record;
            engine::JsonFields::Read(*progress, record);
            return record;
        }
    }
    // A mine file without a progress object also ends up here and is read as a bare run record.
    return GameSaveData::FromJson(text);
}

std::string PlayTimeText(const GameSaveData& record) {
    double seconds = record.version < 8 ? static_cast<double>(record.playTimeSeconds) : record.exactPlayTimeSeconds;
    if (!std::isfinite(seconds)) {
        seconds = 0.0;
    }
    // The clamp comes before the cast because converting a double outside the integer's range is
    // undefined. For example, 3725 seconds become 1 hour, 2 minutes and 5 seconds, shown as
    // 1:02:05.
    const auto whole = static_cast<std::int64_t>(std::clamp(seconds, 0.0, LongestShownPlayTime));
    return engine::Invariant::Format("{0}:{1:00}:{2:00}", whole / 3600, whole / 60 % 60, whole % 60);
}

SummaryAttempt TrySummary(const std::filesystem::path& path, const LevelDefinition& level) {
    const std::optional<std::string> text = SaveFileText::Read(path);
    if (!text) {
        return {};
    }
    bool newerMine = false;
    const std::optional<GameSaveData> record = SlotRecord(*text, level.id == MineLevelId, newerMine);
    // Tested before the level match, so a record from a newer version is reported as such and not
    // passed over as unusable.
    if (newerMine || (record && record->version > GameSaveData::CurrentVersion)) {
        return {SummaryRead::Newer, SaveServices::Text("Newer game version required")};
    }
    if (!record || record->version <= 1 || !LevelCatalog::MatchesSave(&*record, &level)) {
        return {};
    }
    std::string summary =
        engine::Invariant::Format(SaveServices::Text("{0} coins · {1} played"),
                                  engine::Invariant::ToString(record->collectedCoins, "N0"), PlayTimeText(*record));
    if (level.id == "vault") {
        summary = VaultRulesets::Label(VaultRulesets::ForSave(&*record)) + " · " + summary;
    }
    return {SummaryRead::Summary, std::move(summary)};
}

} // namespace

bool SaveSlots::IsValid(std::int32_t slot) {
    return slot >= 1 && slot <= Count;
}

std::filesystem::path SaveSlots::PathFor(const LevelDefinition* level, const std::filesystem::path& root,
                                         std::int32_t slot) {
    RequireSlot(slot);
    if (level == nullptr) {
        throw std::invalid_argument("level");
    }
    if (slot == 1) {
        return LevelCatalog::SavePath(level, root);
    }
    // The older save folder only ever held slot 1, so the vault's other slots never consult it.
    const std::filesystem::path first =
        level->id == "vault" ? root / "bunker-save.json" : LevelCatalog::SavePath(level, root);
    return AdditionalSlotPath(first, slot);
}

std::filesystem::path SaveSlots::GamePath(const LevelDefinition* level, std::int32_t slot) {
    return PathFor(level, engine::Application::PersistentDataPath(), slot);
}

std::array<std::filesystem::path, SaveSlots::Count> SaveSlots::GamePaths(const LevelDefinition* level) {
    // The three entries must agree with Count: a larger Count would leave empty paths at the end
    // of the array.
    return {GamePath(level, 1), GamePath(level, 2), GamePath(level, 3)};
}

std::filesystem::path SaveSlots::AdditionalSlotPath(const std::filesystem::path& firstPath, std::int32_t slot) {
    RequireSlot(slot);
    if (slot == 1) {
        return firstPath;
    }
    // For a first path of data/bunker-save.json, slot 2 gives
    // data/save-slots/slot-2/bunker-save.json. Each slot has its own folder, so the file name
    // stays the same.
    return firstPath.parent_path() / "save-slots" / ("slot-" + std::to_string(slot)) / firstPath.filename();
}

std::string SaveSlots::NameKey(std::int32_t slot) {
    // Stored names are found only through this exact key, so changing its text would make existing
    // names disappear.
    return "Saves.SlotName.v1." + std::to_string(slot);
}

std::string SaveSlots::CustomName(std::int32_t slot) {
    return engine::PlayerPrefs::GetString(NameKey(slot));
}

std::string SaveSlots::Label(std::int32_t slot) {
    std::string label = SaveServices::Text("Slot ") + std::to_string(slot);
    const std::string name = CustomName(slot);
    if (!name.empty()) {
        label += " · " + name;
    }
    return label;
}

void SaveSlots::Rename(std::int32_t slot, std::string_view name) {
    RequireSlot(slot);
    const std::string cleaned = CleanName(name);
    // An empty result removes the key, and Label then shows the slot number alone.
    if (cleaned.empty()) {
        engine::PlayerPrefs::DeleteKey(NameKey(slot));
    } else {
        engine::PlayerPrefs::SetString(NameKey(slot), cleaned);
    }
    engine::PlayerPrefs::Save();
}

// A backup on its own still counts as a save, so a slot that lost its main file is not shown as
// empty. The error_code overloads make a failed lookup count as absent instead of throwing.
bool SaveSlots::HasSave(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::exists(path, error) ||
           std::filesystem::exists(SaveFileText::WithSuffix(path, ".bak"), error);
}

std::string SaveSlots::Summary(const LevelDefinition* level, std::int32_t slot) {
    // GamePath throws for a null level or a bad slot, so level can be dereferenced below.
    std::filesystem::path path = GamePath(level, slot);
    if (level->id == "vault" && SaveServices::Selection().TestingSavesActive()) {
        path = SaveManager::TestingSavePath(path);
    }
    if (!HasSave(path)) {
        return SaveServices::Text("Empty slot");
    }
    // The main file is tried first; the backup is read only if the main file is missing,
    // unreadable or does not match the level.
    for (const std::filesystem::path& candidate : {path, SaveFileText::WithSuffix(path, ".bak")}) {
        SummaryAttempt attempt = TrySummary(candidate, *level);
        if (attempt.result != SummaryRead::Skip) {
            return std::move(attempt.text);
        }
    }
    // Some file exists, but neither candidate gave a usable record.
    return SaveServices::Text("Save needs recovery");
}

} // namespace velmora
