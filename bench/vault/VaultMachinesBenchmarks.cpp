// One frame of the vault's machines on the full pile of 1,000,000 coins: six stations from the station template,
// one banking a large bag at the top presentation speed, one pulling pile coins in during a gold rush and four
// waiting for their rank, each with its counter, animation, lamp and path coins; and the risen final-coin podium.
#include "VaultBenchScene.h"

#include "vault/DepositMachine.h"
#include "vault/DepositMachineVisual.h"
#include "vault/FinalCoinSequence.h"
#include "vault/VaultAssets.h"

#include "coins/CoinAssets.h"
#include "coins/CoinFieldManager.h"
#include "coins/GranularCoinPile.h"
#include "coins/GranularPileModel.h"
#include "run/GameProgressManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace velmora {
namespace {

constexpr float Frame = 1.0f / 60.0f;
constexpr std::int32_t GoldRush = 1208;
constexpr std::int32_t FastDeposit = 1230;
constexpr std::int32_t EndlessBag = 1103;

/// The vault with the skills the machines are timed under: a bag of 1,000,000, deposits 1,000 times faster and
/// the gold rush.
std::shared_ptr<const LevelDefinition> BenchLevel() {
    AuthoredSkill bag = bench::Node(EndlessBag, 1, 1100);
    bag.bonuses.CarryGrowth = std::log(40000.0f);
    AuthoredSkill fast = bench::Node(FastDeposit, 2, 1200);
    fast.bonuses.DepositGrowth = std::log(1000.0f);
    return bench::Level({bag, bench::Node(GoldRush, 2, 1200), fast});
}

struct VaultMachines {
    /// With `intake`, the gold-rush station pulls coins from the pile; without, it only shows the rush.
    explicit VaultMachines(bool intake) {
        CoinAssets::Register();
        VaultAssets::Register();
        pile = stock.pile;
        field = stock.field;

        run = &engine::GameObject::Create("Run state").AddComponent<GameProgressManager>();
        run->SetGameClock([] { return 100.0f; });
        run->ConfigureLevel(BenchLevel());
        run->RestoreSkills(std::vector<SkillId>{ToSkillId(1100), ToSkillId(EndlessBag), ToSkillId(1200),
                                                ToSkillId(GoldRush), ToSkillId(FastDeposit)},
                           true, true);
        // A first bag banked starts the gold rush, which the still game clock never ends.
        run->CollectCoinsImmediately(200000);
        run->DepositCoins(200000, true);

        player = &engine::GameObject::Create("Player");
        const engine::Vector3 middle = pile->GetTransform().TransformPoint(pile->Model()->Center(28 + 28 * 56));
        for (int i = 0; i < 6; ++i) {
            engine::GameObject* object = engine::SceneManager::Instantiate(VaultAssets::StationTemplatePath);
            object->GetTransform().SetPosition(i == 1 ? middle : engine::Vector3{-20.0f + 4.0f * i, 0.0f, -20.0f});
            stations[i] = object->GetComponent<DepositMachine>();
            stations[i]->Configure(DepositMachine::DefaultCoinsPerSecond, i < 2 ? 0 : 1);
            stations[i]->Initialize(run, &player->GetTransform(), nullptr);
            stations[i]->SetFeedback(nullptr, nullptr, nullptr, i == 1 && intake ? field : nullptr);
            visuals[i] = object->GetComponent<DepositMachineVisual>();
        }
        player->GetTransform().SetPosition(stations[0]->GetTransform().Position() + engine::Vector3{0.0f, 0.0f, -1.5f});

        podiumRun = &engine::GameObject::Create("Podium run state").AddComponent<GameProgressManager>();
        podiumRun->BankWorldCoins(GameProgressManager::OrdinaryCoinGoal);
        podium = &engine::GameObject::Create("Final coin vault hatch").AddComponent<FinalCoinSequence>();
        podium->Initialize(podiumRun, nullptr, nullptr, nullptr, nullptr, nullptr);
        podium->Tick(4.0f);
        podium->Interact();
    }
    ~VaultMachines() { engine::SceneManager::Reset(); }

    void Step() {
        if (run->CarriedCoins() == 0 && run->UnclaimedWorldCoins() > 20000) {
            run->CollectCoinsImmediately(10000);
        }
        stations[0]->SetInteractionHeld(true);
        for (int i = 0; i < 6; ++i) {
            stations[i]->Tick(Frame, false);
            visuals[i]->AdvancePresentation(Frame);
        }
        podium->Tick(Frame);
    }

    bench::FullPile stock;
    GranularCoinPile* pile = nullptr;
    CoinFieldManager* field = nullptr;
    GameProgressManager* run = nullptr;
    GameProgressManager* podiumRun = nullptr;
    engine::GameObject* player = nullptr;
    std::array<DepositMachine*, 6> stations{};
    std::array<DepositMachineVisual*, 6> visuals{};
    FinalCoinSequence* podium = nullptr;
};

/// Argument 1: the gold rush takes coins from the full pile; 0: the machines alone.
void BM_VaultMachinesFrame(benchmark::State& state) {
    VaultMachines vault(state.range(0) != 0);
    vault.Step();
    for (auto _ : state) {
        vault.Step();
    }
    state.counters["presentation speed"] = vault.stations[0]->PresentationSpeedMultiplier();
    state.counters["gold rush"] = vault.stations[1]->GoldRushWorking() ? 1.0 : 0.0;
}
BENCHMARK(BM_VaultMachinesFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace velmora
