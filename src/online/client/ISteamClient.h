#pragma once

#include "online/client/SteamTypes.h"

#include "engine/core/Event.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

/// The Steam client as the online services use it: start-up and the callback pump, the signed-in user, persona
/// names and avatar images, achievements, leaderboards and remote storage. Requests that answer later return a
/// call handle (0 when refused); their results, and every notice, are delivered only inside `RunCallbacks`, to the
/// handler awaiting that handle. Main thread only.
class ISteamClient {
public:
    template <class Result> using Handler = std::function<void(const Result& result, bool failed)>;

    virtual ~ISteamClient() = default;

    // ----- Life cycle ---------------------------------------------------------------------------------------------

    /// A client process is running that `Start` could talk to.
    virtual bool IsRunning() const = 0;
    /// Starts the client for this application.
    virtual SteamStartResult Start() = 0;
    /// Delivers the call results and notices that arrived since the last pump.
    virtual void RunCallbacks() = 0;
    virtual void Shutdown() = 0;

    // ----- Call results -------------------------------------------------------------------------------------------

    /// Sets the one handler of `call`'s result; a later `Await` of the same call replaces it.
    virtual void Await(SteamCall call, Handler<BoardFound> handler) = 0;
    virtual void Await(SteamCall call, Handler<EntriesDownloaded> handler) = 0;
    virtual void Await(SteamCall call, Handler<ScoreUploaded> handler) = 0;
    /// Drops the handler of `call`; its result, if it still comes, is discarded.
    virtual void Cancel(SteamCall call) = 0;

    // ----- User and friends ---------------------------------------------------------------------------------------

    virtual bool LoggedOn() const = 0;
    /// 64-bit id of the signed-in user; 0 before start-up.
    virtual std::uint64_t UserId() const = 0;
    virtual std::string PersonaName() const = 0;
    virtual std::string FriendPersonaName(std::uint64_t user) const = 0;
    /// Asks for a user's persona and (unless `nameOnly`) avatar; the answer comes as `PersonaChanged`.
    virtual void RequestUserInformation(std::uint64_t user, bool nameOnly) = 0;
    /// Image handles: 0 none, negative while unavailable.
    virtual std::int32_t SmallAvatar(std::uint64_t user) = 0;
    virtual std::int32_t MediumAvatar(std::uint64_t user) = 0;
    /// Width and height of an image, pixels; false when unknown.
    virtual bool ImageSize(std::int32_t image, std::uint32_t& width, std::uint32_t& height) const = 0;
    /// The image as 4 bytes a pixel, top row first, into `rgba` (exactly width x height x 4 bytes).
    virtual bool ImageRgba(std::int32_t image, std::span<std::uint8_t> rgba) const = 0;

    // ----- Notices ------------------------------------------------------------------------------------------------

    /// A user's persona (name or avatar) changed or was delivered.
    virtual engine::Event<std::uint64_t>& PersonaChanged() = 0;
    /// A user's avatar image finished loading.
    virtual engine::Event<std::uint64_t>& AvatarLoaded() = 0;
    /// The overlay was shown (true) or hidden (false).
    virtual engine::Event<bool>& OverlayActivated() = 0;
    /// The user's stats were stored, or storing failed.
    virtual engine::Event<const StatsStored&>& StatsStoredNotice() = 0;

    // ----- Achievements -------------------------------------------------------------------------------------------

    /// False when the query failed; else `achieved` tells whether it is set.
    virtual bool GetAchievement(std::string_view name, bool& achieved) = 0;
    virtual bool SetAchievement(std::string_view name) = 0;
    /// Sends the stats; the outcome comes as `StatsStoredNotice`.
    virtual bool StoreStats() = 0;

    // ----- Leaderboards -------------------------------------------------------------------------------------------

    virtual SteamCall FindLeaderboard(std::string_view name) = 0;
    virtual BoardSortMethod SortMethod(SteamBoard board) const = 0;
    virtual BoardDisplayType DisplayType(SteamBoard board) const = 0;
    virtual std::int32_t EntryCount(SteamBoard board) const = 0;
    /// Global ranks `first`..`last`, the user's neighbours `first`..`last` around him, or the friends' entries.
    virtual SteamCall DownloadEntries(SteamBoard board, BoardRange range, std::int32_t first, std::int32_t last) = 0;
    virtual SteamCall DownloadEntriesForUsers(SteamBoard board, std::span<const std::uint64_t> users) = 0;
    /// Entry `index` of a download; false when it cannot be fetched.
    virtual bool DownloadedEntry(SteamEntries entries, std::int32_t index, BoardEntry& entry) = 0;
    /// Uploads `score` keeping the user's better score, with up to 15 detail integers.
    virtual SteamCall UploadScore(SteamBoard board, std::int32_t score, std::span<const std::int32_t> details) = 0;

    // ----- Remote storage -----------------------------------------------------------------------------------------

    virtual bool CloudEnabledForAccount() const = 0;
    virtual bool CloudEnabledForApp() const = 0;
    /// Total and available bytes; false when the query fails.
    virtual bool Quota(std::uint64_t& total, std::uint64_t& available) const = 0;
    virtual std::int32_t FileCount() const = 0;
    /// Name of file `index` (empty when out of range) and its size in bytes.
    virtual std::string FileNameAndSize(std::int32_t index, std::int32_t& size) const = 0;
    /// Size of a stored file in bytes; 0 when it does not exist.
    virtual std::int32_t FileSize(std::string_view name) const = 0;
    /// Reads up to `buffer.size()` bytes of a file; the bytes read.
    virtual std::int32_t FileRead(std::string_view name, std::span<std::uint8_t> buffer) const = 0;
    virtual bool FileWrite(std::string_view name, std::span<const std::uint8_t> bytes) = 0;
};

} // namespace velmora
