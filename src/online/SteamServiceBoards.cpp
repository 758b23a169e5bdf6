/*
 * Loads one leaderboard at a time through a chain of asynchronous Steam calls: find the board,
 * read global pages, then friends on timed boards, then the player's own row. Each reply only
 * fills pending lists and flags the next request; Publish replaces the shown rows at the end, so a
 * failed refresh leaves the old ones in place. Timed boards sort ascending, which puts invalid
 * times of zero or less first. Their number is found, by binary search if needed, and subtracted
 * from the ranks shown.
 */
#include "online/SteamService.h"

#include "online/records/SpeedrunRanking.h"

#include "presentation/GameNavigation.h"

#include "run/LevelCatalog.h"

#include <algorithm>
#include <limits>
#include <map>
#include <set>

namespace velmora {
namespace {

constexpr const char* RanksChanged = "Rankings changed while loading. Retry to refresh positions.";
constexpr std::int32_t LargestRank = std::numeric_limits<std::int32_t>::max();

// The order matters, because ListStep reaches the next stage by adding one. RankProbe is a detour
// from GlobalPages and is not part of that sequence.
enum Stage : std::int32_t { GlobalPages = 0, Friends = 1, OwnRow = 2, RankProbe = 3 };

} // namespace

// ----- Selection -------------------------------------------------------------------------------------------------

void SteamService::SelectLeaderboard(const LevelDefinition& level, bool refresh) {
    std::shared_ptr<const LevelDefinition> shared = LevelCatalog::Get(level.id);
    // The catalogue's object is shared only if it is the very one passed in. Otherwise a copy is
    // made, so the selection does not depend on the caller's object staying alive.
    if (shared == nullptr || shared.get() != &level) {
        shared = std::make_shared<const LevelDefinition>(level);
    }
    SelectLeaderboard(std::move(shared), 0, refresh);
}

void SteamService::SelectLeaderboard(std::shared_ptr<const LevelDefinition> level, std::int32_t season, bool refresh) {
    if (level == nullptr || season < 0 || season >= level->LeaderboardCount()) {
        return;
    }
    const std::shared_ptr<const LevelDefinition> shown = BoardLevel();
    // Choosing the board already selected keeps its rows and any read in progress, and ignores the
    // refresh argument.
    if (!_viewingCollectors && shown != nullptr && shown->id == level->id && _boardSeason == season) {
        return;
    }
    _viewingCollectors = false;
    _boardLevel = std::move(level);
    _boardSeason = season;
    // The selection must be complete before this call, which may start a search under the new
    // board's name.
    ResetLeaderboardRead(refresh);
}

void SteamService::SelectLeaderboardSeason(std::int32_t season, bool refresh) {
    SelectLeaderboard(BoardLevel(), season, refresh);
}

void SteamService::SelectCollectorsLeaderboard(bool refresh) {
    if (_viewingCollectors) {
        return;
    }
    _viewingCollectors = true;
    ResetLeaderboardRead(refresh);
}

void SteamService::SelectTimedLeaderboard(bool refresh) {
    SelectLeaderboard(BoardLevel(), _boardSeason, refresh);
}

std::shared_ptr<const LevelDefinition> SteamService::BoardLevel() const {
    // Until a board level has been chosen, the board follows the level selected in navigation.
    if (_boardLevel) {
        return _boardLevel;
    }
    return GameNavigation::SelectedLevel();
}

std::string SteamService::SelectedLeaderboardName() const {
    if (_viewingCollectors) {
        return std::string(CollectorsRanking::LeaderboardName);
    }
    const std::shared_ptr<const LevelDefinition> level = BoardLevel();
    return level == nullptr ? std::string() : level->LeaderboardNameAt(_boardSeason);
}

void SteamService::ResetLeaderboardRead(bool refresh) {
    // Pending calls are cancelled first, so a late reply for the old board cannot fill the new
    // one's lists.
    _find.Cancel();
    _download.Cancel();
    // Zero marks the board as not found yet, which makes RefreshLeaderboard search before
    // downloading.
    _board = 0;
    _downloadQueued = false;
    _finding = false;
    _refreshRequested = false;
    _globalStart = 1;
    _globalPages = 0;
    _hiddenGlobalEntries = 0;
    _invalidTimePrefix = -1;
    _isLoading = false;
    _hasResults = false;
    _invalidScoresHidden = false;
    _leaderboardReadFailed = false;
    _rankSearchHigh = 0;
    _rankSearched = false;
    _refreshCollectorsAfterUpload = false;
    _global.clear();
    _friends.clear();
    _ownEntry.reset();
    _pendingGlobal.clear();
    _pendingFriends.clear();
    _pendingOwnEntry.reset();
    // Lifts the pause between reads, which would otherwise refuse the refresh below.
    _nextRefresh = 0.0;
    _boardStatus =
        _viewingCollectors ? "Open the leaderboard to load banked totals." : "Open the leaderboard to load times.";
    if (refresh) {
        RefreshLeaderboard();
    }
}

// ----- Reading ---------------------------------------------------------------------------------------------------

void SteamService::FailRead(const std::string& text) {
    // The published rows are left alone, and clearing the queued flag ends the chain of requests.
    _isLoading = false;
    _leaderboardReadFailed = true;
    _refreshRequested = false;
    _downloadQueued = false;
    _boardStatus = text;
}

void SteamService::RefreshLeaderboard() {
    const double now = RealTime();
    if (_isLoading || _finding || now < _nextRefresh) {
        return;
    }
    // Attempts that fail count too, so repeated retries reach Steam at most once every two
    // seconds.
    _nextRefresh = now + 2.0;
    if (!_initialized) {
        Initialize();
    }
    if (!Online()) {
        FailRead("Steam is offline. Connect to Steam, then Retry.");
        return;
    }
    _isLoading = true;
    _leaderboardReadFailed = false;
    _invalidTimePrefix = -1;
    _downloadStage = GlobalPages;
    _globalStart = 1;
    _globalPages = 0;
    _hiddenGlobalEntries = 0;
    _rankSearchHigh = 0;
    _rankSearched = false;
    _pendingGlobal.clear();
    _pendingFriends.clear();
    _pendingOwnEntry.reset();
    _boardStatus = _hasResults ? "Refreshing…" : "Loading rankings…";
    if (_board == 0) {
        // Tells OnBoardFound to go on to the first download once the board is known.
        _refreshRequested = true;
        SearchBoard();
    } else {
        RequestDownload();
    }
}

void SteamService::SearchBoard() {
    _finding = true;
    // The deadline is renewed for each request, so a long chain of pages does not time out as a
    // whole.
    _readDeadline = RealTime() + RequestTimeoutSeconds;
    if (!_find.Set(_client->FindLeaderboard(SelectedLeaderboardName()),
                   [this](const BoardFound& result, bool failed) { OnBoardFound(result, failed); })) {
        _finding = false;
        FailRead("Could not request the Steam leaderboard. Retry.");
    }
}

void SteamService::OnBoardFound(const BoardFound& result, bool failed) {
    _finding = false;
    if (failed || !result.found || result.board == 0) {
        FailRead("This level's leaderboard could not be found. Check Steam and retry.");
        return;
    }
    const BoardSortMethod sort = _client->SortMethod(result.board);
    const BoardDisplayType display = _client->DisplayType(result.board);
    // The order must be right, because the ranks and the search for invalid times both rely on it.
    if (_viewingCollectors && (sort != BoardSortMethod::Descending || display != BoardDisplayType::Numeric)) {
        FailRead("Collector rankings must use Descending and Numeric.");
        return;
    }
    if (!_viewingCollectors && (sort != BoardSortMethod::Ascending || display != BoardDisplayType::TimeMilliseconds)) {
        FailRead("Leaderboard configuration must use Ascending and Milliseconds.");
        return;
    }
    // Stored only after the checks, so a board with the wrong settings is searched for again on
    // the next try.
    _board = result.board;
    if (_refreshRequested) {
        _refreshRequested = false;
        RequestDownload();
    }
}

void SteamService::RequestDownload() {
    _readDeadline = RealTime() + RequestTimeoutSeconds;
    const std::int32_t limit = GlobalLeaderboardLimit();
    SteamCall call = 0;
    switch (_downloadStage) {
    case GlobalPages:
        // The range includes both ends: with a limit of 100 the first page is ranks 1 to 100 and
        // the second 101 to 200. The sum is made in 64 bits and capped, so it cannot overflow near
        // the largest rank.
        call = _client->DownloadEntries(_board, BoardRange::Global, _globalStart,
                                        static_cast<std::int32_t>(std::min<std::int64_t>(
                                            LargestRank, static_cast<std::int64_t>(_globalStart) + limit - 1)));
        break;
    case Friends:
        call = _client->DownloadEntries(_board, BoardRange::Friends, 0, 0);
        break;
    case OwnRow: {
        const std::uint64_t self[] = {_userId};
        call = _client->DownloadEntriesForUsers(_board, self);
        break;
    }
    default:
        // Zero means the search has not begun. BeginRankSearch sets the bounds and the first
        // probe, then calls this method again, which now passes this test.
        if (_rankSearchHigh == 0) {
            BeginRankSearch();
            return;
        }
        call = _client->DownloadEntries(_board, BoardRange::Global, _rankProbe, _rankProbe);
        break;
    }
    if (!_download.Set(call,
                       [this](const EntriesDownloaded& result, bool failed) { OnEntriesDownloaded(result, failed); })) {
        FailRead("Steam could not load the rankings. Retry.");
    }
}

void SteamService::OnEntriesDownloaded(const EntriesDownloaded& result, bool failed) {
    // A late reply for another board is ignored. A failed reply is handled without comparing its
    // board.
    if (result.board != _board && !failed) {
        return;
    }
    if (failed) {
        FailRead("Could not load all rankings. Retry.");
        return;
    }
    if (_downloadStage == RankProbe) {
        BoardEntry entry;
        // A probe must return exactly the one row at the requested rank; anything else means the
        // board changed during the search.
        if (result.count != 1 || !_client->DownloadedEntry(result.entries, 0, entry) ||
            entry.globalRank != _rankProbe) {
            FailRead(RanksChanged);
            return;
        }
        ProbeResult(entry.score);
        return;
    }
    std::vector<std::shared_ptr<SpeedrunEntry>> kept;
    for (std::int32_t i = 0; i < result.count; ++i) {
        BoardEntry entry;
        if (!_client->DownloadedEntry(result.entries, i, entry)) {
            FailRead("Steam returned an incomplete ranking. Retry.");
            return;
        }
        if (entry.globalRank <= 0) {
            FailRead("Steam returned an invalid rank. Retry.");
            return;
        }
        if (!SpeedrunRanking::ValidDownloadedScore(entry.score, _viewingCollectors)) {
            // Skipped rows are still part of result.count, which is how GlobalPageStep learns how
            // many were hidden.
            continue;
        }
        auto row = std::make_shared<SpeedrunEntry>();
        row->SteamId = entry.user;
        row->Name = _client->FriendPersonaName(entry.user);
        row->GlobalRank = entry.globalRank;
        (_viewingCollectors ? row->BankedThousands : row->Milliseconds) = entry.score;
        kept.push_back(std::move(row));
    }
    // Later steps take the first kept row as the best one and expect ranks to rise through the
    // list.
    std::stable_sort(kept.begin(), kept.end(),
                     [](const auto& a, const auto& b) { return a->GlobalRank < b->GlobalRank; });
    if (_downloadStage == GlobalPages) {
        GlobalPageStep(std::move(kept), result.count);
    } else {
        ListStep(std::move(kept));
    }
}

void SteamService::GlobalPageStep(std::vector<std::shared_ptr<SpeedrunEntry>> kept, std::int32_t returned) {
    const auto limit = static_cast<std::size_t>(GlobalLeaderboardLimit());
    // With 100 rows returned and 97 kept, three more entries count as hidden.
    _hiddenGlobalEntries += std::max<std::int32_t>(0, returned - static_cast<std::int32_t>(kept.size()));
    if (!_viewingCollectors && _invalidTimePrefix == -1 && !kept.empty()) {
        // The first valid row fixes the prefix: if it has rank 4, ranks 1 to 3 are invalid and the
        // prefix is 3.
        _invalidTimePrefix = kept.front()->GlobalRank - 1;
    }
    for (std::shared_ptr<SpeedrunEntry>& entry : kept) {
        // A player whose rank moves between two page reads can appear in both, so only the first
        // row is kept.
        const bool known = std::any_of(_pendingGlobal.begin(), _pendingGlobal.end(),
                                       [&](const auto& other) { return other->SteamId == entry->SteamId; });
        if (_pendingGlobal.size() < limit && !known) {
            _pendingGlobal.push_back(std::move(entry));
        }
    }
    ++_globalPages;
    // Reading goes on for at most ten pages, and only while pages come back full, the list has
    // room and the next start is a possible rank.
    const bool more = _globalPages <= 9 && returned >= static_cast<std::int32_t>(limit) &&
                      _pendingGlobal.size() < limit &&
                      static_cast<std::int64_t>(_globalStart) + static_cast<std::int64_t>(limit) <= LargestRank;
    if (more) {
        _globalStart += static_cast<std::int32_t>(limit);
        _downloadQueued = true;
        return;
    }
    if (_viewingCollectors) {
        ListStep(_pendingGlobal);
        return;
    }
    // The last page was full and no valid time has appeared, so the invalid run may continue far
    // beyond it. Probing single ranks finds its end without reading every page.
    if (returned >= 100 && _invalidTimePrefix == -1) {
        if (_rankSearched) {
            FailRead(RanksChanged);
            return;
        }
        _rankSearched = true;
        _downloadStage = RankProbe;
        _downloadQueued = true;
        return;
    }
    if (_invalidTimePrefix == -1) {
        // The board ended without a valid time, so every row read belongs to the prefix; 30
        // invalid rows give a prefix of 30.
        _invalidTimePrefix = _hiddenGlobalEntries;
    }
    ListStep(_pendingGlobal);
}

void SteamService::BeginRankSearch() {
    _rankSearchCount = _client->EntryCount(_board);
    // The search starts at the first unread rank. After ten pages of 100 the last start is 901, so
    // low is 1001. High is one past the last entry and stands for no valid time at all.
    _rankSearchLow = static_cast<std::int64_t>(_globalStart) + GlobalLeaderboardLimit();
    _rankSearchHigh = _rankSearchCount + 1;
    // The board now has fewer entries than were already read, so the ranks no longer fit together.
    if (_rankSearchHigh < _rankSearchLow) {
        FailRead(RanksChanged);
        return;
    }
    if (_rankSearchHigh == _rankSearchLow) {
        FinishRankSearch();
        return;
    }
    // With low 1001 and 3000 entries, high is 3001 and the first probe is rank 2001. Halving
    // rounds down, so a probe never goes past the last entry.
    _rankProbe = static_cast<std::int32_t>(_rankSearchLow + (_rankSearchHigh - _rankSearchLow) / 2);
    RequestDownload();
}

void SteamService::ProbeResult(std::int32_t score) {
    // An invalid time puts the first valid rank after the probe, while a valid one may itself be
    // the first. If rank 2001 is invalid, low becomes 2002 and the next probe is 2501.
    if (score <= 0) {
        _rankSearchLow = static_cast<std::int64_t>(_rankProbe) + 1;
    } else {
        _rankSearchHigh = _rankProbe;
    }
    if (_rankSearchLow == _rankSearchHigh) {
        FinishRankSearch();
        return;
    }
    _rankProbe = static_cast<std::int32_t>(_rankSearchLow + (_rankSearchHigh - _rankSearchLow) / 2);
    _downloadQueued = true;
}

void SteamService::FinishRankSearch() {
    _downloadStage = GlobalPages;
    // Low is now the first valid rank, so everything before it is invalid: a low of 1501 gives a
    // prefix of 1500.
    _invalidTimePrefix = static_cast<std::int32_t>(_rankSearchLow - 1);
    _hiddenGlobalEntries = static_cast<std::int32_t>(_rankSearchLow - 1);
    // Low has passed the last entry, so there is no valid time to read and the global list stays
    // empty.
    if (_rankSearchCount < _rankSearchLow) {
        ListStep(_pendingGlobal);
        return;
    }
    // Global reading restarts at the first valid rank with a new allowance of pages.
    _globalStart = static_cast<std::int32_t>(_rankSearchLow);
    _globalPages = 0;
    _downloadQueued = true;
}

void SteamService::ListStep(std::vector<std::shared_ptr<SpeedrunEntry>> entries) {
    if (_downloadStage == GlobalPages) {
        _pendingGlobal = std::move(entries);
    } else if (_downloadStage == Friends) {
        _pendingFriends = SpeedrunRanking::FriendsTopTen(entries, _userId);
    } else {
        const auto own = std::find_if(entries.begin(), entries.end(),
                                      [this](const auto& entry) { return entry->SteamId == _userId; });
        _pendingOwnEntry = own == entries.end() ? nullptr : *own;
        if (_pendingOwnEntry) {
            // The own row arrives after the friends, so the top ten is chosen again with it
            // included. The friends list and the own entry may then share one object.
            _pendingFriends.push_back(_pendingOwnEntry);
            _pendingFriends = SpeedrunRanking::FriendsTopTen(_pendingFriends, _userId);
        }
    }
    if (_downloadStage != OwnRow) {
        // Collectors go from the global pages straight to the own row and load no friends; timed
        // boards take each stage in turn.
        _downloadStage = _viewingCollectors ? OwnRow : _downloadStage + 1;
        _downloadQueued = true;
        return;
    }
    if (!_viewingCollectors && !RenumberPastInvalidTimes()) {
        FailRead(RanksChanged);
        return;
    }
    Publish();
}

// All checks come before any rank is changed, so a refused result is never left half renumbered.
bool SteamService::RenumberPastInvalidTimes() {
    const std::int32_t prefix = std::max(0, _invalidTimePrefix);
    if (_invalidTimePrefix >= 0) {
        for (std::size_t i = 0; i < _pendingGlobal.size(); ++i) {
            // After a prefix of 3 the rows must have ranks 4, 5, 6 and so on; a gap means the
            // board changed between pages.
            if (_pendingGlobal[i]->GlobalRank != prefix + static_cast<std::int32_t>(i) + 1) {
                return false;
            }
        }
    }
    // Rows are gathered by object, because one shared between lists would otherwise have the
    // prefix subtracted twice.
    std::vector<SpeedrunEntry*> distinct;
    std::set<SpeedrunEntry*> seen;
    const auto collect = [&](const std::shared_ptr<SpeedrunEntry>& entry) {
        if (entry && seen.insert(entry.get()).second) {
            distinct.push_back(entry.get());
        }
    };
    std::for_each(_pendingGlobal.begin(), _pendingGlobal.end(), collect);
    std::for_each(_pendingFriends.begin(), _pendingFriends.end(), collect);
    collect(_pendingOwnEntry);
    std::map<std::uint64_t, std::int32_t> rankOf;
    for (const SpeedrunEntry* entry : distinct) {
        const auto [found, added] = rankOf.try_emplace(entry->SteamId, entry->GlobalRank);
        // The lists come from separate downloads. A player with two different ranks, or with a
        // rank inside the invalid prefix, shows that they do not match.
        if (entry->GlobalRank <= prefix || (!added && found->second != entry->GlobalRank)) {
            return false;
        }
    }
    for (SpeedrunEntry* entry : distinct) {
        // With a prefix of 3, rank 4 becomes rank 1.
        entry->GlobalRank -= prefix;
    }
    return true;
}

void SteamService::Publish() {
    _global = std::move(_pendingGlobal);
    _friends = std::move(_pendingFriends);
    _ownEntry = std::move(_pendingOwnEntry);
    // A moved-from vector has unspecified contents, so both are explicitly emptied.
    _pendingGlobal.clear();
    _pendingFriends.clear();
    _isLoading = false;
    _hasResults = true;
    _invalidScoresHidden = _hiddenGlobalEntries > 0;
    _boardStatus = _viewingCollectors ? "Lifetime banked coins · Most first" : "Personal bests · Fastest first";
    if (_invalidScoresHidden) {
        _boardStatus += " · Invalid entries excluded from ranks";
    }
}

void SteamService::TickBoardTimeout() {
    if ((_isLoading || _finding) && RealTime() > _readDeadline) {
        // Both calls are cancelled so a late reply cannot revive the failed read. A board already
        // found is kept, so a retry goes straight to the download.
        _find.Cancel();
        _download.Cancel();
        _finding = false;
        FailRead("Steam took too long to respond. Retry to load the leaderboard.");
    }
}

} // namespace velmora
