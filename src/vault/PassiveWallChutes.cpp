/*
 * Pulls coins out of the pile through the wall chutes and banks them. Initialize places the chutes
 * and gives each two voices, keeping floors, mounts, intakes and lamps in parallel lists that
 * share one index. Update works out whether the frame is blocked, handles the overdrive key and
 * hands the step to Tick, which turns earned credit into a budget that Drain spends from the top
 * chute down. Rank changes and a restored run arrive through subscriptions and switch the mounts
 * and voices.
 */
#include "vault/PassiveWallChutes.h"

#include "vault/WallChutePlacement.h"

#include "coins/CoinFieldManager.h"
#include "coins/GranularCoinPile.h"
#include "coins/GranularPileModel.h"
#include "input/GameInput.h"
#include "presentation/PresentationSettings.h"
#include "presentation/audio/GameAudio.h"
#include "presentation/audio/MenuAudio.h"
#include "presentation/audio/SoundPaths.h"
#include "run/GameProgressManager.h"
#include "run/RunServices.h"
#include "tools/coins/CosmeticCoinPool.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Profiler.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace velmora {

namespace {

constexpr const char* DrainMarker = "Velmora.Chutes.Drain";
constexpr const char* BeepPath = "Sounds/Beep";
constexpr std::size_t FeedbackCapacity = 8;
/// Where flying coins aim before the intake, in the intake's frame.
constexpr engine::Vector3 IntakeApproach{0.0f, 0.36f, -0.95f};
/// Metres a second a drained coin flies; its flight lasts 0.45 to 1.2 s.
constexpr float FlightSpeed = 18.0f;
constexpr float ShortestFlight = 0.45f;
constexpr float LongestFlight = 1.2f;
constexpr float LegacyFlight = 0.65f;
constexpr float Infinity = std::numeric_limits<float>::infinity();

// Numbers count down from the top: with three floors given, the lowest becomes 02 and the highest
// 00.
std::string FloorName(std::size_t highestFirst) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%02zu", highestFirst);
    return std::string("Wall chute - floor ") + digits;
}

} // namespace

void PassiveWallChutes::Initialize(GameProgressManager* progress, GranularCoinPile* pile, CoinFieldManager* field,
                                   CosmeticCoinPool* flights, IVaultHud* hud, std::span<const float> floors,
                                   GameAudio* audio, engine::Transform* listener) {
    if (_progress.Get() != nullptr) {
        return;
    }
    _progress = progress;
    _pile = pile;
    _field = field;
    _flights = flights;
    _hud = hud;
    _audio = audio;
    _listener = listener != nullptr ? &listener->GetGameObject() : nullptr;
    _feedback.reserve(FeedbackCapacity);
    // Ascending order is required: PlaceChutes takes the next entry as a floor's ceiling, and
    // Drain walks the list backwards to start at the top.
    std::vector<float> sorted(floors.begin(), floors.end());
    std::sort(sorted.begin(), sorted.end());
    PlaceChutes(sorted, floors.size());
    MakeVoices();
    if (progress != nullptr) {
        _progressChanged = progress->ProgressChanged().Subscribe([this] { Refresh(); });
        _runRestored = progress->RunRestored().Subscribe([this] { ResetRun(); });
    }
    // Comes after placement, because Refresh switches only the mounts that exist and then skips
    // until the rank changes.
    Refresh();
}

// Fills the four parallel lists, one entry per chute placed. Without a pile model there is no wall
// to measure, so no chute is made and Tick stays gated.
void PassiveWallChutes::PlaceChutes(std::span<const float> floors, std::size_t given) {
    const GranularCoinPile* pile = _pile.Get();
    const GranularPileModel* model = pile != nullptr ? pile->Model() : nullptr;
    if (model == nullptr) {
        return;
    }
    const engine::Transform& frame = pile->GetTransform();
    const WallChutePlacement placement(pile->GetGameObject().GetScene());
    // The far wall lies half the depth along the pile's own forward axis, converted here to world
    // space.
    const engine::Vector3 wall = frame.TransformPoint({0.0f, 0.0f, model->Depth() * 0.5f});
    const float surface = frame.TransformPoint(engine::Vec3::Up * model->InitialSurfaceHeight()).y;
    // The absolute value keeps the width positive when the pile's scale is mirrored.
    const float halfWidth = model->Width() * std::abs(frame.LossyScale().x) * 0.5f;
    const engine::Quaternion rotation = frame.Rotation();
    const bool haveTemplate = engine::SceneManager::HasTemplate(TemplatePath);
    if (!haveTemplate && !floors.empty()) {
        engine::Log::Error(std::string("The wall chute template resource \"") + TemplatePath + "\" is missing.");
    }
    for (std::size_t i = 0; i < floors.size(); ++i) {
        // Floors at 0, 4 and 8 give bands of 0 to 4, 4 to 8, and 8 upwards.
        const float ceiling = i + 1 < floors.size() ? floors[i + 1] : Infinity;
        engine::Vector3 spot;
        // A floor without a spot adds nothing to the lists, so in Drain the chute below also
        // covers its band: if 4 is skipped among 0, 4 and 8, the chute at 0 reaches up to 8.
        if (!placement.TryPlace(wall, rotation, floors[i], ceiling, surface, halfWidth, spot)) {
            continue;
        }
        engine::GameObject* chute =
            haveTemplate ? engine::SceneManager::Instantiate(TemplatePath, &GetGameObject()) : nullptr;
        // A bare object stands in when no template instance is available, so the floor still
        // drains; the chute itself then serves as the intake.
        if (chute == nullptr) {
            chute = &engine::GameObject::Create("Wall chute");
            chute->SetParent(&GetGameObject(), false);
        }
        chute->GetTransform().SetPosition(spot);
        chute->GetTransform().SetRotation(rotation);
        chute->SetName(FloorName(given - 1 - i));
        engine::GameObject* intake = chute->FindDescendant("Intake");
        // These lists must grow together, null lamps included, since other methods index one by a
        // position in another.
        _floors.push_back(floors[i]);
        _mounts.push_back(chute);
        _intakes.push_back(intake != nullptr ? intake : chute);
        engine::GameObject* hopper = chute->FindDescendant("Open tapered hopper");
        _overdriveLamps.push_back(hopper != nullptr ? hopper->GetComponent<engine::Renderer>() : nullptr);
    }
}

void PassiveWallChutes::MakeVoices() {
    const std::shared_ptr<engine::AudioClip> hum = engine::Resources::Load<engine::AudioClip>(SoundPaths::VacuumActive);
    const std::shared_ptr<engine::AudioClip> beep = engine::Resources::Load<engine::AudioClip>(BeepPath);
    const auto makeVoice = [](engine::GameObject& intake, const std::shared_ptr<engine::AudioClip>& clip, bool loop,
                              float near, float far, int priority) {
        engine::AudioSource& voice = intake.AddComponent<engine::AudioSource>();
        voice.SetClip(clip);
        voice.SetLoop(loop);
        voice.SetSpatialBlend(1.0f);
        voice.SetRolloffMode(engine::AudioRolloffMode::Linear);
        voice.SetMinDistance(near);
        voice.SetMaxDistance(far);
        // Starts silent; UpdateHum and UpdateReadyBeep set the level from the listener's position
        // before playing.
        voice.SetVolume(0.0f);
        voice.SetPriority(priority);
        return &voice;
    };
    for (engine::GameObject* intake : _intakes) {
        _humSources.push_back(makeVoice(*intake, hum, true, 4.0f, HumRange, 180));
        _readyBeepSources.push_back(makeVoice(*intake, beep, false, 3.0f, ReadyBeepRange, 160));
    }
}

// Applies the chute rank to the mounts, and does nothing while it is unchanged. The initial rank
// of -1 lets a first rank of 0 through, which hides the chutes.
void PassiveWallChutes::Refresh() {
    const GameProgressManager* progress = _progress.Get();
    if (progress == nullptr) {
        return;
    }
    const int rank = progress->CoinChuteRank();
    if (rank == _rank) {
        return;
    }
    _rank = rank;
    for (engine::GameObject* mount : _mounts) {
        mount->SetActive(rank > 0);
    }
    // Without chutes the voices are cut at once instead of fading.
    if (rank <= 0) {
        _humFade = 0.0f;
        StopHum();
        StopReadyBeep();
    }
}

// Credit and flush progress left from the earlier run must not pay out in the restored one.
void PassiveWallChutes::ResetRun() {
    _legacyCredit = 0.0f;
    _legacyFlushProgress = 0.0f;
    _humFade = 0.0f;
    StopHum();
    StopReadyBeep();
    // Makes Refresh apply the rank again even if the restored run has the same one.
    _rank = -1;
    Refresh();
}

void PassiveWallChutes::Update() {
    GameProgressManager* progress = _progress.Get();
    const IVaultHud* hud = _hud.Get();
    bool blocked = !RunServices::SimulationFocus().SimulationHasFocus() || engine::Time::timeScale() <= 0.0f;
    if (!blocked && hud != nullptr) {
        blocked = hud->BlocksSimulation();
    }
    // The key has stricter conditions than the drain: a display that blocks gameplay but not the
    // simulation stops the key while coins keep flowing.
    if (!blocked && progress != nullptr && PresentationSettings::WindowHasFocus() &&
        (hud == nullptr || !hud->BlocksGameplay()) && GameInput::Pressed("Overdrive") &&
        !GameInput::QuickBuyConsumesOverdrive() && progress->ChuteOverdriveUnlocked()) {
        if (progress->TryActivateChuteOverdrive()) {
            MenuAudio::Click();
        } else if (progress->ChuteOverdriveCooldownRemaining() > 0.0f) {
            // Only a running cooldown earns the error sound; other refusals stay silent.
            MenuAudio::Error();
        }
    }
    // After a one-second hitch only 0.25 s is drained. The sounds below use unscaled time, so the
    // hum can still fade out while the time scale is zero.
    Tick(std::min(engine::Time::deltaTime(), MaximumStepSeconds), blocked);
    UpdateHum(engine::Time::unscaledDeltaTime(), blocked);
    UpdateReadyBeep(engine::Time::unscaledDeltaTime(), blocked);
    UpdateOverdriveLamps();
}

bool PassiveWallChutes::PileHoldsCoins() const {
    const GranularCoinPile* pile = _pile.Get();
    return pile != nullptr && pile->Model() != nullptr && pile->Model()->Remaining() > 0;
}

// True when this step must drain nothing. Tick and Drain rely on it: once it returns false, the
// run state and the pile can be dereferenced without another check. The negated comparison also
// rejects a step that is not a number.
bool PassiveWallChutes::Gated(float seconds, bool blocked) const {
    const GameProgressManager* progress = _progress.Get();
    return progress == nullptr || blocked || !(seconds > 0.0f) || !std::isfinite(seconds) || _rank <= 0 ||
           progress->IsComplete() || _mounts.empty() || !PileHoldsCoins();
}

template <class Bank> int PassiveWallChutes::Drain(float flightSeconds, Bank bank) {
    int total = 0;
    for (std::size_t i = _mounts.size(); i-- > 0;) {
        // The lowest chute has no lower limit, so coins lying beneath its floor are still within
        // reach.
        const float floor = i == 0 ? -Infinity : _floors[i];
        const float ceiling = i + 1 < _floors.size() ? _floors[i + 1] : Infinity;
        const engine::Vector3 intake = _intakes[i]->GetTransform().Position();
        // Asked again for each chute, so what the higher ones took is no longer on offer to the
        // lower ones.
        const int wanted = bank.Remaining();
        if (wanted <= 0) {
            break;
        }
        CoinFieldManager* field = _field.Get();
        const int taken = field != nullptr ? field->ExtractWallCoins(intake, floor, ceiling, wanted, _feedback)
                                           : _pile.Get()->ExtractWallCoins(intake, floor, ceiling, wanted, _feedback);
        if (taken <= 0) {
            continue;
        }
        // Banking happens outside the assertion, so it does not depend on the check being compiled
        // in. The coins count from here on; the flights below are only for show.
        [[maybe_unused]] const int banked = bank(taken);
        VELMORA_ASSERT(banked == taken, "every coin a chute takes out of the pile is banked");
        total += taken;
        CosmeticCoinPool* flights = _flights.Get();
        if (flights == nullptr) {
            continue;
        }
        for (const GranularCoinPose& pose : _feedback) {
            // With no fixed time, 9 m takes 0.5 s, 3 m is raised to 0.45 s and 30 m is cut to 1.2
            // s.
            const float seconds = flightSeconds > 0.0f
                                      ? flightSeconds
                                      : std::clamp(engine::Vec3::Distance(pose.Position, intake) / FlightSpeed,
                                                   ShortestFlight, LongestFlight);
            flights->FlyCoin(pose.Position, pose.Rotation, _intakes[i], ToolId::Hands, seconds, {}, true,
                             IntakeApproach);
        }
    }
    return total;
}

int PassiveWallChutes::Tick(float seconds, bool blocked) {
    engine::ProfilerScope sample(DrainMarker);
    if (Gated(seconds, blocked)) {
        return 0;
    }
    GameProgressManager& progress = *_progress.Get();
    if (progress.UsesLegacySkillTree()) {
        return TickLegacy(seconds);
    }
    // Accrued before the budget is read, so this step's share can be spent at once. With 5 coins
    // earned and 3 unclaimed, the budget is 3.
    progress.AccrueChuteDrain(seconds);
    const int budget = std::min(progress.EarnedChuteCoins(), progress.UnclaimedWorldCoins());
    if (budget < 1) {
        return 0;
    }
    // The budget is read again before each chute: a listener of the banking may reserve bag space in between.
    struct ChuteBank {
        GameProgressManager& progress;
        int banked = 0;
        int Remaining() const { return std::min(progress.EarnedChuteCoins(), progress.UnclaimedWorldCoins()); }
        int operator()(int coins) { return progress.BankChuteCoins(coins); }
    };
    return Drain(0.0f, ChuteBank{progress});
}

// The older skill tree's drain keeps its own fractional credit here instead of using the run
// state's.
int PassiveWallChutes::TickLegacy(float seconds) {
    GameProgressManager& progress = *_progress.Get();
    // Fractions carry over: at 2.5 coins a second, a 0.25 s step adds 0.625, so the second step
    // reaches 1.25, spends one coin and keeps 0.25.
    _legacyCredit += progress.CurrentChuteRate() * seconds;
    if (progress.ChuteFlushUnlocked() && progress.ChuteFlushInterval() > 0.0f) {
        // Progress is counted in intervals, so one step can hold several flushes: 0.25 s at an
        // interval of 0.1 s gives 2.5, which adds two batches and keeps 0.5.
        _legacyFlushProgress += seconds / progress.ChuteFlushInterval();
        const float flushes = std::floor(_legacyFlushProgress);
        _legacyFlushProgress -= flushes;
        _legacyCredit += flushes * static_cast<float>(progress.ChuteFlushBatch());
    }
    const float whole = std::floor(_legacyCredit);
    if (whole < 1.0f) {
        return 0;
    }
    // Whole coins leave the credit whether or not the chutes find that many, so only a fraction
    // below one carries over.
    _legacyCredit -= whole;
    const int unclaimed = progress.UnclaimedWorldCoins();
    if (unclaimed <= 0) {
        return 0;
    }
    const int credit = static_cast<int>(std::min(whole, static_cast<float>(unclaimed)));
    struct WorldBank {
        GameProgressManager& progress;
        int credit;
        int banked = 0;
        // With a credit of 5 and 3 coins taken by the first chute, the next may take 2, or fewer
        // if less is left unclaimed.
        int Remaining() const { return std::min(credit - banked, progress.UnclaimedWorldCoins()); }
        int operator()(int coins) {
            const int result = progress.BankWorldCoins(coins);
            banked += coins;
            return result;
        }
    };
    return Drain(LegacyFlight, WorldBank{progress, credit});
}

// Update no longer runs while disabled, so the looping hums have to be silenced here.
void PassiveWallChutes::OnDisable() {
    _humFade = 0.0f;
    StopHum();
    StopReadyBeep();
}

void PassiveWallChutes::OnDestroy() {
    // Both callbacks capture this object, so they are released before it goes.
    _progressChanged.Reset();
    _runRestored.Reset();
}

} // namespace velmora
