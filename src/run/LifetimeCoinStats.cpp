#include "run/LifetimeCoinStats.h"

#include "run/BankingProfiles.h"
#include "run/BankingReceipt.h"
#include "run/GameSaveData.h"
#include "run/SaveFileText.h"

#include "engine/io/File.h"

#include <algorithm>
#include <deque>
#include <limits>

namespace velmora {

namespace {

bool AddChecked(std::int64_t a, std::int64_t b, std::int64_t& sum) {
    return !__builtin_add_overflow(a, b, &sum);
}

// What is wrong with a refused row, for the warning (rows that read well never come here).
std::string RowProblem(const engine::Json& row) {
    const auto id = row.find("id");
    const auto banked = row.find("banked");
    if (id == row.end() || banked == row.end()) {
        return "a run has no id or no coins";
    }
    if (!id->is_string() || !banked->is_number_integer()) {
        return "a run's id or coins are of the wrong type";
    }
    return "a run's id or coins are out of range";
}

} // namespace

bool LifetimeCoinStats::Rows::Apply(const Rows& incoming, std::int64_t& growth) {
    // Both sets of rows are sorted by id: many incoming rows find their places here in one walk through both, so a
    // merge costs the two sizes; a few find theirs by a search each.
    const bool walk = incoming.byId.size() * 8 >= byId.size();
    const auto seek = [this, walk](auto from, const std::string& id) {
        if (!walk) {
            return byId.lower_bound(id);
        }
        while (from != byId.end() && from->first < id) {
            ++from;
        }
        return from;
    };
    growth = 0;
    auto held = byId.begin();
    for (const auto& [id, banked] : incoming.byId) {
        held = seek(held, id);
        const std::int64_t current = held != byId.end() && held->first == id ? held->second : 0;
        if (banked > current && !AddChecked(growth, banked - current, growth)) {
            return false;
        }
    }
    std::int64_t grown = 0;
    if (!AddChecked(total, growth, grown)) {
        growth = 0;
        return false;
    }
    auto row = byId.begin();
    for (const auto& [id, banked] : incoming.byId) {
        row = seek(row, id);
        if (row != byId.end() && row->first == id) {
            row->second = std::max(row->second, banked);
        } else {
            row = byId.emplace_hint(row, id, banked);
        }
    }
    total = grown;
    return true;
}

LifetimeCoinStats::LifetimeCoinStats(std::filesystem::path path, std::string ownerId)
    : _path(std::move(path)), _ownerId(std::move(ownerId)) {
    // Every write finishes within one flush on the main thread, so a temporary file seen now was left by a crash.
    engine::File::Delete(Side(".tmp"));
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

// The menu and the run open the same ledger files several times over, and a long history costs far more to read
// than to hash: the last few texts that read well are remembered by their SHA-256 and the reading asked for.
LifetimeCoinStats::Parsed LifetimeCoinStats::TryParse(std::string_view json, const std::string& owner, bool legacy) {
    struct Remembered {
        std::string key;
        Parsed parsed;
    };
    constexpr std::size_t RememberedTexts = 4;
    static std::deque<Remembered> remembered;
    std::string key = BankingReceipt::Hash(json) + (legacy ? "+" : "-") + owner;
    for (const Remembered& text : remembered) {
        if (text.key == key) {
            return text.parsed;
        }
    }
    Parsed parsed = ParseText(json, owner, legacy);
    if (parsed.rows) {
        remembered.push_front(Remembered{std::move(key), parsed});
        if (remembered.size() > RememberedTexts) {
            remembered.pop_back();
        }
    }
    return parsed;
}

LifetimeCoinStats::Parsed LifetimeCoinStats::ParseText(std::string_view json, const std::string& owner, bool legacy) {
    Parsed parsed;
    const auto refuse = [&parsed](std::string problem) {
        parsed.problem = std::move(problem);
        return parsed;
    };
    const std::optional<engine::Json> document = engine::JsonFields::ParseObject(json);
    if (!document) {
        return refuse("it is not complete JSON");
    }
    // The rows are read once, below; the record's own reading would copy every one of them first.
    Data data;
    engine::JsonFields::ReadMember(*document, "version", data.version);
    engine::JsonFields::ReadMember(*document, "ownerId", data.ownerId);
    engine::JsonFields::ReadMember(*document, "checksum", data.checksum);
    parsed.future = data.version > CurrentVersion;
    if (parsed.future) {
        return refuse("it was written by a newer game version (version " + std::to_string(data.version) + ")");
    }
    const auto runs = document->find("runs");
    if (runs == document->end() || !runs->is_array()) {
        return refuse("it has no list of runs");
    }
    if (data.version != CurrentVersion && !(data.version == 1 && legacy)) {
        const auto version = document->find("version");
        return refuse("its version " + (version == document->end() ? std::string("is missing") : version->dump()) +
                      " is not one this game reads");
    }
    if (data.version == CurrentVersion && data.ownerId != owner) {
        return refuse("it belongs to another account");
    }
    Rows rows;
    for (const engine::Json& item : *runs) {
        RunTotal row;
        if (!item.is_object()) {
            return refuse("a run is not a record");
        }
        engine::JsonFields::Read(item, row);
        const bool fits =
            !row.id.empty() && row.id.size() <= MaximumRunIdLength && row.banked >= 0 && row.banked <= MaximumRunTotal;
        if (!fits) {
            return refuse(RowProblem(item));
        }
        // Rows come sorted, so each goes in at the end at once; a repeated id adds nothing.
        const std::size_t held = rows.byId.size();
        rows.byId.emplace_hint(rows.byId.end(), std::move(row.id), row.banked);
        if (rows.byId.size() == held || !AddChecked(rows.total, row.banked, rows.total)) {
            return refuse("a run is listed twice or the total is too large");
        }
    }
    if (data.version == CurrentVersion && data.checksum != ChecksumFor(owner, rows)) {
        return refuse("its checksum does not match its contents");
    }
    parsed.rows = std::move(rows);
    return parsed;
}

std::string LifetimeCoinStats::TextFor(const std::string& owner, const Rows& rows, const std::string& checksum) {
    // The text of `Data` with these rows, written row by row: a document holding every row first would cost
    // several allocations per row, and the checksum takes this text on every read.
    const auto text = [](const std::string& value) {
        // Plain printable ASCII is written as it stands; anything else takes the library's escaping.
        const bool plain =
            std::ranges::all_of(value, [](char c) { return c >= ' ' && c <= '~' && c != '"' && c != '\\'; });
        return plain ? '"' + value + '"' : engine::JsonFields::Dump(engine::Json(value));
    };
    std::string written =
        "{\"version\":" + std::to_string(CurrentVersion) + ",\"ownerId\":" + text(owner) + ",\"runs\":[";
    for (const auto& [id, banked] : rows.byId) {
        written += written.back() == '[' ? "{\"id\":" : ",{\"id\":";
        written += text(id);
        written += ",\"banked\":";
        written += std::to_string(banked);
        written += '}';
    }
    return written + "],\"checksum\":" + text(checksum) + "}";
}

std::string LifetimeCoinStats::ChecksumFor(const std::string& owner, const Rows& rows) {
    return BankingReceipt::Hash(TextFor(owner, rows, std::string()));
}

LifetimeCoinStats::FileRead LifetimeCoinStats::ReadFile(const std::filesystem::path& path) const {
    FileRead read;
    // Only a regular file holds a ledger; a folder in its place is a path that cannot be written, not history.
    if (!engine::File::Exists(path)) {
        return read;
    }
    std::optional<std::string> text = SaveFileText::Read(path);
    if (!text) {
        read.state = FileState::Inaccessible;
        return read;
    }
    Parsed parsed = TryParse(*text, _ownerId, _ownerId.empty());
    if (parsed.rows) {
        read.state = FileState::Parsed;
        read.rows = std::move(*parsed.rows);
    } else {
        read.state = parsed.future ? FileState::Future : FileState::Unparsed;
        read.problem = std::move(parsed.problem);
    }
    return read;
}

// A damaged file, or one from a newer game, must neither block the ledger nor be written over: it is moved aside
// and then reads as missing. It stays in place (and blocks) only when it cannot be moved.
LifetimeCoinStats::FileRead LifetimeCoinStats::ReadUsable(const std::filesystem::path& path) const {
    FileRead read = ReadFile(path);
    const bool unusable = read.state == FileState::Unparsed || read.state == FileState::Future;
    if (unusable && SaveFileText::KeepAside(path, "Lifetime banked coins", read.problem).has_value()) {
        return FileRead{};
    }
    return read;
}

LifetimeCoinStats::DiskState LifetimeCoinStats::ReadDisk() const {
    DiskState disk;
    const std::filesystem::path backup = Side(".bak");
    if (!engine::File::Exists(_path) && !engine::File::Exists(backup)) {
        return disk;
    }
    std::int64_t growth = 0;
    const FileRead file = ReadUsable(_path);
    if (file.state == FileState::Future) {
        disk.available = false;
        disk.future = true;
        return disk;
    }
    const FileRead old = ReadUsable(backup);
    if (file.state == FileState::Parsed) {
        disk.rows = file.rows;
        if (old.state == FileState::Parsed && disk.rows.Apply(old.rows, growth)) {
            disk.recovered = growth > 0;
        } else if (old.state == FileState::Future) {
            disk.available = false;
            disk.future = true;
        }
        return disk;
    }
    if (old.state == FileState::Parsed) {
        disk.rows = old.rows;
        disk.dirty = true;
        disk.recovered = true;
        return disk;
    }
    // Nothing readable is left: a fresh start when the damaged files went aside, unavailable while one is still there.
    disk.available = file.state == FileState::Missing && old.state == FileState::Missing;
    disk.future = old.state == FileState::Future;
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
    // The checksum is the file's last field, so the text it is taken over becomes the file once the checksum's
    // digits (which need no escaping) are put between its empty quotes.
    std::string text = TextFor(_ownerId, _rows, std::string());
    text.insert(text.size() - 2, BankingReceipt::Hash(text));
    return text;
}

bool LifetimeCoinStats::MergeSnapshot(std::string_view json) {
    const Parsed parsed = TryParse(json, _ownerId, false);
    return parsed.rows && MergeRows(*parsed.rows);
}

bool LifetimeCoinStats::MergeRows(const Rows& rows) {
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
    return Merge(rows);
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

std::optional<std::string> LifetimeCoinStats::SnapshotProblem(std::string_view json, const std::string& owner) {
    Parsed parsed = TryParse(json, owner, false);
    return parsed.rows ? std::nullopt : std::optional<std::string>(std::move(parsed.problem));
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
