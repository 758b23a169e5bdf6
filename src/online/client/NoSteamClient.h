/*
 * Stands in for the Steam client behind the same interface, so calling code needs no separate path
 * for a build without Steam. Requests that return a call handle return 0, which
 * PendingSteamCall::Set turns into false before it awaits anything. Queries answer with zero,
 * false, an empty string or a None value. The four events are real members, so subscribing works,
 * but no method here raises them. No order of calls matters, because no method changes the state
 * of the object.
 */
#pragma once

#include "online/client/ISteamClient.h"

namespace velmora {

/// The client of a build without Steam: never running, its start-up reports "unavailable", every request is
/// refused and every query answers nothing, so the game plays locally.
class NoSteamClient final : public ISteamClient {
public:
    bool IsRunning() const override { return false; }
    SteamStartResult Start() override;
    void RunCallbacks() override {}
    void Shutdown() override {}

    // The handler is dropped without being run, so code that waits for a result must look at the
    // handle its request returned and not count on a failure callback.
    void Await(SteamCall, Handler<BoardFound>) override {}
    void Await(SteamCall, Handler<EntriesDownloaded>) override {}
    void Await(SteamCall, Handler<ScoreUploaded>) override {}
    void Cancel(SteamCall) override {}

    bool LoggedOn() const override { return false; }
    std::uint64_t UserId() const override { return 0; }
    std::string PersonaName() const override { return {}; }
    std::string FriendPersonaName(std::uint64_t) const override { return {}; }
    void RequestUserInformation(std::uint64_t, bool) override {}
    std::int32_t SmallAvatar(std::uint64_t) override { return 0; }
    std::int32_t MediumAvatar(std::uint64_t) override { return 0; }
    // The width and height stay untouched, as do the outputs of DownloadedEntry and Quota, so a
    // caller must test the returned bool before reading them.
    bool ImageSize(std::int32_t, std::uint32_t&, std::uint32_t&) const override { return false; }
    bool ImageRgba(std::int32_t, std::span<std::uint8_t>) const override { return false; }

    engine::Event<std::uint64_t>& PersonaChanged() override { return _personaChanged; }
    engine::Event<std::uint64_t>& AvatarLoaded() override { return _avatarLoaded; }
    engine::Event<bool>& OverlayActivated() override { return _overlay; }
    engine::Event<const StatsStored&>& StatsStoredNotice() override { return _statsStored; }

    // The flag is written even though the query fails, so a caller's uninitialised variable ends
    // up with a defined value.
    bool GetAchievement(std::string_view, bool& achieved) override {
        achieved = false;
        return false;
    }
    bool SetAchievement(std::string_view) override { return false; }
    bool StoreStats() override { return false; }

    SteamCall FindLeaderboard(std::string_view) override { return 0; }
    BoardSortMethod SortMethod(SteamBoard) const override { return BoardSortMethod::None; }
    BoardDisplayType DisplayType(SteamBoard) const override { return BoardDisplayType::None; }
    std::int32_t EntryCount(SteamBoard) const override { return 0; }
    SteamCall DownloadEntries(SteamBoard, BoardRange, std::int32_t, std::int32_t) override { return 0; }
    SteamCall DownloadEntriesForUsers(SteamBoard, std::span<const std::uint64_t>) override { return 0; }
    bool DownloadedEntry(SteamEntries, std::int32_t, BoardEntry&) override { return false; }
    SteamCall UploadScore(SteamBoard, std::int32_t, std::span<const std::int32_t>) override { return 0; }

    bool CloudEnabledForAccount() const override { return false; }
    bool CloudEnabledForApp() const override { return false; }
    bool Quota(std::uint64_t&, std::uint64_t&) const override { return false; }
    std::int32_t FileCount() const override { return 0; }
    // The size is cleared for the same reason as the flag in GetAchievement. FileCount is 0, so a
    // loop over the files never gets here.
    std::string FileNameAndSize(std::int32_t, std::int32_t& size) const override {
        size = 0;
        return {};
    }
    std::int32_t FileSize(std::string_view) const override { return 0; }
    std::int32_t FileRead(std::string_view, std::span<std::uint8_t>) const override { return 0; }
    bool FileWrite(std::string_view, std::span<const std::uint8_t>) override { return false; }

private:
    // The accessors hand out references to these members, so such a reference must not outlive the
    // client.
    engine::Event<std::uint64_t> _personaChanged;
    engine::Event<std::uint64_t> _avatarLoaded;
    engine::Event<bool> _overlay;
    engine::Event<const StatsStored&> _statsStored;
};

} // namespace velmora
