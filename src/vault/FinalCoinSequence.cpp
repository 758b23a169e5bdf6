/*
 * Plays the last coin's presentation from the run's stage, which decides what may happen, and two
 * local clocks: _reveal in seconds and _lidAngle from 0 to 1. Initialize must come first, since it
 * makes the parts and subscribes to the run. From then on changes of the run arrive through Sync
 * and RestorePose, while Tick advances the clocks, has ApplyPose turn them into positions and
 * drives the two motion voices. Interact only asks the run for the next stage and leaves the lid's
 * movement to Tick.
 */
#include "vault/FinalCoinSequence.h"

#include "vault/IVaultHud.h"

#include "coins/CoinFieldManager.h"
#include "coins/GranularCoinPile.h"
#include "presentation/audio/GameAudio.h"
#include "run/GameProgressManager.h"
#include "run/RunServices.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/Light.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace velmora {

namespace {

/// Half-sizes of the box over the hatch in which a standing player holds the reveal, metres.
constexpr engine::Vector3 HatchClearance{1.65f, 2.5f, 1.45f};
// The other 2.5 of the 4 seconds belong to the podium's rise. It must stay above 0 and below
// RevealSeconds, because ApplyPose divides by both parts.
constexpr float FloorLidSeconds = 1.5f;

// Eases in and out, with zero speed at both ends: 0.25 gives 0.0625 * 2.5 = 0.156. The clamp lets
// ApplyPose pass times outside a movement's span and get its first or last pose.
float Smooth(float t) {
    t = engine::Mathf::Clamp01(t);
    return t * t * (3.0f - 2.0f * t);
}

// Relies on the order of the enum: Open and every stage declared after it count as having the lid
// open.
bool LidStage(FinalCoinStage stage) {
    return stage >= FinalCoinStage::Open;
}

class PodiumPileRelease : public IFinalCoinRelease {
public:
    bool ReleaseFromPile(GranularCoinPile* pile) override { return FinalCoinSequence::ReleaseFromPile(pile); }
};

} // namespace

std::unique_ptr<IFinalCoinRelease> FinalCoinSequence::PileRelease() {
    return std::make_unique<PodiumPileRelease>();
}

bool FinalCoinSequence::ReleaseFromPile(GranularCoinPile* pile) {
    GranularPileModel* model = pile != nullptr ? pile->Model() : nullptr;
    if (model == nullptr || model->Remaining() != 1) {
        return false;
    }
    const int cells = model->Size() * model->Size();
    // The coin may lie in any column, so the whole grid is tried until one gives it. The extracted
    // pose is dropped, as the podium shows a coin object of its own.
    for (int cell = 0; cell < cells; ++cell) {
        GranularCoinPose coin;
        if (model->ExtractTop(cell, coin)) {
            pile->RefreshCollision();
            pile->RefreshInstances();
            return true;
        }
    }
    return false;
}

void FinalCoinSequence::Initialize(GameProgressManager* progress, CoinFieldManager* field, GranularCoinPile* pile,
                                   IVaultHud* hud, GameAudio* audio, engine::Transform* player) {
    _progress = progress;
    _field = field;
    _pile = pile;
    _hud = hud;
    _audio = audio;
    _player = player != nullptr ? &player->GetGameObject() : nullptr;
    engine::Vector3 base = engine::Vec3::Zero;
    if (field != nullptr) {
        base = field->GetTransform().Position();
    } else if (pile != nullptr) {
        base = pile->GetTransform().Position();
    }
    GetTransform().SetPosition(base + 0.03f * engine::Vec3::Up);
    // A repeated call rebinds everything above but must not add a second set of parts and voices.
    if (!_built) {
        Build();
        _liftSound = MakeVoice("ContraptionMoving", true);
        _lidSound = MakeVoice("OpeningFinalCoin", false);
        _built = true;
    }
    // Dropped before the null test, so that a later call without a run does not go on following
    // the earlier one.
    _progressChanged.Reset();
    _runRestored.Reset();
    if (progress != nullptr) {
        _progressChanged = progress->ProgressChanged().Subscribe([this] { Sync(); });
        _runRestored = progress->RunRestored().Subscribe([this] { RestorePose(); });
    }
    RestorePose();
}

// Tells whether the podium may present its coin, not whether one left the stock: with a count of 0
// nothing is taken and the answer is still true. Only a failed release of a single remaining coin
// gives false, and the stage then stays Locked for the next Sync to try again. Sync has already
// tested _progress, which the error text reads.
bool FinalCoinSequence::ReleaseLastCoin() {
    CoinFieldManager* field = _field.Get();
    GranularCoinPile* pile = _pile.Get();
    int inStock = 0;
    if (field != nullptr) {
        inStock = field->TotalRemaining();
    } else if (pile != nullptr && pile->Model() != nullptr) {
        inStock = pile->Model()->Remaining();
    }
    if (inStock == 1) {
        return field != nullptr ? field->ReleaseFinalCoin() : ReleaseFromPile(pile);
    }
    // 999,999 banked leaves exactly one coin in the stock; anything else is a conservation fault elsewhere. The run
    // must still be able to finish, so the podium presents its coin anyway.
    if (inStock > 1 && !_conservationReported) {
        _conservationReported = true;
        engine::Log::Error("The final coin is presented with " + std::to_string(inStock) +
                           " coins left in the stock while the run has collected " +
                           std::to_string(_progress->CollectedCoins()) + "; one was expected.");
    }
    return true;
}

void FinalCoinSequence::Sync() {
    GameProgressManager* progress = _progress.Get();
    if (_syncing || progress == nullptr) {
        return;
    }
    // Should PresentFinalCoin raise ProgressChanged, the nested call returns at once, and this one
    // goes on to set the coin and light from the new state.
    _syncing = true;
    // ReleaseLastCoin stands last because it changes the stock; it must not run unless the first
    // two tests hold.
    if (progress->FinalCoinReady() && progress->FinalCoinStage() == FinalCoinStage::Locked && ReleaseLastCoin()) {
        progress->PresentFinalCoin();
        if (GameAudio* audio = _audio.Get(); audio != nullptr) {
            audio->PlayPileImpact(7.0f);
        }
    }
    if (_coin != nullptr) {
        _coin->SetActive(progress->PodiumCoinCount() == 1);
    }
    if (engine::Light* light = _light.Get(); light != nullptr) {
        light->SetEnabled(progress->FinalCoinReady());
    }
    _syncing = false;
}

void FinalCoinSequence::RestorePose() {
    const GameProgressManager* progress = _progress.Get();
    // Read before Sync, which may itself move the run from Locked to Presented. A run already past
    // Locked gets the finished reveal, while one that is presented during this call starts at 0
    // and plays the whole rise.
    const FinalCoinStage before = progress != nullptr ? progress->FinalCoinStage() : FinalCoinStage::Locked;
    Sync();
    const FinalCoinStage after = progress != nullptr ? progress->FinalCoinStage() : FinalCoinStage::Locked;
    _reveal = before != FinalCoinStage::Locked ? RevealSeconds : 0.0f;
    _lidAngle = LidStage(after) ? 1.0f : 0.0f;
    StopSounds();
    ApplyPose();
}

std::optional<std::string> FinalCoinSequence::Prompt() const {
    const GameProgressManager* progress = _progress.Get();
    if (!PresentationReady()) {
        return "Final coin podium rising — stand clear";
    }
    if (progress == nullptr) {
        return std::nullopt;
    }
    switch (progress->FinalCoinStage()) {
    case FinalCoinStage::Presented:
        return "E  •  Open the final coin lid";
    case FinalCoinStage::Open:
        if (!LidFullyOpen()) {
            return "Opening lid…";
        }
        if (progress->CarriedCoins() < progress->CarryCapacity()) {
            return "E  •  Take the final coin";
        }
        return "Bank your carried coins to make room";
    default:
        return std::nullopt;
    }
}

void FinalCoinSequence::Interact() {
    GameProgressManager* progress = _progress.Get();
    if (!PresentationReady() || progress == nullptr) {
        return;
    }
    // The return keeps one press from both opening the lid and reaching for the coin.
    if (progress->OpenFinalCoinLid()) {
        if (engine::AudioSource* voice = _lidSound.Get(); voice != nullptr) {
            voice->SetVolume(1.0f);
            voice->Stop();
            voice->Play();
        }
        return;
    }
    if (LidFullyOpen() && progress->CollectFinalCoin()) {
        if (GameAudio* audio = _audio.Get(); audio != nullptr) {
            audio->PlayCollection(1, ToolId::Hands);
        }
        if (IVaultHud* hud = _hud.Get(); hud != nullptr) {
            hud->ShowPickup(1);
        }
    }
}

void FinalCoinSequence::Update() {
    Tick(engine::Time::deltaTime());
}

void FinalCoinSequence::Tick(float seconds) {
    const GameProgressManager* progress = _progress.Get();
    const IVaultHud* hud = _hud.Get();
    // The clocks stand still while the voices are paused, not stopped, so movement and sound go on
    // together from the same point.
    if (seconds <= 0.0f || progress == nullptr || (hud != nullptr && hud->BlocksSimulation()) ||
        !RunServices::SimulationFocus().SimulationHasFocus() || RunServices::SteamOverlayOpen()) {
        PauseSounds();
        return;
    }
    const FinalCoinStage stage = progress->FinalCoinStage();
    if (stage != FinalCoinStage::Locked && _reveal < RevealSeconds) {
        const engine::GameObject* player = _player.Get();
        // Without a player the offset lies far outside the box, so nothing holds the reveal.
        const engine::Vector3 offset = player != nullptr ? player->GetTransform().Position() - GetTransform().Position()
                                                         : engine::Vector3{100.0f, 100.0f, 100.0f};
        // The box reaches 0.1 m past each side of the 3.1 by 2.7 m hatch frame. A player inside it
        // stops the clock midway as well as at the start, and the reveal goes on from there once
        // the player leaves.
        if (std::abs(offset.x) < HatchClearance.x && std::abs(offset.y) < HatchClearance.y &&
            std::abs(offset.z) < HatchClearance.z) {
            if (engine::AudioSource* voice = _liftSound.Get(); voice != nullptr) {
                voice->Pause();
            }
            return;
        }
        _reveal = std::min(RevealSeconds, _reveal + seconds);
    }
    // The lid waits for the full rise; a step of 0.022 s then adds 0.02.
    if (_reveal >= RevealSeconds && LidStage(stage)) {
        _lidAngle = std::min(1.0f, _lidAngle + seconds / LidOpeningSeconds);
    }
    ApplyPose();
    // Silent while the floor lids part, and faded over the last 0.2 s: at 3.9 s the factor is 0.5.
    UpdateMotionSound(_liftSound.Get(), _reveal > FloorLidSeconds && _reveal < RevealSeconds,
                      engine::Mathf::Clamp01((RevealSeconds - _reveal) / 0.2f));
    UpdateMotionSound(_lidSound.Get(), _reveal >= RevealSeconds && LidStage(stage) && _lidAngle < 1.0f,
                      engine::Mathf::Clamp01((1.0f - _lidAngle) / 0.15f));
}

// Sets the volume anew on each moving tick, so a changed volume setting is heard mid-movement:
// with both settings at 0.5 and no fade it is 0.7 * 0.5 * 0.5 = 0.175.
void FinalCoinSequence::UpdateMotionSound(engine::AudioSource* voice, bool moving, float fade) {
    if (voice == nullptr) {
        return;
    }
    if (!moving) {
        voice->Stop();
        return;
    }
    const GameAudio* audio = _audio.Get();
    const float level = audio != nullptr ? 0.7f * audio->MasterVolume() * audio->EffectsVolume() : 0.35f;
    voice->SetVolume(fade * level);
    if (voice->Clip() == nullptr) {
        return;
    }
    // Undoes a pause made by Tick. Only a looping voice is started here; the lid's clip is started
    // by Interact and must not repeat if it ends before the lid stops.
    voice->UnPause();
    if (voice->Loop() && !voice->IsPlaying()) {
        voice->Play();
    }
}

void FinalCoinSequence::ApplyPose() {
    if (_podium == nullptr) {
        return;
    }
    // Fully open, a lid's centre is at 0.67 + 1.42 = 2.09 and its inner edge at 1.425, just clear
    // of the dark well's half width of 1.42.
    const float slide = 1.42f * Smooth(_reveal / FloorLidSeconds);
    _leftHatch->GetTransform().SetLocalPosition({-0.67f - slide, 0.07f, 0.0f});
    _rightHatch->GetTransform().SetLocalPosition({0.67f + slide, 0.07f, 0.0f});
    // Runs from -2.25 to 0.12. Before 1.5 s the fraction is negative and clamps to 0, which keeps
    // the podium down while the lids part; at 2.75 s it is 0.5 and the height -1.065.
    const float rise = 2.37f * Smooth((_reveal - FloorLidSeconds) / (RevealSeconds - FloorLidSeconds)) - 2.25f;
    _podium->GetTransform().SetLocalPosition({0.0f, rise, 0.0f});
    _lid->GetTransform().SetLocalRotation(engine::Quat::AngleAxis(112.0f * Smooth(_lidAngle), engine::Vec3::Right));
}

engine::Vector3 FinalCoinSequence::CoinDisplayPosition() const {
    return _coin != nullptr ? _coin->GetTransform().Position() : GetTransform().Position();
}

// Power 0 gives the colour and intensity that Build sets, and hides the coin again unless the run
// has it on the podium. Power 1 gives (0.18, 1.0, 0.62) at intensity 10.
void FinalCoinSequence::ShowCurse(float power) {
    const float p = engine::Mathf::Clamp01(power);
    const GameProgressManager* progress = _progress.Get();
    if (_coin != nullptr) {
        _coin->SetActive(power > 0.0f || (progress != nullptr && progress->PodiumCoinCount() > 0));
        _coin->GetTransform().SetLocalRotation(engine::Quat::AngleAxis(720.0f * power, engine::Vec3::Up));
    }
    if (engine::Light* light = _light.Get(); light != nullptr) {
        light->SetColor({1.0f - 0.82f * p, 0.76f + 0.24f * p, 0.35f + 0.27f * p, 1.0f});
        light->SetIntensity(3.0f + 7.0f * power);
    }
}

void FinalCoinSequence::PauseSounds() {
    for (engine::AudioSource* voice : {_liftSound.Get(), _lidSound.Get()}) {
        if (voice != nullptr) {
            voice->Pause();
        }
    }
}

void FinalCoinSequence::StopSounds() {
    for (engine::AudioSource* voice : {_liftSound.Get(), _lidSound.Get()}) {
        if (voice != nullptr) {
            voice->Stop();
        }
    }
}

void FinalCoinSequence::OnDisable() {
    StopSounds();
}

void FinalCoinSequence::OnDestroy() {
    // The callbacks capture this object, so they must be gone before it is.
    _progressChanged.Reset();
    _runRestored.Reset();
    _materials.clear();
}

} // namespace velmora
