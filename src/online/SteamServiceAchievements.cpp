/*
 * Carries earned achievement masks to a delivery object whose pending mask is mirrored in a
 * per-user preference, so it is read back at the next start. InitializeAchievements must run
 * first, because the other methods do nothing without that object.
 */
#include "online/SteamService.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/io/PlayerPrefs.h"

namespace velmora {

void SteamService::InitializeAchievements() {
    if (engine::Application::IsEditor()) {
        return;
    }
    const std::string key = PreferenceKey(_userId, "PendingAchievements.v1");
    _achievements =
        std::make_unique<AchievementDelivery>(engine::PlayerPrefs::GetInt(key, 0), [this, key](std::int32_t pending) {
            engine::PlayerPrefs::SetInt(key, pending);
            SavePreferences();
        });
    _achievementStored = _client->StatsStoredNotice().Subscribe([this](const StatsStored& notice) {
        // Results for another game's id are dropped, so they cannot settle this game's pending
        // mask.
        if (notice.gameId != AppId || !_achievements) {
            return;
        }
        const bool stored = notice.result == SteamResultOk;
        _achievements->Stored(stored);
        if (!stored) {
            engine::Log::Warning("Steam achievements remain queued: " + SteamResultName(notice.result));
        }
    });
}

void SteamService::QueueAchievements(std::int32_t earnedMask) {
    // Queueing does not ask for Online(), unlike TickAchievements, so a mask earned offline is
    // still accepted.
    if (!engine::Application::IsEditor() && _initialized && _userId != 0 && _achievements) {
        _achievements->Queue(earnedMask);
    }
}

void SteamService::TickAchievements() {
    if (!engine::Application::IsEditor() && Online() && _achievements) {
        _achievements->Tick(_achievementStore, RealTime());
    }
}

} // namespace velmora
