// Frames of the vault's automation on the full pile of 1,000,000 coins: the wall chutes draining with their hum,
// ready beep and lamps (busy and idle), the magnetic shoes and the bag pump while the player walks, and the curse
// ending's refill. Each benchmark runs a fixed number of 1/60 s frames and reports the machine's own work apart from
// the rest of the frame (the pile's flow and refresh, the audio mix), as the median, the 95th percentile and the worst
// frame in milliseconds.
#include "VaultBenchScene.h"

#include "vault/PassiveWallChutes.h"
#include "vault/SalvageAutomation.h"
#include "vault/VaultAssets.h"
#include "vault/VaultCurseEnding.h"

#include "coins/CoinAssets.h"
#include "coins/CoinFieldManager.h"
#include "coins/GranularCoinPile.h"
#include "coins/GranularPileModel.h"
#include "presentation/audio/SoundAssets.h"
#include "run/GameProgressManager.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>
#include <vector>

namespace velmora {
namespace {

constexpr double Frame = 1.0 / 60.0;
constexpr int MeasuredFrames = 600;
constexpr std::int32_t ChuteRoot = 1600;
constexpr std::int32_t ChuteRate = 1601;
constexpr std::int32_t ChuteOverdrive = 1621;
constexpr std::int32_t MagneticShoes = 1308;
constexpr std::int32_t BagPump = 1321;
constexpr std::int32_t EndlessBag = 1103;

/// Times `machine` apart from the rest of each frame, over `frames` frames.
void MeasureFrames(benchmark::State& state, int frames, const std::function<void(int)>& machine) {
    for (auto _ : state) {
        bench::FrameTimes own(frames);
        bench::FrameTimes rest(frames);
        for (int frame = 0; frame < frames; ++frame) {
            own.Time([&] { machine(frame); });
            rest.Time([] { engine::PlayerLoop::RunFrame(Frame); });
        }
        own.Report(state, "machine");
        rest.Report(state, "rest_of_frame");
    }
}

/// A run on the full pile under `level`, with `skills` learned.
GameProgressManager& MakeRun(std::shared_ptr<const LevelDefinition> level, std::vector<std::int32_t> skills) {
    GameProgressManager& run = engine::GameObject::Create("Run state").AddComponent<GameProgressManager>();
    run.SetGameClock([] { return 100.0f; });
    run.ConfigureLevel(std::move(level));
    std::vector<SkillId> learned;
    for (std::int32_t skill : skills) {
        learned.push_back(ToSkillId(skill));
    }
    run.RestoreSkills(learned, true, true);
    return run;
}

struct Automation {
    Automation() {
        CoinAssets::Register();
        engine::RenderSystem::StartHeadless();
        engine::AudioSystem::Initialize();
        SoundAssets::Register();
        VaultAssets::Register();
    }
    ~Automation() { engine::SceneManager::Reset(); }

    bench::FullPile stock;
};

/// Six floors evenly up to 0.8 m under the pile's initial surface, the top floor's chute level with it.
std::vector<float> ChuteFloors(const GranularCoinPile& pile) {
    const float surface = pile.GetTransform().TransformPoint({0.0f, pile.Model()->InitialSurfaceHeight(), 0.0f}).y;
    const float spacing = (surface - 0.8f) / 5.0f;
    std::vector<float> floors;
    for (int i = 0; i < 6; ++i) {
        floors.push_back(spacing * static_cast<float>(i));
    }
    return floors;
}

/// Argument 1: 3,000 coins a second to drain (50 a frame); 0: the base coin a second, so most frames only hum.
void BM_WallChuteFrame(benchmark::State& state) {
    Automation vault;
    AuthoredSkill rate = bench::Node(ChuteRate, 6, ChuteRoot);
    rate.bonuses.ChuteGrowth = state.range(0) != 0 ? std::log(3000.0f) : 0.0f;
    GameProgressManager& run = MakeRun(bench::Level({rate, bench::Node(ChuteOverdrive, 6, ChuteRoot)}),
                                       {ChuteRoot, ChuteRate, ChuteOverdrive});
    GranularCoinPile& pile = *vault.stock.pile;
    const engine::Vector3 wall = pile.GetTransform().TransformPoint({0.0f, 0.0f, pile.Model()->Depth() * 0.5f});
    engine::GameObject& ear = engine::GameObject::Create("Player camera");
    ear.GetTransform().SetPosition(wall + engine::Vector3{0.0f, 3.0f, -6.0f});
    auto& chutes = engine::GameObject::Create("Automatic wall chutes").AddComponent<PassiveWallChutes>();
    const std::vector<float> floors = ChuteFloors(pile);
    chutes.Initialize(&run, &pile, vault.stock.field, nullptr, nullptr, floors, nullptr, &ear.GetTransform());
    // The frame loop would run the chutes a second time; they are timed on their own.
    chutes.SetEnabled(false);
    engine::PlayerLoop::RunFrame(Frame);
    const std::int32_t money = run.Money();
    MeasureFrames(state, MeasuredFrames, [&](int) { chutes.Update(); });
    state.counters["chutes"] = static_cast<double>(chutes.Mounts().size());
    state.counters["banked_per_frame"] = static_cast<double>(run.Money() - money) / MeasuredFrames;
    state.counters["overdrive_ready"] = run.ChuteOverdriveReady() ? 1.0 : 0.0;
}
BENCHMARK(BM_WallChuteFrame)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);

/// The shoes pulling coins while the player walks a loop over the pile, and the pump banking the bag.
void BM_SalvageFrame(benchmark::State& state) {
    Automation vault;
    AuthoredSkill bag = bench::Node(EndlessBag, 1, 1100);
    bag.bonuses.CarryGrowth = std::log(40.0f);
    AuthoredSkill pump = bench::Node(BagPump, 3, 1300);
    pump.bonuses.PumpFraction = 0.05f;
    GameProgressManager& run = MakeRun(bench::Level({bag, bench::Node(MagneticShoes, 3, 1300), pump}),
                                       {1100, EndlessBag, 1300, MagneticShoes, BagPump});
    CoinFieldManager& field = *vault.stock.field;
    engine::GameObject& player = engine::GameObject::Create("Player");
    const auto surfaceAt = [&field](float angle) {
        int column = 0;
        int row = 0;
        field.TryGetColumn({4.0f * std::cos(angle), 0.0f, 4.0f * std::sin(angle)}, column, row);
        return field.GetColumnSurfacePosition(column, row);
    };
    player.GetTransform().SetPosition(surfaceAt(0.0f));
    run.CollectCoinsImmediately(500);
    auto& salvage = engine::GameObject::Create("Automatic wall chutes").AddComponent<SalvageAutomation>();
    salvage.Initialize(&run, vault.stock.pile, &field, &player.GetTransform(), nullptr, nullptr, nullptr);
    salvage.SetEnabled(false);
    engine::PlayerLoop::RunFrame(Frame);
    // Three metres a second round a circle of 4 m, long enough for the pump's timed cycles.
    MeasureFrames(state, 4 * MeasuredFrames, [&](int frame) {
        player.GetTransform().SetPosition(surfaceAt(0.75f * static_cast<float>(frame * Frame)));
        salvage.Tick(static_cast<float>(Frame), false, true);
    });
    state.counters["banked"] = run.Money();
    state.counters["carried"] = run.CarriedCoins();
}
BENCHMARK(BM_SalvageFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

/// The curse ending's refill from 3.2 s to 7.2 s: the ending's own step (which sets the presentation copy's fill)
/// timed apart from the rest of the frame (where the copy refreshes its coins), against the frame before the ending.
void BM_CurseEndingRefillFrame(benchmark::State& state) {
    Automation vault;
    GameProgressManager& run = MakeRun(bench::Level({}), {});
    run.BankWorldCoins(GameProgressManager::OrdinaryCoinGoal);
    run.PresentFinalCoin();
    run.OpenFinalCoinLid();
    run.CollectFinalCoin();
    run.DepositCoins(1, true);
    engine::GameObject& eye = engine::GameObject::Create("Player camera");
    auto& camera = eye.AddComponent<engine::Camera>();
    auto& ending = engine::GameObject::Create("Final coin vault hatch").AddComponent<VaultCurseEnding>();
    ending.Initialize(&run, vault.stock.pile, nullptr, &camera, nullptr, nullptr, nullptr, nullptr);
    constexpr int RefillFrames = 240;
    bench::FrameTimes before(RefillFrames);
    for (int frame = 0; frame < RefillFrames; ++frame) {
        before.Time([] { engine::PlayerLoop::RunFrame(Frame); });
    }
    before.Report(state, "frame_before_ending");
    ending.Begin();
    ending.Tick(VaultCurseEnding::RefillStartsAt);
    // Stepped here, not by the frame loop, so that its own work is timed apart.
    ending.SetEnabled(false);
    MeasureFrames(state, RefillFrames, [&ending](int) { ending.Tick(static_cast<float>(Frame)); });
    state.counters["refill_fraction"] = ending.RefillFraction();
}
BENCHMARK(BM_CurseEndingRefillFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace velmora
