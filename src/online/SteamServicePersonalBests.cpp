/*
 * Reads the signed-in user's own entry from the Steam leaderboard of each ruleset version, one
 * board after another, into a map that PersonalBest answers from. TickPersonalRecords begins a
 * pass, starts its queued steps and times them out. A step finds the board, checks it and
 * downloads the entry, and FinishPersonalRuleset then moves to the next version. A failed step
 * leaves the score read earlier in place and marks the whole pass as failed.
 */
#include "online/SteamService.h"

#include "run/VaultRulesets.h"

namespace velmora {

void SteamService::TickPersonalRecords() {
    const double now = RealTime();
    bool start = false;
    // Scores belong to one account, so a change of user drops the requests and the map, and zeroes
    // the refresh time so the new user need not sit out the old wait.
    if (_personalOwner != _userId) {
        _personalFind.Cancel();
        _personalDownload.Cancel();
        _personalRecords.clear();
        _personalReading = false;
        _personalStepQueued = false;
        _personalNextRefresh = 0.0;
        _personalOwner = _userId;
        start = true;
    } else if (_personalReading) {
        // The deadline belongs to a started step, so a step still queued is not tested against the
        // previous one's time. After a timeout the next version starts in this same tick.
        if (!_personalStepQueued && now > _personalDeadline) {
            _personalFind.Cancel();
            _personalDownload.Cancel();
            FinishPersonalRuleset(true);
        }
        start = !_personalReading;
    } else {
        start = true;
    }
    if (start) {
        // The refresh flag survives this return, so a request made during a pass or within 5
        // seconds of its start is served later.
        if (!_personalRefreshQueued || now < _personalNextRefresh || !Online() || _userId == 0) {
            return;
        }
        _personalRefreshQueued = false;
        _personalRecordsReadFailed = false;
        _personalReading = true;
        _personalVersion = 0;
        _personalStepQueued = true;
        _personalNextRefresh = now + 5.0;
    }
    if (_personalStepQueued) {
        StartPersonalStep();
    }
}

void SteamService::StartPersonalStep() {
    _personalBoard = 0;
    _personalStepQueued = false;
    // One deadline covers both the search and the download of this step.
    _personalDeadline = RealTime() + RequestTimeoutSeconds;
    const std::string board = VaultRulesets::Board(PersonalRecordVersions[_personalVersion]);
    if (!_personalFind.Set(_client->FindLeaderboard(board),
                           [this](const BoardFound& result, bool failed) { OnPersonalBoardFound(result, failed); })) {
        FinishPersonalRuleset(true);
    }
}

void SteamService::OnPersonalBoardFound(const BoardFound& result, bool failed) {
    if (!_personalReading || _personalOwner != _userId) {
        return;
    }
    // Scores are kept as times in milliseconds with the lowest best, so a board with another order
    // or unit counts as failed.
    if (failed || !result.found || result.board == 0 ||
        _client->SortMethod(result.board) != BoardSortMethod::Ascending ||
        _client->DisplayType(result.board) != BoardDisplayType::TimeMilliseconds) {
        FinishPersonalRuleset(true);
        return;
    }
    _personalBoard = result.board;
    const std::uint64_t owner[] = {_personalOwner};
    if (!_personalDownload.Set(_client->DownloadEntriesForUsers(_personalBoard, owner),
                               [this](const EntriesDownloaded& entries, bool downloadFailed) {
                                   OnPersonalEntries(entries, downloadFailed);
                               })) {
        FinishPersonalRuleset(true);
    }
}

void SteamService::OnPersonalEntries(const EntriesDownloaded& result, bool failed) {
    if (!_personalReading || _personalOwner != _userId || result.board != _personalBoard) {
        return;
    }
    const std::string ruleset(PersonalRecordVersions[_personalVersion]);
    if (failed) {
        FinishPersonalRuleset(true);
        return;
    }
    // An empty answer is a success: the user has no entry, so an older score is removed.
    if (result.count == 0) {
        _personalRecords.erase(ruleset);
        FinishPersonalRuleset(false);
        return;
    }
    BoardEntry entry;
    if (result.count != 1 || !_client->DownloadedEntry(result.entries, 0, entry) || entry.user != _userId) {
        FinishPersonalRuleset(true);
        return;
    }
    if (entry.user != 0 && entry.user == _personalOwner && VaultRulesets::IsKnown(ruleset)) {
        if (entry.score <= 0) {
            _personalRecords.erase(ruleset);
        } else {
            _personalRecords[ruleset] = entry.score;
        }
    }
    FinishPersonalRuleset(false);
}

// With two versions, the first call moves the index from 0 to 1 and queues a step; the second
// reaches 2 and ends the pass.
void SteamService::FinishPersonalRuleset(bool failed) {
    ++_personalVersion;
    _personalRecordsReadFailed = _personalRecordsReadFailed || failed;
    if (_personalVersion < PersonalRecordVersions.size()) {
        _personalStepQueued = true;
    } else {
        _personalReading = false;
    }
}

std::int32_t SteamService::PersonalBest(std::string_view ruleset) const {
    // Until the next tick notices a new user, the map still holds the previous user's scores, so
    // the owner is compared here too. 0 means no record.
    if (_userId == 0 || ruleset.empty() || _personalOwner != _userId) {
        return 0;
    }
    const auto found = _personalRecords.find(ruleset);
    return found == _personalRecords.end() ? 0 : found->second;
}

} // namespace velmora
