/*
 * Plays a timed camera scene in which the elapsed seconds pick the shot and set the sigil, the
 * refill pile and the sounds. Initialize binds the collaborators and adds a frame hook, which
 * calls Tick while the scene plays and then WatchReload. Begin records the camera pose and what it
 * switched off, and ReleaseView puts these back. Finish stops the scene but keeps the view, then
 * either runs the stored reload callback under a watch or saves and opens the results.
 * Collaborators are held as weak references and looked up at each use, since they may be gone by
 * then.
 */
#include "vault/VaultCurseEnding.h"

#include "vault/FinalCoinSequence.h"

#include "coins/GranularCoinPile.h"
#include "coins/GranularPileModel.h"
#include "presentation/GameNavigation.h"
#include "presentation/audio/GameAudio.h"
#include "presentation/ui/VaultUI.h"
#include "run/GameProgressManager.h"
#include "run/RunServices.h"
#include "run/SaveManager.h"
#include "tools/ToolController.h"
#include "tools/player/FirstPersonController.h"
#include "tools/player/PlayerInteraction.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/Window.h"
#include "engine/gui/GUI.h"
#include "engine/math/Mathf.h"
#include "engine/math/Matrix.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace velmora {

namespace {

float Smooth(float t) {
    const float x = engine::Mathf::Clamp01(t);
    return x * x * (3.0f - 2.0f * x);
}

/// Switches off every enabled component of type T under `root`, remembering it.
template <class T> void SwitchOff(engine::GameObject& root, std::vector<engine::Weak<engine::Component>>& remembered) {
    // Components already off are not remembered, so ReleaseView does not switch on something that
    // was off before the scene.
    for (T* component : root.GetComponentsInChildren<T>(true)) {
        if (component->Enabled()) {
            component->SetEnabled(false);
            remembered.emplace_back(component);
        }
    }
}

} // namespace

VaultCurseEnding::VaultCurseEnding() = default;

VaultCurseEnding::~VaultCurseEnding() = default;

void VaultCurseEnding::Initialize(GameProgressManager* progress, GranularCoinPile* source, FinalCoinSequence* podium,
                                  engine::Camera* view, engine::Transform* player, IVaultHud* hud, SaveManager* saves,
                                  GameAudio* audio) {
    _progress = progress;
    _source = source;
    _podium = podium;
    _view = view;
    _player = player != nullptr ? &player->GetGameObject() : nullptr;
    _hud = hud;
    _saves = saves;
    _audio = audio;
    if (source != nullptr) {
        const engine::Transform& frame = source->GetTransform();
        _origin = frame.Position();
        const GranularPileModel* model = source->Model();
        const float surface = model != nullptr ? model->InitialSurfaceHeight() : 0.0f;
        // The camera height needs a floor of 4 for a low pile or one without a model; a surface of
        // 3 at a vertical scale of 2 gives 6.
        _height = std::max(4.0f, surface * frame.LossyScale().y);
    }
    if (hud != nullptr) {
        hud->SetEnding(this);
    }
    if (progress != nullptr) {
        _gameCompleted = progress->GameCompleted().Subscribe([this] { OnCompleted(); });
        _runRestored = progress->RunRestored().Subscribe([this] { OnRunRestored(); });
    }
    // Running after the updates lets the scene's camera pose overwrite whatever was written to the
    // camera during them.
    _afterAllUpdates = engine::PlayerLoop::AddHook(engine::FramePhase::AfterAllUpdates, [this] { AfterAllUpdates(); });
    // A run completed before the subscription above raises no event here, so its results are
    // opened directly.
    if (progress != nullptr && progress->IsComplete() && hud != nullptr) {
        hud->ShowCompletionResults();
    }
}

bool VaultCurseEnding::BeginContinuation(std::function<void()> afterRefill) {
    GameProgressManager* progress = _progress.Get();
    SaveManager* saves = _saves.Get();
    // Begin's own conditions are tested first and the save call stands last: evaluation stops at
    // the first refusal, so the next vault is not written for a scene that could not start.
    if (progress == nullptr || !progress->IsComplete() || _isPlaying || !afterRefill || _view.Get() == nullptr ||
        saves == nullptr || !saves->ContinueCompletedRun()) {
        return false;
    }
    _afterRefill = std::move(afterRefill);
    return Begin();
}

bool VaultCurseEnding::Begin() {
    GameProgressManager* progress = _progress.Get();
    engine::Camera* view = _view.Get();
    if (progress == nullptr || !progress->IsComplete() || _isPlaying || view == nullptr) {
        return false;
    }
    // The pose is taken once per ownership of the view. If the scene is played again before
    // ReleaseView, the camera still stands in the last vault shot, and capturing that would lose
    // the player's real pose. World values serve the opening hold, local ones the return to the
    // player.
    if (!_captured) {
        const engine::Transform& eye = view->GetTransform();
        _deliveryPosition = eye.Position();
        _deliveryRotation = eye.Rotation();
        _originalLocalPosition = eye.LocalPosition();
        _originalLocalRotation = eye.LocalRotation();
        _originalFov = view->FieldOfView();
        _captured = true;
    }
    _elapsed = 0.0f;
    _isPlaying = true;
    _ownsView = true;
    _soundStarted = false;
    if (IVaultHud* hud = _hud.Get()) {
        hud->BeginEndingPresentation();
    }
    SwitchOffPlayer();
    // Whatever is drawn under the camera object would hang in front of the ending's shots, so it
    // is hidden and remembered.
    for (engine::Renderer* renderer : view->GetGameObject().GetComponentsInChildren<engine::Renderer>(true)) {
        if (renderer->Enabled()) {
            renderer->SetEnabled(false);
            _hidden.emplace_back(renderer);
        }
    }
    if (GameAudio* audio = _audio.Get()) {
        audio->SetVacuumRunning(false);
    }
    // After a continuation the saves refuse, so the next vault's file stays exactly as it was written.
    if (SaveManager* saves = _saves.Get()) {
        static_cast<void>(saves->QueueSave());
    }
    ApplyShot();
    return true;
}

void VaultCurseEnding::SwitchOffPlayer() {
    engine::GameObject* player = _player.Get();
    if (player == nullptr) {
        return;
    }
    SwitchOff<FirstPersonController>(*player, _disabled);
    SwitchOff<ToolController>(*player, _disabled);
    SwitchOff<PlayerInteraction>(*player, _disabled);
}

// Halfway through the refill, at 5.2 s, this gives 0.5; at 4.2 s it gives about 0.16. The clamp in
// Smooth covers times outside the refill.
float VaultCurseEnding::RefillFraction() const {
    return Smooth((_elapsed - RefillStartsAt) / (RefillEndsAt - RefillStartsAt));
}

void VaultCurseEnding::AfterAllUpdates() {
    // The hook belongs to the player loop rather than to this component, so the enabled state has
    // to be checked by hand.
    if (!IsActiveAndEnabled()) {
        return;
    }
    if (_isPlaying) {
        const bool paused = !RunServices::SimulationFocus().SimulationHasFocus() || RunServices::SteamOverlayOpen();
        // The voices are touched only when the pause state changes, not on each paused frame.
        if (paused != _externallyPaused) {
            _externallyPaused = paused;
            PauseVoices(paused);
        }
        if (!paused) {
            // The scene's end runs the reload, which may replace the scene, and this ending with it, at once.
            const engine::Weak<VaultCurseEnding> self(this);
            // A long frame is cut to 0.1 s, so a 0.5 s hitch slows the scene instead of skipping
            // part of it.
            Tick(std::min(engine::Time::unscaledDeltaTime(), MaximumStepSeconds));
            if (self.Get() == nullptr) {
                return;
            }
        }
    }
    WatchReload();
}

void VaultCurseEnding::Tick(float seconds) {
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // steps.
    if (!(seconds > 0.0f) || !_isPlaying) {
        return;
    }
    // Clamping to Duration makes the last shot land exactly on its end pose before Finish runs.
    // ApplyShot goes ahead of the clicks because it creates their voice.
    _elapsed = std::min(Duration, _elapsed + seconds);
    ApplyShot();
    UpdateRefillClicks(seconds);
    if (_elapsed >= Duration) {
        Finish();
    }
}

void VaultCurseEnding::Finish() {
    _isPlaying = false;
    if (engine::GameObject* sigil = _sigil.Get()) {
        sigil->SetActive(false);
    }
    if (FinalCoinSequence* podium = _podium.Get()) {
        podium->ShowCurse(0.0f);
    }
    if (engine::AudioSource* voice = _voice.Get()) {
        voice->Stop();
    }
    if (GameProgressManager* progress = _progress.Get()) {
        progress->MarkEndingCurseSeen();
    }
    // The callback is moved out before it runs, so it can run only once and a later ReleaseView
    // does not take it for a reload still pending.
    std::function<void()> afterRefill = std::exchange(_afterRefill, nullptr);
    if (afterRefill) {
        // The watch starts first: a reload may replace the scene, and this ending with it, before the call returns.
        _watch = ReloadWatch::SceneReload;
        _watchSince = engine::Time::realtimeSinceStartup();
        afterRefill();
        return;
    }
    if (SaveManager* saves = _saves.Get()) {
        static_cast<void>(saves->QueueSave());
    }
    if (IVaultHud* hud = _hud.Get()) {
        hud->ShowCompletionResults();
    }
}

void VaultCurseEnding::WatchReload() {
    if (_watch == ReloadWatch::None) {
        return;
    }
    // The reload replaces this scene, and this ending with it; still being here means it did not come.
    const double waited = engine::Time::realtimeSinceStartup() - _watchSince;
    // A reload fails early when no load is under way after 1 s, and late when one is still
    // unfinished at 10 s. A load seen running at 3 s is left alone until the deadline.
    const bool failed =
        (waited >= LoadStartSeconds && !engine::SceneManager::IsLoading()) || waited >= LoadDeadlineSeconds;
    if (!failed) {
        return;
    }
    if (_watch == ReloadWatch::SceneReload) {
        engine::Log::Error("The next vault's scene did not load after the curse ending; going to the main menu.");
        _watch = ReloadWatch::MainMenu;
        // The main menu gets a fresh clock; with the old one it would count as failed on the next
        // frame.
        _watchSince = engine::Time::realtimeSinceStartup();
        static_cast<void>(GameNavigation::MainMenu());
        return;
    }
    engine::Log::Error("The main menu did not load after the curse ending either; the view goes back to the player.");
    // ReleaseView also clears the watch, so this fallback runs once and not on each following
    // frame.
    ReleaseView();
    if (IVaultHud* hud = _hud.Get()) {
        hud->EndContinuationFreeze();
        hud->ShowCompletionResults();
        hud->ShowNotification(ReloadFailedNotice, ReloadFailedSeconds);
    }
}

void VaultCurseEnding::OnCompleted() {
    if (SaveManager* saves = _saves.Get()) {
        static_cast<void>(saves->QueueSave());
    }
    if (IVaultHud* hud = _hud.Get()) {
        hud->ShowCompletionResults();
    }
}

void VaultCurseEnding::OnRunRestored() {
    ReleaseView();
    IVaultHud* hud = _hud.Get();
    if (hud != nullptr) {
        hud->BeginEndingPresentation();
    }
    DestroyRefill();
    const GameProgressManager* progress = _progress.Get();
    if (progress != nullptr && progress->IsComplete() && hud != nullptr) {
        hud->ShowCompletionResults();
    }
}

// Shuts the pile down before destroying its object. Clearing the reference makes the next vault
// shot create a new pile, and a call without a pile does nothing.
void VaultCurseEnding::DestroyRefill() {
    GranularCoinPile* refill = _refill.Get();
    if (refill == nullptr) {
        return;
    }
    refill->GetGameObject().SetActive(false);
    refill->Shutdown();
    engine::Object::Destroy(refill->GetGameObject());
    _refill.Reset();
}

// Undoes Begin from whatever point the scene has reached. It may be called when nothing was
// captured or twice in a row: the capture flag guards the pose, and the emptied lists leave
// nothing to switch on again.
void VaultCurseEnding::ReleaseView() {
    if (_afterRefill) {
        // Keep Playing was accepted but its reload will never run: the display must not stay frozen.
        _afterRefill = nullptr;
        if (IVaultHud* hud = _hud.Get()) {
            hud->EndContinuationFreeze();
        }
    }
    _watch = ReloadWatch::None;
    _isPlaying = false;
    _ownsView = false;
    engine::Camera* view = _view.Get();
    if (_captured && view != nullptr) {
        engine::Transform& eye = view->GetTransform();
        // Restoring the local pose keeps the camera attached to the player even if the body has
        // moved since the capture.
        eye.SetLocalPosition(_originalLocalPosition);
        eye.SetLocalRotation(_originalLocalRotation);
        view->SetFieldOfView(_originalFov);
    }
    for (const engine::Weak<engine::Component>& component : _disabled) {
        if (engine::Component* live = component.Get()) {
            live->SetEnabled(true);
        }
    }
    for (const engine::Weak<engine::Renderer>& renderer : _hidden) {
        if (engine::Renderer* live = renderer.Get()) {
            live->SetEnabled(true);
        }
    }
    _disabled.clear();
    _hidden.clear();
    _captured = false;
    if (engine::GameObject* sigil = _sigil.Get()) {
        sigil->SetActive(false);
    }
    StopVoices();
    _nextCoinClick = 0.0f;
}

void VaultCurseEnding::ApplyShot() {
    engine::Camera* view = _view.Get();
    if (view == nullptr) {
        return;
    }
    engine::Transform& eye = view->GetTransform();
    // Runs from 0 at 1.0 s to 1 at 3.2 s, the length of the coin shot, and stays at 1 through the
    // vault shot; 2.1 s gives 0.5.
    const float t = engine::Mathf::Clamp01((_elapsed - CounterHoldSeconds) / 2.2f);
    if (_elapsed <= CounterHoldSeconds) {
        eye.SetPositionAndRotation(_deliveryPosition, _deliveryRotation);
        view->SetFieldOfView(_originalFov);
        return;
    }
    // Called for both later shots, so the sigil keeps turning and its light keeps pulsing while
    // the vault refills.
    ShowCurse(t);
    if (_elapsed < RefillStartsAt) {
        const FinalCoinSequence* podium = _podium.Get();
        const engine::Vector3 coin = podium != nullptr ? podium->CoinDisplayPosition() : GetTransform().Position();
        // Closes in on the coin, from an offset of (2.2, 1.0, -3.6) to (1.4, 0.5, -2.7).
        eye.SetPosition(coin + engine::Vector3{2.2f - 0.8f * t, 1.0f - 0.5f * t, -3.6f + 0.9f * t});
        eye.LookAt(coin);
        view->SetFieldOfView(CoinShotFieldOfView);
        return;
    }
    // Spans the 5.6 s from the refill's start to the scene's end, so the camera keeps drifting
    // after the pile is full.
    const float u = engine::Mathf::Clamp01((_elapsed - RefillStartsAt) / (Duration - RefillStartsAt));
    const float h = _height;
    eye.SetPosition(_origin + engine::Vector3{4.5f - 1.3f * u, h + 2.3f, -4.5f + 1.3f * u});
    // The gaze climbs with the gold, from 0.4 h when empty to h - 1 when full; a height of 4 gives
    // 1.6 to 3.0.
    eye.LookAt(_origin + engine::Vector3{0.0f, 0.4f * h + (0.6f * h - 1.0f) * RefillFraction(), 3.0f});
    view->SetFieldOfView(VaultShotFieldOfView);
    GranularCoinPile* refill = _refill.Get();
    // The refill pile is made at the first vault shot and reused on later frames.
    if (refill == nullptr) {
        if (GranularCoinPile* source = _source.Get()) {
            refill = &source->CreateEndingRefill(GetTransform());
            _refill = refill;
        }
    }
    if (refill != nullptr) {
        refill->GetGameObject().SetActive(true);
        refill->SetEndingFill(RefillFraction(), _elapsed - RefillStartsAt);
    }
}

void VaultCurseEnding::UpdateRefillClicks(float seconds) {
    engine::AudioSource* clicks = _refillClicks.Get();
    if (_elapsed < RefillStartsAt || _elapsed >= RefillEndsAt) {
        if (clicks != nullptr) {
            clicks->Stop();
        }
        _nextCoinClick = 0.0f;
        return;
    }
    if (clicks == nullptr || _coinClick == nullptr) {
        return;
    }
    // The countdown starts at zero, so the first refill frame clicks at once. A 0.02 s frame then
    // leaves 0.065 s to wait, while a 0.1 s frame would leave -0.015, which is raised to 0.
    _nextCoinClick -= seconds;
    if (_nextCoinClick > 0.0f) {
        return;
    }
    // One click a frame at most; a long frame does not leave a backlog of clicks behind.
    _nextCoinClick = std::max(_nextCoinClick + ClickInterval, 0.0f);
    clicks->SetVolume(EffectsLevel(0.25f, 0.125f));
    clicks->SetPitch(engine::Random::Range(0.92f, 1.12f));
    clicks->PlayOneShot(_coinClick, 1.0f);
}

// Pausing rather than stopping keeps each voice's place, so the rumble resumes in step with the
// scene time, which stands still meanwhile.
void VaultCurseEnding::PauseVoices(bool paused) {
    for (engine::AudioSource* voice : {_voice.Get(), _refillClicks.Get()}) {
        if (voice == nullptr) {
            continue;
        }
        if (paused) {
            voice->Pause();
        } else {
            voice->UnPause();
        }
    }
}

void VaultCurseEnding::StopVoices() {
    for (engine::AudioSource* voice : {_voice.Get(), _refillClicks.Get()}) {
        if (voice != nullptr) {
            voice->Stop();
        }
    }
    // Cleared so that a pause during the next scene counts as a change and reaches the voices.
    _externallyPaused = false;
}

// Scales by both player volumes: 0.25 with a master of 0.8 and effects at 0.5 gives 0.1. Without
// audio settings the fixed second level is used.
float VaultCurseEnding::EffectsLevel(float withAudio, float without) const {
    const GameAudio* audio = _audio.Get();
    return audio != nullptr ? withAudio * audio->MasterVolume() * audio->EffectsVolume() : without;
}

void VaultCurseEnding::OnGUI() {
    // The same bound as the hold in ApplyShot, so the bars appear together with the first coin
    // shot.
    if (!_isPlaying || _elapsed <= CounterHoldSeconds) {
        return;
    }
    // The bars cover the screen in pixels, whatever scaling the interface uses.
    const engine::Matrix4x4 previous = engine::gui::GUI::matrix();
    engine::gui::GUI::setMatrix(engine::Matrix4x4{1.0f});
    const float width = static_cast<float>(engine::Window::Width());
    const float height = static_cast<float>(engine::Window::Height());
    // A window 1080 pixels high gets bars of about 92 pixels.
    const float bar = height * LetterboxShare;
    const engine::Color black{0.0f, 0.0f, 0.0f, 1.0f};
    VaultUI::Fill(engine::Rect{0.0f, 0.0f, width, bar}, black);
    VaultUI::Fill(engine::Rect{0.0f, height - bar, width, bar}, black);
    engine::gui::GUI::setMatrix(previous);
}

void VaultCurseEnding::OnDestroy() {
    // The subscriptions go first because their callbacks capture this object. The display is told
    // last, since ReleaseView may still need it to end the freeze, and must not keep a pointer to
    // a destroyed ending.
    _gameCompleted.Reset();
    _runRestored.Reset();
    _afterAllUpdates.Reset();
    ReleaseView();
    if (IVaultHud* hud = _hud.Get()) {
        hud->SetEnding(nullptr);
    }
    _magic.reset();
    _curseSound.reset();
}

} // namespace velmora
