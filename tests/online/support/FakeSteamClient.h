#pragma once

#include "online/client/ISteamClient.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::test {

/// The kinds of requests whose results the fake can refuse, fail, hold or drop.
enum class FakeCall { Find, Download, Upload };

/// An in-memory Steam client for the online services' tests: users with names, avatars and friends, boards with
/// their settings and rows, keep-best uploads, achievements, remote storage with a quota, log-on and the overlay,
/// and failures on demand. Results and notices are delivered in `RunCallbacks` only, like the real client's.
class FakeSteamClient final : public ISteamClient {
public:
    /// One stored row of a board.
    struct Row {
        std::uint64_t user = 0;
        std::int32_t score = 0;
        std::vector<std::int32_t> details{};
    };
    /// A board with its settings; rows are kept in rank order.
    struct Board {
        std::string name{};
        SteamBoard handle = 0;
        BoardSortMethod sort = BoardSortMethod::Ascending;
        BoardDisplayType display = BoardDisplayType::TimeMilliseconds;
        std::vector<Row> rows{};
        /// Reported instead of the row count when set.
        std::optional<std::int32_t> entryCount{};

        /// Puts `score` for `user` in rank order (replacing his row).
        void Put(std::uint64_t user, std::int32_t score, std::vector<std::int32_t> details = {});
        const Row* Find(std::uint64_t user) const;
        /// 1-based rank of the user's row; 0 without one.
        std::int32_t RankOf(std::uint64_t user) const;
    };

    /// Starts as a running client whose start-up succeeds for user 76561198000000001 ("Player One"), logged on.
    FakeSteamClient();

    static constexpr std::uint64_t DefaultUser = 76561198000000001ull;

    // ----- Set-up and inspection by the tests ---------------------------------------------------------------------

    bool running = true;
    SteamStartResult startResult{SteamStartKind::Started, {}};
    bool loggedOn = true;
    std::uint64_t user = DefaultUser;
    std::map<std::uint64_t, std::string> names{{DefaultUser, "Player One"}};
    std::set<std::uint64_t> friends{};
    /// The application id the stats-stored notice carries.
    std::uint64_t gameId = 0;
    /// The result code of stats-stored notices.
    std::int32_t storeResult = SteamResultOk;
    /// Store requests send no notice while set.
    bool dropStoredNotices = false;
    bool refuseStore = false;
    /// Searches for these board names never answer.
    std::set<std::string> silentBoards{};
    /// Achievement names whose query or setting fails.
    std::set<std::string> brokenAchievements{};
    std::map<std::string, bool> achievements{};
    bool failEntryFetches = false;
    /// Changes a download's entries before they are delivered.
    std::function<void(std::vector<BoardEntry>&)> downloadFilter{};
    /// Changes an upload's result before it is delivered.
    std::function<void(ScoreUploaded&)> uploadFilter{};

    bool cloudForAccount = true;
    bool cloudForApp = true;
    bool quotaFails = false;
    std::uint64_t quotaBytes = 1024u * 1024 * 1024;
    std::map<std::string, std::vector<std::uint8_t>, std::less<>> files{};

    /// Adds (or returns) the board `name` with the given settings.
    Board& AddBoard(const std::string& name, BoardSortMethod sort = BoardSortMethod::Ascending,
                    BoardDisplayType display = BoardDisplayType::TimeMilliseconds);
    Board* FindBoard(std::string_view name);
    /// Gives `who` an avatar of `width` x `height` pixels of one colour; `medium` for the medium image.
    std::int32_t SetAvatar(std::uint64_t who, bool medium, std::uint32_t width, std::uint32_t height,
                           std::uint32_t rgba = 0xff0000ffu);
    /// Gives `who` an avatar with these RGBA bytes, top row first.
    std::int32_t SetAvatarPixels(std::uint64_t who, bool medium, std::uint32_t width, std::uint32_t height,
                                 std::vector<std::uint8_t> rgba);
    /// Gives `who` the existing image `image`.
    void ShareAvatar(std::uint64_t who, bool medium, std::int32_t image);
    /// The overlay notice, delivered at the next pump.
    void ShowOverlay(bool active);
    /// A persona-change or avatar-loaded notice, delivered at the next pump.
    void NotifyPersona(std::uint64_t who);
    void NotifyAvatarLoaded(std::uint64_t who);
    void StoreText(const std::string& name, std::string_view text);
    std::optional<std::string> FileText(std::string_view name) const;

    /// The next `count` requests of `kind` are refused.
    void RefuseNext(FakeCall kind, int count = 1) { _refuse[kind] += count; }
    /// The next `count` results of `kind` arrive as failed calls.
    void FailNext(FakeCall kind, int count = 1) { _fail[kind] += count; }
    /// The next result of `kind` never arrives.
    void DropNext(FakeCall kind, int count = 1) { _drop[kind] += count; }
    /// Results of requests made from now on wait `pumps` extra pumps.
    void HoldResults(int pumps) { _hold = pumps; }

    int Requests(FakeCall kind) const;
    int Starts() const { return _starts; }
    int Shutdowns() const { return _shutdowns; }
    int StoreRequests() const { return _storeRequests; }
    int InformationRequests() const { return _informationRequests; }
    int ImageReads() const { return _imageReads; }
    /// Download requests on the board `name`.
    int Downloads(std::string_view name) const;
    /// Board names of the find requests, in order.
    const std::vector<std::string>& SearchedBoards() const { return _searched; }
    /// Results and notices still waiting for a pump.
    std::size_t Waiting() const { return _queue.size(); }

    // ----- ISteamClient -------------------------------------------------------------------------------------------

    bool IsRunning() const override { return running; }
    SteamStartResult Start() override;
    void RunCallbacks() override;
    void Shutdown() override { ++_shutdowns; }

    void Await(SteamCall call, Handler<BoardFound> handler) override;
    void Await(SteamCall call, Handler<EntriesDownloaded> handler) override;
    void Await(SteamCall call, Handler<ScoreUploaded> handler) override;
    void Cancel(SteamCall call) override;

    bool LoggedOn() const override { return loggedOn; }
    std::uint64_t UserId() const override { return user; }
    std::string PersonaName() const override { return FriendPersonaName(user); }
    std::string FriendPersonaName(std::uint64_t who) const override;
    void RequestUserInformation(std::uint64_t who, bool nameOnly) override;
    std::int32_t SmallAvatar(std::uint64_t who) override;
    std::int32_t MediumAvatar(std::uint64_t who) override;
    bool ImageSize(std::int32_t image, std::uint32_t& width, std::uint32_t& height) const override;
    bool ImageRgba(std::int32_t image, std::span<std::uint8_t> rgba) const override;

    engine::Event<std::uint64_t>& PersonaChanged() override { return _personaChanged; }
    engine::Event<std::uint64_t>& AvatarLoaded() override { return _avatarLoaded; }
    engine::Event<bool>& OverlayActivated() override { return _overlay; }
    engine::Event<const StatsStored&>& StatsStoredNotice() override { return _statsStored; }

    bool GetAchievement(std::string_view name, bool& achieved) override;
    bool SetAchievement(std::string_view name) override;
    bool StoreStats() override;

    SteamCall FindLeaderboard(std::string_view name) override;
    BoardSortMethod SortMethod(SteamBoard board) const override;
    BoardDisplayType DisplayType(SteamBoard board) const override;
    std::int32_t EntryCount(SteamBoard board) const override;
    SteamCall DownloadEntries(SteamBoard board, BoardRange range, std::int32_t first, std::int32_t last) override;
    SteamCall DownloadEntriesForUsers(SteamBoard board, std::span<const std::uint64_t> users) override;
    bool DownloadedEntry(SteamEntries entries, std::int32_t index, BoardEntry& entry) override;
    SteamCall UploadScore(SteamBoard board, std::int32_t score, std::span<const std::int32_t> details) override;

    bool CloudEnabledForAccount() const override { return cloudForAccount; }
    bool CloudEnabledForApp() const override { return cloudForApp; }
    bool Quota(std::uint64_t& total, std::uint64_t& available) const override;
    std::int32_t FileCount() const override { return static_cast<std::int32_t>(files.size()); }
    std::string FileNameAndSize(std::int32_t index, std::int32_t& size) const override;
    std::int32_t FileSize(std::string_view name) const override;
    std::int32_t FileRead(std::string_view name, std::span<std::uint8_t> buffer) const override;
    bool FileWrite(std::string_view name, std::span<const std::uint8_t> bytes) override;

private:
    struct Image {
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        std::vector<std::uint8_t> rgba{};
    };
    struct Queued {
        SteamCall call = 0;
        int pumps = 0;
        std::function<void()> deliver;
    };

    /// Makes a call handle for a request of `kind` whose result `produce` computes at delivery; 0 when refused.
    SteamCall Request(FakeCall kind, std::function<void(SteamCall call, bool failed)> produce);
    template <class Result> void Deliver(SteamCall call, const Result& result, bool failed);
    void Notice(std::function<void()> notice);
    Board* BoardOf(SteamBoard handle);
    const Board* BoardOf(SteamBoard handle) const;
    SteamEntries Snapshot(std::vector<BoardEntry> entries);
    static bool Better(const Board& board, std::int32_t score, std::int32_t than);

    std::map<std::string, Board, std::less<>> _boards;
    std::map<std::uint64_t, std::int32_t> _small;
    std::map<std::uint64_t, std::int32_t> _medium;
    std::map<std::int32_t, Image> _images;
    std::map<SteamEntries, std::vector<BoardEntry>> _downloads;
    std::map<SteamCall, Handler<BoardFound>> _findHandlers;
    std::map<SteamCall, Handler<EntriesDownloaded>> _downloadHandlers;
    std::map<SteamCall, Handler<ScoreUploaded>> _uploadHandlers;
    std::deque<Queued> _queue;
    std::map<FakeCall, int> _refuse;
    std::map<FakeCall, int> _fail;
    std::map<FakeCall, int> _drop;
    std::map<FakeCall, int> _requests;
    std::vector<std::string> _searched;
    std::map<SteamBoard, int> _downloadsByBoard;
    int _hold = 0;
    SteamCall _nextCall = 1;
    SteamBoard _nextBoard = 100;
    SteamEntries _nextEntries = 1;
    std::int32_t _nextImage = 1;
    int _starts = 0;
    int _shutdowns = 0;
    int _storeRequests = 0;
    int _informationRequests = 0;
    mutable int _imageReads = 0;

    engine::Event<std::uint64_t> _personaChanged;
    engine::Event<std::uint64_t> _avatarLoaded;
    engine::Event<bool> _overlay;
    engine::Event<const StatsStored&> _statsStored;
};

} // namespace velmora::test
