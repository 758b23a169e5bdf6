#pragma once

#include "run/LevelDefinition.h"
#include "run/RunTotal.h"

#include "engine/io/Json.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

struct GameSaveData;

/// The lifetime ledger of one owner: one row per run with the coins that run banked over all its vaults. Rows only
/// grow: every merge keeps the larger value per run, so the file, its backup, recovery copies and cloud copies
/// combine in any order. A file that cannot be read is never written over without a copy kept aside, and a file
/// from a newer game is never written over at all. Nothing here throws for file trouble; main thread only.
///
/// File format (`Data`, compact JSON in this order): `version` 2, `ownerId` (empty for the guest), `runs` sorted by
/// id (ordinal), `checksum` = SHA-256 of the same text written with an empty checksum. Version 1 files (no owner,
/// no checksum) are read only for the guest and for imports of older ledgers.
class LifetimeCoinStats {
public:
    /// The file record.
    struct Data {
        std::int32_t version = 0;
        std::string ownerId{};
        std::vector<RunTotal> runs{};
        std::string checksum{};
    };

    static constexpr std::int32_t CurrentVersion = 2;
    /// Largest row: 2^31 vaults of 1,000,000 coins.
    static constexpr std::int64_t MaximumRunTotal = 2147483648000000;
    /// Longest run id, in characters.
    static constexpr std::size_t MaximumRunIdLength = 160;
    static constexpr std::int32_t CoinsPerVault = 1000000;
    /// `HistoryIssue` of a ledger that saw history it cannot trust.
    static constexpr std::string_view RecoveryIssue = "Banking history needs recovery";
    /// `HistoryIssue` of a ledger offered a save of another account.
    static constexpr std::string_view OtherAccountIssue = "Saved run belongs to another account";

    /// Opens the ledger at `path` for `ownerId` (empty for the guest): reads the file and its ".bak" and merges both.
    /// A file that is damaged or from a newer game is moved aside ("<file>.unreadable-<time>", with a warning naming
    /// it and what is wrong) and the other one is used. A ledger whose files exist but cannot be read at all (read
    /// errors) is unavailable. A temporary file left by an interrupted write is removed.
    LifetimeCoinStats(std::filesystem::path path, std::string ownerId);
    ~LifetimeCoinStats();
    LifetimeCoinStats(const LifetimeCoinStats&) = delete;
    LifetimeCoinStats& operator=(const LifetimeCoinStats&) = delete;

    /// "lifetime-coins.json" in the folder of `savePath`: the ledger kept beside an explicitly placed save.
    static std::filesystem::path BesideSave(const std::filesystem::path& savePath);
    /// The current owner's ledger file in the banking root.
    static std::filesystem::path DefaultPath();
    /// The record's `statisticsRunId`, or "legacy:" + level id when it has none.
    static std::string RunId(const GameSaveData& data, const LevelDefinition& level);

    /// Raises the row of run `id` to `banked` coins (after reloading an unavailable ledger where possible). Ignored
    /// for an empty or over-long id, a value outside 0..`MaximumRunTotal`, a row already at least as high, or a total
    /// that would overflow.
    void Record(const std::string& id, std::int64_t banked);
    /// Records vault `completedVaults` of run `id` with `banked` coins in it as completedVaults x 1,000,000 +
    /// banked. A count outside 0..1,000,000 or negative vaults sets `HistoryIssue` to "Banking history needs
    /// recovery" and returns false; else returns `Available`.
    bool RecordVault(const std::string& id, std::int32_t completedVaults, std::int64_t banked);
    /// Credits the banked coins of the save of `level` at `path` (else its ".bak"): the first copy that is an
    /// ordinary save of the level decides; its coins are recorded when its owner may credit this ledger and its seal
    /// holds, else `HistoryIssue` says why. Nothing for a missing or prototype level or an unavailable ledger.
    void ImportSave(const std::filesystem::path& path, const LevelDefinition* level);
    /// Merges the owner-less ledger file at `path` (version 1 or 2); false when it cannot be read or merged.
    bool ImportLegacy(const std::filesystem::path& path);
    /// Merges an owner-less ledger text (version 1 or 2) into an available ledger; false otherwise.
    bool ImportLegacySnapshot(std::string_view json);

    /// The ledger's file text: version 2, this owner, sorted rows and their checksum.
    std::string Snapshot() const;
    /// Merges a version-2 ledger text of this owner. An unavailable ledger (not from a newer game) drops its rows
    /// and starts a recovering write that keeps every old file aside. False when the text is refused.
    bool MergeSnapshot(std::string_view json);
    /// Whether `json` is a valid version-2 ledger of `owner`; `future` tells a text from a newer game.
    static bool ValidSnapshot(std::string_view json, const std::string& owner, bool& future);
    /// Why `json` is not a valid version-2 ledger of `owner`, for warnings ("its checksum does not match its
    /// contents", ...); empty when it is one.
    static std::optional<std::string> SnapshotProblem(std::string_view json, const std::string& owner);
    /// The collectors-board score of a ledger text of `owner`: its total / 1,000, at most the largest 32-bit
    /// integer. True only for a total above 0; `score` is -1 for a refused text and 0 for an empty ledger.
    static bool SnapshotScore(std::string_view json, const std::string& owner, std::int32_t& score);

    /// Keeps a second ledger at `path` for the same owner in step with this one on every flush, merging what it
    /// holds now; true when an existing copy was merged.
    bool UseRecoveryCopy(const std::filesystem::path& path);
    /// Makes the ledger unavailable (and marks it as from a newer game when `future`).
    void RequireHistoryRecovery(bool future);
    /// Writes the ledger when it changed or is recovering, after merging what is on disk (".tmp", then a replace
    /// that keeps ".bak"). True when the ledger is on disk; false when it is unavailable or writing failed (then the
    /// result says whether the recovery copy holds the rows). A write that fails logs one warning naming the file
    /// until a write succeeds again.
    bool Flush();

    const std::filesystem::path& ProfilePath() const { return _path; }
    /// Decimal Steam id, empty for the guest.
    const std::string& OwnerId() const { return _ownerId; }
    /// Sum of every row.
    std::int64_t TotalBanked() const { return _rows.total; }
    /// The ledger was read or is new, so it may be written.
    bool Available() const { return _available; }
    /// Text of a banking problem, if any.
    const std::optional<std::string>& HistoryIssue() const { return _historyIssue; }
    /// `Available` and no `HistoryIssue`.
    bool UploadEligible() const { return _available && !_historyIssue; }

private:
    struct Rows {
        std::map<std::string, std::int64_t, std::less<>> byId;
        std::int64_t total = 0;

        /// Keeps the larger value per run; false (and no change) when the total would overflow. `growth` tells
        /// what was added.
        bool Apply(const Rows& incoming, std::int64_t& growth);
    };

    struct Parsed {
        std::optional<Rows> rows;
        bool future = false;
        /// What is wrong with a refused text.
        std::string problem;
    };

    enum class FileState { Missing, Inaccessible, Unparsed, Future, Parsed };

    struct FileRead {
        FileState state = FileState::Missing;
        Rows rows;
        std::string problem;
    };

    struct DiskState {
        Rows rows;
        bool available = true;
        bool future = false;
        bool dirty = false;
        bool recovered = false;
    };

    static Parsed TryParse(std::string_view json, const std::string& owner, bool legacy);
    static Parsed ParseText(std::string_view json, const std::string& owner, bool legacy);
    static std::string ChecksumFor(const std::string& owner, const Rows& rows);
    static std::string TextFor(const std::string& owner, const Rows& rows, const std::string& checksum);
    FileRead ReadFile(const std::filesystem::path& path) const;
    FileRead ReadUsable(const std::filesystem::path& path) const;
    DiskState ReadDisk() const;
    bool Merge(const Rows& incoming);
    /// `MergeSnapshot` of rows already read: another ledger's of this owner, which are valid by construction.
    bool MergeRows(const Rows& rows);
    bool ReloadIfUnavailable();
    std::optional<bool> SyncRecoveryCopy();
    bool MergeDisk(bool fallback, bool& result);
    bool Write(bool fallback);
    std::filesystem::path Side(std::string_view suffix) const;

    std::filesystem::path _path;
    std::string _ownerId;
    Rows _rows;
    std::unique_ptr<LifetimeCoinStats> _recovery;
    bool _dirty = false;
    bool _recoveredFromBackup = false;
    bool _future = false;
    bool _recovering = false;
    bool _available = true;
    bool _writeFailureLogged = false;
    std::optional<std::string> _historyIssue;
};

VELMORA_JSON_RECORD(LifetimeCoinStats::Data, version, ownerId, runs, checksum)

} // namespace velmora
