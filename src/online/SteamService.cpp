#include "online/SteamService.h"

#include "online/client/NoSteamClient.h"

#include "presentation/PresentationServices.h"

#include "run/RunServices.h"
#include "run/SaveServices.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/io/PlayerPrefs.h"

#include <chrono>
#include <stdexcept>

namespace velmora {

SteamService::SteamService(std::unique_ptr<ISteamClient> client, SteamClocks clocks)
    : _client(std::move(client)), _clocks(std::move(clocks)), _find(*_client), _download(*_client),
      _personalFind(*_client), _personalDownload(*_client), _achievementStore(*_client) {
    if (!_clocks.realTime) {
        _clocks.realTime = [] { return engine::Time::realtimeSinceStartup(); };
    }
    if (!_clocks.utcSeconds) {
        _clocks.utcSeconds = [] {
            const auto now = std::chrono::system_clock::now().time_since_epoch();
            return static_cast<double>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count()) / 1000.0;
        };
    }
}

SteamService::~SteamService() = default;

void SteamService::ResetStatics() {
    _instance = nullptr;
}

void SteamService::Bootstrap() {
    if (_instance == nullptr) {
        engine::GameObject::Create("Steam services").AddComponent<SteamService>(std::make_unique<NoSteamClient>());
    }
}

SteamService* SteamService::Instance() {
    return _instance;
}

double SteamService::RealTime() const {
    return _clocks.realTime();
}

bool SteamService::Online() const {
    return _initialized && _client->LoggedOn();
}

std::string SteamService::PreferenceKey(std::uint64_t userId, std::string_view name) {
    return "Steam." + std::to_string(AppId) + "." + std::to_string(userId) + "." + std::string(name);
}

bool SteamService::SavePreferences() {
    if (engine::PlayerPrefs::Save()) {
        _preferencesPending = false;
        return true;
    }
    if (!_preferencesPending) {
        engine::Log::Warning("Steam upload state could not be saved; it is kept in memory and saved again.");
    }
    _preferencesPending = true;
    return false;
}

void SteamService::Awake() {
    if (_instance != nullptr && _instance != this) {
        engine::Object::Destroy(GetGameObject());
        return;
    }
    _instance = this;
    engine::SceneManager::DontDestroyOnLoad(GetGameObject());
    RunServices::SetSteamOverlay(this);
    SaveServices::SetSteamBanking(this);
    PresentationServices::SetLeaderboardSelection(this);
    _quitting = engine::Application::Quitting().Subscribe([this] { RunExitFlush(); });
    Initialize();
}

void SteamService::Initialize() {
    if (engine::Application::IsMobilePlatform()) {
        _status = "离线单机";
        return;
    }
    if (_initialized) {
        return;
    }
    const SteamStartResult started = _client->Start();
    switch (started.kind) {
    case SteamStartKind::Started:
        break;
    case SteamStartKind::Failed:
        _status = "Steam is offline. You can still play locally.";
        WarnStartFailure(started.message);
        return;
    case SteamStartKind::SelfCheckFailed:
    case SteamStartKind::Unavailable:
        _status = "Steam could not initialize. Local play is available.";
        WarnStartFailure(started.kind == SteamStartKind::SelfCheckFailed
                             ? std::string("Steam native library check failed.")
                             : started.message);
        return;
    }
    _initialized = true;
    _userId = _client->UserId();
    _playerName = _client->PersonaName();
    RegisterListeners();
    InitializeAchievements();
    CreateScoreQueues();
    InitializeCollectors();
    _status = "Connected to Steam";
}

void SteamService::WarnStartFailure(const std::string& cause) {
    // Every scene load and board refresh tries again; the same cause is reported once per start.
    if (cause == _startFailure) {
        return;
    }
    _startFailure = cause;
    engine::Log::Warning("Steam initialization: " + cause);
}

void SteamService::RetryBankingConnection() {
    if (engine::Application::IsEditor()) {
        return;
    }
    const double now = RealTime();
    if (now < _nextBankingConnection) {
        return;
    }
    _nextBankingConnection = now + ConnectionRetrySeconds;
    if (_client->IsRunning()) {
        Initialize();
    }
}

void SteamService::RegisterListeners() {
    _overlay = _client->OverlayActivated().Subscribe([this](bool active) { _overlayOpen = active; });
    _personaChanged = _client->PersonaChanged().Subscribe([this](std::uint64_t user) { OnPersonaChanged(user); });
    _avatarLoaded = _client->AvatarLoaded().Subscribe([this](std::uint64_t user) {
        if (_avatarHandles.contains(user)) {
            ReadAvatar(user);
        }
    });
}

void SteamService::Update() {
    if (_preferencesPending) {
        SavePreferences();
    }
    if (!_initialized) {
        RetryBankingConnection();
        return;
    }
    _client->RunCallbacks();
    TickAchievements();
    TickPersonalRecords();
    if (_downloadQueued && _isLoading) {
        _downloadQueued = false;
        RequestDownload();
    }
    TickBoardTimeout();
    // Developer mode uploads nothing: the queues keep their entries untouched.
    if (!engine::Application::IsEditor()) {
        for (auto& [key, queue] : _scoreQueues) {
            queue->Tick();
        }
        if (_collectorQueue) {
            _collectorQueue->Tick();
        }
    }
    TickCollectorRefresh();
}

void SteamService::RunExitFlush() {
    if (_exitFlushed) {
        return;
    }
    _exitFlushed = true;
    FlushBankingForExit();
}

void SteamService::OnDestroy() {
    if (_instance != this) {
        return;
    }
    RunExitFlush();
    _quitting.Reset();
    _personaChanged.Reset();
    _avatarLoaded.Reset();
    ClearAvatarCache();
    _personalFind.Cancel();
    _personalDownload.Cancel();
    _personalRecords.clear();
    _achievementStored.Reset();
    _find.Cancel();
    _download.Cancel();
    _overlay.Reset();
    for (auto& [key, queue] : _scoreQueues) {
        queue->Dispose();
    }
    if (_collectorQueue) {
        _collectorQueue->Dispose();
    }
    if (_initialized) {
        _client->Shutdown();
    }
    _initialized = false;
    RunServices::SetSteamOverlay(nullptr);
    SaveServices::SetSteamBanking(nullptr);
    PresentationServices::SetLeaderboardSelection(nullptr);
    _instance = nullptr;
}

} // namespace velmora
