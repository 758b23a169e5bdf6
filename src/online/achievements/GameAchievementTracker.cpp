/*
 * Evaluates the run on each change notice and on a timer, then passes the mask to the run and to
 * Steam. Initialize must come first to bind the run; without one the mask is 0.
 */
#include "online/achievements/GameAchievementTracker.h"

#include "online/SteamService.h"
#include "online/achievements/AchievementRules.h"

#include "run/GameProgressManager.h"

#include "engine/core/Time.h"

namespace velmora {

void GameAchievementTracker::Initialize(GameProgressManager* progress) {
    _progress = progress;
    // Dropped first, so after a second call, even with null, the former run no longer triggers
    // evaluations.
    _progressChanged.Reset();
    if (_progress) {
        _progressChanged = _progress->ProgressChanged().Subscribe([this] { Evaluate(); });
    }
    Evaluate();
}

void GameAchievementTracker::Evaluate() {
    const std::int32_t mask = AchievementRules::Evaluate(_progress.Get());
    if (_progress) {
        _progress->RecordAchievements(mask);
    }
    if (SteamService* steam = SteamService::Instance()) {
        steam->QueueAchievements(mask);
    }
}

void GameAchievementTracker::LateUpdate() {
    const auto now = static_cast<float>(engine::Time::unscaledTime());
    if (now >= _nextSync) {
        _nextSync = now + SyncSeconds;
        Evaluate();
    }
}

void GameAchievementTracker::OnDestroy() {
    _progressChanged.Reset();
}

} // namespace velmora
