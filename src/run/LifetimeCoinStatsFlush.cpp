#include "run/LifetimeCoinStats.h"

#include "run/SaveFileText.h"

#include "engine/core/Log.h"
#include "engine/io/File.h"
#include "engine/io/Guid.h"

#include <system_error>

namespace velmora {

bool LifetimeCoinStats::UseRecoveryCopy(const std::filesystem::path& path) {
    auto copy = std::make_unique<LifetimeCoinStats>(path, _ownerId);
    const bool merged = copy->Available() && (engine::File::Exists(path) || engine::File::Exists(copy->Side(".bak"))) &&
                        MergeRows(copy->_rows);
    _recovery = std::move(copy);
    return merged;
}

bool LifetimeCoinStats::ReloadIfUnavailable() {
    if (_available) {
        return true;
    }
    if (_future || (!engine::File::Exists(_path) && !engine::File::Exists(Side(".bak")))) {
        return false;
    }
    const DiskState disk = ReadDisk();
    _future = _future || disk.future;
    if (!disk.available) {
        return false;
    }
    const bool wasDirty = _dirty;
    if (!Merge(disk.rows)) {
        return false;
    }
    _available = true;
    _recoveredFromBackup = _recoveredFromBackup || disk.recovered;
    _dirty = wasDirty || disk.dirty;
    return true;
}

// Brings the recovery copy and this ledger up to date with each other: empty when the copy is from a newer game
// (the flush must stop), else whether all three steps worked. True without a copy.
std::optional<bool> LifetimeCoinStats::SyncRecoveryCopy() {
    if (!_recovery) {
        return true;
    }
    if (_recovery->_future) {
        return std::nullopt;
    }
    const bool merged = _recovery->MergeRows(_rows);
    const bool flushed = _recovery->Flush();
    if (_recovery->_future) {
        return std::nullopt;
    }
    const bool back = MergeRows(_recovery->_rows);
    return merged && flushed && back;
}

// Merges what other holders of the same files wrote since this ledger read them. False stops the flush with
// `result`. A file damaged since then goes aside as at opening, and the rows held here take its place.
bool LifetimeCoinStats::MergeDisk(bool fallback, bool& result) {
    const FileRead file = ReadUsable(_path);
    if (file.state == FileState::Future) {
        _future = true;
        _available = false;
        result = false;
        return false;
    }
    if (file.state != FileState::Parsed && file.state != FileState::Missing) {
        result = fallback;
        return false;
    }
    const FileRead old = ReadUsable(Side(".bak"));
    if (old.state == FileState::Future || (file.state == FileState::Parsed && !Merge(file.rows)) ||
        (old.state == FileState::Parsed && !Merge(old.rows))) {
        result = false;
        return false;
    }
    return true;
}

bool LifetimeCoinStats::Write(bool fallback) {
    // A path that keeps failing (a folder in the way, a full disk) is named once, not on every timed flush.
    const auto fail = [&](const std::string& why) {
        if (!_writeFailureLogged) {
            engine::Log::Warning("Lifetime banked coins could not be saved to " + _path.string() + ": " + why);
            _writeFailureLogged = true;
        }
        return fallback;
    };
    std::error_code error;
    if (std::filesystem::is_directory(_path, error)) {
        return fail("a folder is in the way");
    }
    std::filesystem::create_directories(_path.parent_path(), error);
    if (error) {
        return fail(error.message());
    }
    if (_recovering) {
        const std::string aside = ".unreadable-" + engine::Guid::NewGuid();
        for (const std::filesystem::path& old : {_path, Side(".bak")}) {
            if (engine::File::Exists(old) && !engine::File::Copy(old, SaveFileText::WithSuffix(old, aside))) {
                return fail("an unreadable ledger could not be kept aside");
            }
        }
    }
    const bool keepBackup = !_recoveredFromBackup && !_recovering;
    if (!engine::File::ReplaceWithText(Side(".tmp"), _path, keepBackup ? Side(".bak") : std::filesystem::path(),
                                       Snapshot())) {
        return fail("the new ledger could not be written in its place");
    }
    if (_recovering && !engine::File::Copy(_path, Side(".bak"))) {
        return fail("the backup of the recovered ledger could not be written");
    }
    _recovering = false;
    _dirty = false;
    _recoveredFromBackup = false;
    _writeFailureLogged = false;
    return true;
}

bool LifetimeCoinStats::Flush() {
    if (!ReloadIfUnavailable()) {
        return false;
    }
    std::optional<bool> copy = SyncRecoveryCopy();
    if (!copy) {
        return false;
    }
    // When this ledger cannot be written, the flush still counts as done if the recovery copy holds every row; a
    // ledger without a copy has nothing to fall back on.
    const bool fallback = _recovery && *copy;
    if (_dirty && !_recovering && engine::File::Exists(_path)) {
        bool result = false;
        if (!MergeDisk(fallback, result)) {
            return result;
        }
    }
    if (!_dirty && !_recovering) {
        return true;
    }
    copy = SyncRecoveryCopy();
    if (!copy) {
        return false;
    }
    return Write(_recovery && *copy);
}

} // namespace velmora
