/*
 * Simulates a Steam client from in-memory maps that tests fill directly. Find, download and upload
 * requests return a call handle and normally queue a closure, which computes its result when a
 * later pump reaches it and passes it to the handler registered for that handle. So the order is
 * request, Await with the returned handle, then RunCallbacks. Notices share the queue but go to
 * events instead of handlers. Achievements, avatars and files are answered at once from their
 * maps.
 */
#include "online/support/FakeSteamClient.h"

#include "run/BankingProfiles.h"

#include <algorithm>
#include <cstring>

namespace velmora::test {

// Replaces the user's row even when the new score is worse; UploadScore does the keep-best check.
// Erasing first keeps one row per user. The row goes before the first one it strictly beats, so
// ties rank behind earlier scores: on an ascending board holding 100, 200 and 300, another user's
// 200 lands at rank 3.
void FakeSteamClient::Board::Put(std::uint64_t who, std::int32_t score, std::vector<std::int32_t> details) {
    std::erase_if(rows, [who](const Row& row) { return row.user == who; });
    const auto after = [&](const Row& row) { return Better(*this, score, row.score); };
    rows.insert(std::find_if(rows.begin(), rows.end(), after), Row{who, score, std::move(details)});
}

// The pointer leads into `rows`, so it is good only until the next Put.
const FakeSteamClient::Row* FakeSteamClient::Board::Find(std::uint64_t who) const {
    const auto found = std::find_if(rows.begin(), rows.end(), [who](const Row& row) { return row.user == who; });
    return found == rows.end() ? nullptr : &*found;
}

std::int32_t FakeSteamClient::Board::RankOf(std::uint64_t who) const {
    const Row* row = Find(who);
    // Rows are contiguous and kept in rank order, so the pointer's distance from the first row
    // gives the rank: offset 2 is rank 3.
    return row == nullptr ? 0 : static_cast<std::int32_t>(row - rows.data()) + 1;
}

FakeSteamClient::FakeSteamClient() : gameId(BankingProfiles::StoreApplicationId) {}

// Strict in both directions, so an equal score is never better. Put relies on this for ties and
// UploadScore for leaving an equal score unchanged. Every sort other than Descending ranks low
// scores first.
bool FakeSteamClient::Better(const Board& board, std::int32_t score, std::int32_t than) {
    return board.sort == BoardSortMethod::Descending ? score > than : score < than;
}

SteamStartResult FakeSteamClient::Start() {
    ++_starts;
    return startResult;
}

// Due items leave the queue before the first one is delivered. Handlers can then make new requests
// without disturbing the loop over the queue, and those requests wait for a later pump.
void FakeSteamClient::RunCallbacks() {
    std::deque<Queued> due;
    for (auto it = _queue.begin(); it != _queue.end();) {
        // The count is compared before it is lowered, so 0 is delivered at the next pump and 2 at
        // the third. An item with a shorter wait can overtake an older one.
        if (it->pumps-- <= 0) {
            due.push_back(std::move(*it));
            it = _queue.erase(it);
        } else {
            ++it;
        }
    }
    for (Queued& item : due) {
        item.deliver();
    }
}

template <class Result, class Handlers>
static void DeliverTo(Handlers& handlers, SteamCall call, const Result& result, bool failed) {
    const auto found = handlers.find(call);
    // A cancelled call, or one without a registered handler, loses its result here.
    if (found == handlers.end()) {
        return;
    }
    // Each handler runs once. It is moved out and erased before the call, so it may itself
    // register or cancel calls without destroying the function that is running.
    auto handler = std::move(found->second);
    handlers.erase(found);
    handler(result, failed);
}

// The result type picks the handler map at compile time; anything but the two named types goes to
// the upload handlers.
template <class Result> void FakeSteamClient::Deliver(SteamCall call, const Result& result, bool failed) {
    if constexpr (std::is_same_v<Result, BoardFound>) {
        DeliverTo(_findHandlers, call, result, failed);
    } else if constexpr (std::is_same_v<Result, EntriesDownloaded>) {
        DeliverTo(_downloadHandlers, call, result, failed);
    } else {
        DeliverTo(_uploadHandlers, call, result, failed);
    }
}

// Registration must come before the pump that delivers the call. A second handler for the same
// call replaces the first.
void FakeSteamClient::Await(SteamCall call, Handler<BoardFound> handler) {
    _findHandlers[call] = std::move(handler);
}

void FakeSteamClient::Await(SteamCall call, Handler<EntriesDownloaded> handler) {
    _downloadHandlers[call] = std::move(handler);
}

void FakeSteamClient::Await(SteamCall call, Handler<ScoreUploaded> handler) {
    _uploadHandlers[call] = std::move(handler);
}

// A handle does not tell its kind, so all three maps are tried. The queued closure stays and still
// runs: a cancelled upload can still change its board, and just the handler is skipped.
void FakeSteamClient::Cancel(SteamCall call) {
    _findHandlers.erase(call);
    _downloadHandlers.erase(call);
    _uploadHandlers.erase(call);
}

// Refusal is checked first, then drop, then failure, and a request uses up at most one of them.
// After RefuseNext and FailNext for the same kind, the first request returns 0 and the second
// arrives as failed.
SteamCall FakeSteamClient::Request(FakeCall kind, std::function<void(SteamCall, bool)> produce) {
    ++_requests[kind];
    if (_refuse[kind] > 0) {
        --_refuse[kind];
        return 0;
    }
    // Handles start at 1, which keeps 0 free to mean refused. Every kind draws on this counter, so
    // no two calls share a handle.
    const SteamCall call = _nextCall++;
    if (_drop[kind] > 0) {
        --_drop[kind];
        // The caller holds a real handle, but nothing is queued, so a dropped upload never reaches
        // its board either.
        return call;
    }
    bool failed = false;
    if (_fail[kind] > 0) {
        --_fail[kind];
        failed = true;
    }
    // The hold and the failure are fixed now, while `produce` runs at delivery. A later
    // HoldResults leaves this item alone, but changes to the boards before the pump do show in its
    // result.
    _queue.push_back(Queued{call, _hold, [produce = std::move(produce), call, failed] { produce(call, failed); }});
    return call;
}

void FakeSteamClient::Notice(std::function<void()> notice) {
    // Notices carry no call and no extra pumps, so HoldResults does not delay them.
    _queue.push_back(Queued{0, 0, std::move(notice)});
}

int FakeSteamClient::Requests(FakeCall kind) const {
    const auto found = _requests.find(kind);
    return found == _requests.end() ? 0 : found->second;
}

// ----- Users and avatars -----------------------------------------------------------------------------------------

std::string FakeSteamClient::FriendPersonaName(std::uint64_t who) const {
    const auto found = names.find(who);
    return found == names.end() ? "[unknown]" : found->second;
}

// Only counts the request; a test sends the answering notice itself through NotifyPersona or
// NotifyAvatarLoaded.
void FakeSteamClient::RequestUserInformation(std::uint64_t, bool) {
    ++_informationRequests;
}

std::int32_t FakeSteamClient::SetAvatar(std::uint64_t who, bool medium, std::uint32_t width, std::uint32_t height,
                                        std::uint32_t rgba) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        // The colour is packed with red in the highest byte and alpha in the lowest, so 0xff0000ff
        // becomes the bytes ff, 00, 00, ff: opaque red.
        pixels[i] = static_cast<std::uint8_t>(rgba >> 24);
        pixels[i + 1] = static_cast<std::uint8_t>(rgba >> 16);
        pixels[i + 2] = static_cast<std::uint8_t>(rgba >> 8);
        pixels[i + 3] = static_cast<std::uint8_t>(rgba);
    }
    return SetAvatarPixels(who, medium, width, height, std::move(pixels));
}

std::int32_t FakeSteamClient::SetAvatarPixels(std::uint64_t who, bool medium, std::uint32_t width, std::uint32_t height,
                                              std::vector<std::uint8_t> rgba) {
    // Each call makes a new handle and keeps older images readable. Handles start at 1 because the
    // avatar getters return 0 for a user without an image. No avatar-loaded notice is sent.
    const std::int32_t handle = _nextImage++;
    _images[handle] = Image{width, height, std::move(rgba)};
    ShareAvatar(who, medium, handle);
    return handle;
}

void FakeSteamClient::ShareAvatar(std::uint64_t who, bool medium, std::int32_t image) {
    (medium ? _medium : _small)[who] = image;
}

std::int32_t FakeSteamClient::SmallAvatar(std::uint64_t who) {
    const auto found = _small.find(who);
    return found == _small.end() ? 0 : found->second;
}

std::int32_t FakeSteamClient::MediumAvatar(std::uint64_t who) {
    const auto found = _medium.find(who);
    return found == _medium.end() ? 0 : found->second;
}

bool FakeSteamClient::ImageSize(std::int32_t image, std::uint32_t& width, std::uint32_t& height) const {
    const auto found = _images.find(image);
    if (found == _images.end()) {
        return false;
    }
    width = found->second.width;
    height = found->second.height;
    return true;
}

bool FakeSteamClient::ImageRgba(std::int32_t image, std::span<std::uint8_t> rgba) const {
    const auto found = _images.find(image);
    // The buffer must match the image exactly, width x height x 4 bytes, or nothing is copied and
    // the read is not counted.
    if (found == _images.end() || rgba.size() != found->second.rgba.size()) {
        return false;
    }
    ++_imageReads;
    std::copy(found->second.rgba.begin(), found->second.rgba.end(), rgba.begin());
    return true;
}

void FakeSteamClient::ShowOverlay(bool active) {
    Notice([this, active] { _overlay.Raise(active); });
}

void FakeSteamClient::NotifyPersona(std::uint64_t who) {
    Notice([this, who] { _personaChanged.Raise(who); });
}

void FakeSteamClient::NotifyAvatarLoaded(std::uint64_t who) {
    Notice([this, who] { _avatarLoaded.Raise(who); });
}

// ----- Achievements ----------------------------------------------------------------------------------------------

bool FakeSteamClient::GetAchievement(std::string_view name, bool& achieved) {
    achieved = false;
    if (brokenAchievements.contains(std::string(name))) {
        return false;
    }
    const auto found = achievements.find(std::string(name));
    // An unknown name is a successful query for a locked achievement; only names in
    // `brokenAchievements` fail.
    achieved = found != achievements.end() && found->second;
    return true;
}

bool FakeSteamClient::SetAchievement(std::string_view name) {
    if (brokenAchievements.contains(std::string(name))) {
        return false;
    }
    achievements[std::string(name)] = true;
    return true;
}

bool FakeSteamClient::StoreStats() {
    ++_storeRequests;
    if (refuseStore) {
        return false;
    }
    if (!dropStoredNotices) {
        // The notice is filled in now, so changing `storeResult` or `gameId` before the pump does
        // not affect it. A true return means only that the request was accepted; the outcome is in
        // the notice.
        const StatsStored notice{gameId, storeResult};
        Notice([this, notice] { _statsStored.Raise(notice); });
    }
    return true;
}

// ----- Leaderboards ----------------------------------------------------------------------------------------------

FakeSteamClient::Board& FakeSteamClient::AddBoard(const std::string& name, BoardSortMethod sort,
                                                  BoardDisplayType display) {
    // An existing board keeps its handle and rows and takes just the new settings. Map nodes do
    // not move, so returned references survive later additions.
    auto [it, added] = _boards.try_emplace(name);
    if (added) {
        it->second.name = name;
        it->second.handle = _nextBoard++;
    }
    it->second.sort = sort;
    it->second.display = display;
    return it->second;
}

FakeSteamClient::Board* FakeSteamClient::FindBoard(std::string_view name) {
    const auto found = _boards.find(name);
    return found == _boards.end() ? nullptr : &found->second;
}

FakeSteamClient::Board* FakeSteamClient::BoardOf(SteamBoard handle) {
    for (auto& [name, board] : _boards) {
        if (board.handle == handle) {
            return &board;
        }
    }
    return nullptr;
}

const FakeSteamClient::Board* FakeSteamClient::BoardOf(SteamBoard handle) const {
    return const_cast<FakeSteamClient*>(this)->BoardOf(handle);
}

SteamCall FakeSteamClient::FindLeaderboard(std::string_view name) {
    _searched.emplace_back(name);
    // Bypasses Request, so refusals, drops and failures set for finds remain for later searches.
    // The search is still counted and gets a handle, but no result is queued.
    if (silentBoards.contains(std::string(name))) {
        ++_requests[FakeCall::Find];
        return _nextCall++;
    }
    // The name is copied because the caller's view may be gone by the pump. A board added in the
    // meantime is found; an unknown one gives a not-found result, not a failed call.
    return Request(FakeCall::Find, [this, name = std::string(name)](SteamCall call, bool failed) {
        const Board* board = FindBoard(name);
        Deliver(call, BoardFound{board != nullptr, board == nullptr ? 0 : board->handle}, failed);
    });
}

BoardSortMethod FakeSteamClient::SortMethod(SteamBoard board) const {
    const Board* found = BoardOf(board);
    return found == nullptr ? BoardSortMethod::None : found->sort;
}

BoardDisplayType FakeSteamClient::DisplayType(SteamBoard board) const {
    const Board* found = BoardOf(board);
    return found == nullptr ? BoardDisplayType::None : found->display;
}

std::int32_t FakeSteamClient::EntryCount(SteamBoard board) const {
    const Board* found = BoardOf(board);
    if (found == nullptr) {
        return 0;
    }
    return found->entryCount.value_or(static_cast<std::int32_t>(found->rows.size()));
}

// Stores the entries under their own handle, so later uploads do not change what DownloadedEntry
// returns for this download.
SteamEntries FakeSteamClient::Snapshot(std::vector<BoardEntry> entries) {
    const SteamEntries handle = _nextEntries++;
    _downloads[handle] = std::move(entries);
    return handle;
}

int FakeSteamClient::Downloads(std::string_view name) const {
    const auto board = _boards.find(name);
    if (board == _boards.end()) {
        return 0;
    }
    const auto found = _downloadsByBoard.find(board->second.handle);
    return found == _downloadsByBoard.end() ? 0 : found->second;
}

SteamCall FakeSteamClient::DownloadEntries(SteamBoard board, BoardRange range, std::int32_t first, std::int32_t last) {
    // Counted before Request decides, so refused and dropped downloads count too.
    ++_downloadsByBoard[board];
    return Request(FakeCall::Download, [this, board, range, first, last](SteamCall call, bool failed) {
        std::vector<BoardEntry> entries;
        if (const Board* found = BoardOf(board)) {
            std::int64_t low = first;
            std::int64_t high = last;
            if (range == BoardRange::AroundUser) {
                const std::int32_t own = found->RankOf(user);
                // The bounds are offsets from the user's own rank: at rank 5, -2 and 2 select
                // ranks 3 to 7. Without a row the range becomes 1 to 0, which matches nothing. The
                // 64-bit sums cannot overflow, and bounds beyond the board need no clamping.
                low = own == 0 ? 1 : own + static_cast<std::int64_t>(first);
                high = own == 0 ? 0 : own + static_cast<std::int64_t>(last);
            }
            for (std::size_t i = 0; i < found->rows.size(); ++i) {
                const auto rank = static_cast<std::int32_t>(i + 1);
                const Row& row = found->rows[i];
                // Friends ignores `first` and `last` and includes the user. Entries keep their
                // rank on the whole board, so friends at ranks 2 and 7 are not renumbered.
                const bool wanted = range == BoardRange::Friends ? (friends.contains(row.user) || row.user == user)
                                                                 : (rank >= low && rank <= high);
                if (wanted) {
                    entries.push_back(BoardEntry{row.user, rank, row.score});
                }
            }
        }
        if (downloadFilter) {
            downloadFilter(entries);
        }
        // Taken after the filter, so it matches the stored entries, and before the move below
        // empties the vector.
        const auto count = static_cast<std::int32_t>(entries.size());
        Deliver(call, EntriesDownloaded{board, Snapshot(std::move(entries)), count}, failed);
    });
}

SteamCall FakeSteamClient::DownloadEntriesForUsers(SteamBoard board, std::span<const std::uint64_t> users) {
    ++_downloadsByBoard[board];
    std::vector<std::uint64_t> wanted(users.begin(), users.end());
    return Request(FakeCall::Download, [this, board, wanted](SteamCall call, bool failed) {
        std::vector<BoardEntry> entries;
        if (const Board* found = BoardOf(board)) {
            // Entries follow the order of the requested users, not rank order. Users without a row
            // are skipped, so the list can be shorter than the request.
            for (std::uint64_t who : wanted) {
                if (const Row* row = found->Find(who)) {
                    entries.push_back(BoardEntry{who, found->RankOf(who), row->score});
                }
            }
        }
        if (downloadFilter) {
            downloadFilter(entries);
        }
        const auto count = static_cast<std::int32_t>(entries.size());
        Deliver(call, EntriesDownloaded{board, Snapshot(std::move(entries)), count}, failed);
    });
}

bool FakeSteamClient::DownloadedEntry(SteamEntries entries, std::int32_t index, BoardEntry& entry) {
    const auto found = _downloads.find(entries);
    // `failEntryFetches` lets a download succeed while reading its entries fails. On failure
    // `entry` is left untouched.
    if (failEntryFetches || found == _downloads.end() || index < 0 ||
        index >= static_cast<std::int32_t>(found->second.size())) {
        return false;
    }
    entry = found->second[static_cast<std::size_t>(index)];
    return true;
}

SteamCall FakeSteamClient::UploadScore(SteamBoard board, std::int32_t score, std::span<const std::int32_t> details) {
    std::vector<std::int32_t> kept(details.begin(), details.end());
    return Request(FakeCall::Upload, [this, board, score, kept](SteamCall call, bool failed) {
        // Starts as unsuccessful; a failed call or an unknown board delivers it like this and
        // stores nothing.
        ScoreUploaded result{false, board, score, false};
        if (Board* found = BoardOf(board); found != nullptr && !failed) {
            const Row* row = found->Find(user);
            result.success = true;
            // On an ascending board holding 900 for the user, uploading 950 or 900 succeeds
            // without a change, while 850 replaces the row.
            result.scoreChanged = row == nullptr || Better(*found, score, row->score);
            if (result.scoreChanged) {
                found->Put(user, score, kept);
            }
        }
        if (uploadFilter) {
            // Runs after the row is stored, so it alters the reported result and not the board.
            uploadFilter(result);
        }
        Deliver(call, result, failed);
    });
}

// ----- Remote storage --------------------------------------------------------------------------------------------

bool FakeSteamClient::Quota(std::uint64_t& total, std::uint64_t& available) const {
    if (quotaFails) {
        return false;
    }
    std::uint64_t used = 0;
    for (const auto& [name, bytes] : files) {
        used += bytes.size();
    }
    total = quotaBytes;
    // StoreText can fill the storage past the quota; stopping at 0 keeps the unsigned subtraction
    // from wrapping.
    available = used >= quotaBytes ? 0 : quotaBytes - used;
    return true;
}

std::string FakeSteamClient::FileNameAndSize(std::int32_t index, std::int32_t& size) const {
    size = 0;
    if (index < 0 || index >= FileCount()) {
        return {};
    }
    auto it = files.begin();
    // Indexes follow the map's name order, so adding a file can shift those of the files after it.
    std::advance(it, index);
    size = static_cast<std::int32_t>(it->second.size());
    return it->first;
}

std::int32_t FakeSteamClient::FileSize(std::string_view name) const {
    const auto found = files.find(name);
    return found == files.end() ? 0 : static_cast<std::int32_t>(found->second.size());
}

std::int32_t FakeSteamClient::FileRead(std::string_view name, std::span<std::uint8_t> buffer) const {
    const auto found = files.find(name);
    if (found == files.end()) {
        return 0;
    }
    // A short buffer receives the start of the file: 3 bytes of room for a 10-byte file returns 3.
    const std::size_t count = std::min(buffer.size(), found->second.size());
    std::copy_n(found->second.begin(), count, buffer.begin());
    return static_cast<std::int32_t>(count);
}

bool FakeSteamClient::FileWrite(std::string_view name, std::span<const std::uint8_t> bytes) {
    std::uint64_t total = 0;
    std::uint64_t available = 0;
    // The file's old bytes count as free because the write replaces them. With a quota of 100, 90
    // used and 30 of those in this file, up to 40 bytes fit. A refused write keeps the old
    // contents.
    if (!Quota(total, available) || available + static_cast<std::uint64_t>(FileSize(name)) < bytes.size()) {
        return false;
    }
    files[std::string(name)] = std::vector<std::uint8_t>(bytes.begin(), bytes.end());
    return true;
}

// Skips the quota check, so tests can set up files even when FileWrite would refuse them.
void FakeSteamClient::StoreText(const std::string& name, std::string_view text) {
    files[name] = std::vector<std::uint8_t>(text.begin(), text.end());
}

std::optional<std::string> FakeSteamClient::FileText(std::string_view name) const {
    const auto found = files.find(name);
    if (found == files.end()) {
        // Tells a missing file from an empty one, which FileSize reports alike as 0.
        return std::nullopt;
    }
    return std::string(found->second.begin(), found->second.end());
}

} // namespace velmora::test
