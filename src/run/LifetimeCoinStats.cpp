#include "run/LifetimeCoinStats.h"

#include "run/BankingProfiles.h"
#include "run/BankingReceipt.h"
#include "run/GameSaveData.h"
#include "run/SaveFileText.h"

#include <limits>
#include <system_error>

namespace velmora {

namespace {

bool Exists(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::exists(path, error);
}

bool AddChecked(std::int64_t a, std::int64_t b, std::int64_t& sum) {
    return !__builtin_add_overflow(a, b, &sum);
}

} // namespace

bool LifetimeCoinStats::Rows::Apply(const Rows& incoming, std::int64_t& growth) {
    growth = 0;
    for (const auto& [id, banked] : incoming.byId) {
        const auto current = byId.find(id);
        const std::int64_t held = current == byId.end() ? 0 : current->second;
        if (banked > held && !AddChecked(growth, banked - held, growth)) {
            return false;
        }
    }
    std::int64_t grown = 0;
    if (!AddChecked(total, growth, grown)) {
        growth = 0;
        return false;
    }
    for (const auto& [id, banked] : incoming.byId) {
        auto [row, added] = byId.try_emplace(id, banked);
        if (!added && banked > row->second) {
            row->second = banked;
        }
    }
    total = grown;
    return true;
}

LifetimeCoinStats::LifetimeCoinStats(std::filesystem::path path, std::string ownerId)
    : _path(std::move(path)), _ownerId(std::move(ownerId)) {
    DiskState disk = ReadDisk();
    _rows = std::move(disk.rows);
    _available = disk.available;
    _future = disk.future;
    _dirty = disk.dirty;
    _recoveredFromBackup = disk.recovered;
}

LifetimeCoinStats::~LifetimeCoinStats() = default;

std::filesystem::path LifetimeCoinStats::BesideSave(const std::filesystem::path& savePath) {
    return savePath.parent_path() / "lifetime-coins.json";
}

std::filesystem::path LifetimeCoinStats::DefaultPath() {
    return BankingProfiles::PathForOwner(BankingProfiles::Root(), BankingProfiles::CurrentOwnerId());
}

std::string LifetimeCoinStats::RunId(const GameSaveData& data, const LevelDefinition& level) {
    return data.statisticsRunId.empty() ? "legacy:" + level.id : data.statisticsRunId;
}

LifetimeCoinStats::Parsed LifetimeCoinStats::TryParse(std::string_view json, const std::string& owner, bool legacy) {
    Parsed parsed;
    const std::optional<engine::Json> document = engine::JsonFields::ParseObject(json);
    if (!document) {
        return parsed;
    }
    Data data;
    engine::JsonFields::Read(*document, data);
    parsed.future = data.version > CurrentVersion;
    const auto runs = document->find("runs");
    if (runs == document->end() || !runs->is_array()) {
        return parsed;
    }
    if (data.version != CurrentVersion && !(data.version == 1 && legacy)) {
        return parsed;
    }
    if (data.version == CurrentVersion && data.ownerId != owner) {
        return parsed;
    }
    Rows rows;
    for (const engine::Json& item : *runs) {
        RunTotal row;
        if (!item.is_object()) {
            return parsed;
        }
        engine::JsonFields::Read(item, row);
        const bool fits =
            !row.id.empty() && row.id.size() <= MaximumRunIdLength && row.banked >= 0 && row.banked <= MaximumRunTotal;
        if (!fits || !rows.byId.emplace(row.id, row.banked).second || !AddChecked(rows.total, row.banked, rows.total)) {
            return parsed;
        }
    }
    if (data.version == CurrentVersion && data.checksum != ChecksumFor(owner, rows)) {
        return parsed;
    }
    parsed.rows = std::move(rows);
    return parsed;
}

std::string LifetimeCoinStats::TextFor(const std::string& owner, const Rows& rows, const std::string& checksum) {
    Data data;
    data.version = CurrentVersion;
    data.ownerId = owner;
    data.runs.reserve(rows.byId.size());
    for (const auto& [id, banked] : rows.byId) {
        data.runs.push_back(RunTotal{id, banked});
    }
    data.checksum = checksum;
    return engine::JsonUtility::ToJson(data);
}

std::string LifetimeCoinStats::ChecksumFor(const std::string& owner, const Rows& rows) {
    return BankingReceipt::Hash(TextFor(owner, rows, std::string()));
}

LifetimeCoinStats::FileRead LifetimeCoinStats::ReadFile(const std::filesystem::path& path) const {
    FileRead read;
    if (!Exists(path)) {
        return read;
    }
    std::optional<std::string> text = SaveFileText::Read(path);
    if (!text) {
        read.state = FileState::Inaccessible;
        return read;
    }
    Parsed parsed = TryParse(*text, _ownerId, _ownerId.empty());
    read.text = std::move(*text);
    if (parsed.rows) {
        read.state = FileState::Parsed;
        read.rows = std::move(*parsed.rows);
    } else {
        read.state = parsed.future ? FileState::Future : FileState::Unparsed;
    }
    return read;
}

LifetimeCoinStats::DiskState LifetimeCoinStats::ReadDisk() const {
    DiskState disk;
    const std::filesystem::path backup = Side(".bak");
    if (!Exists(_path) && !Exists(backup)) {
        return disk;
    }
    std::int64_t growth = 0;
    const FileRead file = ReadFile(_path);
    if (file.state == FileState::Parsed) {
        disk.rows = file.rows;
        const FileRead old = ReadFile(backup);
        if (old.state == FileState::Parsed && disk.rows.Apply(old.rows, growth)) {
            disk.recovered = growth > 0;
        } else if (old.state == FileState::Future) {
            disk.available = false;
            disk.future = true;
        }
        return disk;
    }
    if (file.state == FileState::Future) {
        disk.available = false;
        disk.future = true;
        return disk;
    }
    const FileRead old = ReadFile(backup);
    if (old.state == FileState::Parsed) {
        disk.rows = old.rows;
        disk.dirty = true;
        disk.recovered = true;
    } else {
        disk.available = false;
        disk.future = old.state == FileState::Future;
    }
    return disk;
}

bool LifetimeCoinStats::Merge(const Rows& incoming) {
    std::int64_t growth = 0;
    if (!_rows.Apply(incoming, growth)) {
        return false;
    }
    _dirty = _dirty || growth > 0;
    return true;
}

void LifetimeCoinStats::Record(const std::string& id, std::int64_t banked) {
    ReloadIfUnavailable();
    if (id.empty() || id.size() > MaximumRunIdLength || banked < 0 || banked > MaximumRunTotal) {
        return;
    }
    Rows row;
    row.byId.emplace(id, banked);
    row.total = banked;
    Merge(row);
}

bool LifetimeCoinStats::RecordVault(const std::string& id, std::int32_t completedVaults, std::int64_t banked) {
    if (banked < 0 || banked > CoinsPerVault || completedVaults < 0) {
        _historyIssue = std::string(RecoveryIssue);
        return false;
    }
    Record(id, std::int64_t{completedVaults} * CoinsPerVault + banked);
    return _available;
}

std::string LifetimeCoinStats::Snapshot() const {
    return TextFor(_ownerId, _rows, ChecksumFor(_ownerId, _rows));
}

bool LifetimeCoinStats::MergeSnapshot(std::string_view json) {
    const Parsed parsed = TryParse(json, _ownerId, false);
    if (!parsed.rows) {
        return false;
    }
    if (!_available) {
        if (_future) {
            return false;
        }
        // The history on disk could not be read; what arrives now becomes the ledger, and the write that follows
        // keeps every old file aside.
        _rows = Rows{};
        _recovering = true;
        _available = true;
    }
    return Merge(*parsed.rows);
}

bool LifetimeCoinStats::ImportLegacySnapshot(std::string_view json) {
    if (!_available) {
        return false;
    }
    const Parsed parsed = TryParse(json, std::string(), true);
    return parsed.rows && Merge(*parsed.rows);
}

bool LifetimeCoinStats::ValidSnapshot(std::string_view json, const std::string& owner, bool& future) {
    const Parsed parsed = TryParse(json, owner, false);
    future = parsed.future;
    return parsed.rows.has_value();
}

bool LifetimeCoinStats::SnapshotScore(std::string_view json, const std::string& owner, std::int32_t& score) {
    const Parsed parsed = TryParse(json, owner, false);
    if (!parsed.rows) {
        score = -1;
        return false;
    }
    score = static_cast<std::int32_t>(
        std::min<std::int64_t>(parsed.rows->total / 1000, std::numeric_limits<std::int32_t>::max()));
    return parsed.rows->total > 0;
}

void LifetimeCoinStats::RequireHistoryRecovery(bool future) {
    _available = false;
    _future = _future || future;
}

std::filesystem::path LifetimeCoinStats::Side(std::string_view suffix) const {
    return SaveFileText::WithSuffix(_path, suffix);
}

} // namespace velmora
