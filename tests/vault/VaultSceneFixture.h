#pragma once

// Scenes for the vault's machines: a real run state on a small level of vault-numbered skills, a small granular pile
// under its coin field holding the vault's last coins, deposit stations, a player's body, and a heads-up display and
// focus rules that the case controls.

#include "coins/PileSceneFixture.h"

#include "vault/IVaultHud.h"

#include "run/ISimulationFocus.h"

#include "engine/math/Vector.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velmora {
class CoinFieldManager;
class DepositMachine;
class DepositStation;
class GameProgressManager;
struct LevelDefinition;
} // namespace velmora

namespace velmora::test {

/// Skills of the vault test level (ids as the vault numbers them).
namespace VaultSkills {
inline constexpr std::int32_t BigBag = 1101;     ///< bag of 250
inline constexpr std::int32_t HugeBag = 1102;    ///< bag of 10,000
inline constexpr std::int32_t EndlessBag = 1103; ///< bag of 1,000,000
inline constexpr std::int32_t GoldRush = 1208;
inline constexpr std::int32_t StationRank = 1211; ///< unlocks stations of rank 1
inline constexpr std::int32_t AutoDeposit = 1217;
inline constexpr std::int32_t FastDeposit = 1230; ///< deposits 1,000 times faster
inline constexpr std::int32_t MagneticShoes = 1308;
inline constexpr std::int32_t BagPump = 1321; ///< a tenth of the bag a cycle
inline constexpr std::int32_t OverflowPump = 1328;
inline constexpr std::int32_t Chutes = 1600; ///< chute rank 1: a coin a second
inline constexpr std::int32_t ChuteOverdrive = 1621;
} // namespace VaultSkills

/// The vault test level: a bag of 25 and the skills above, each under its branch root.
std::shared_ptr<const LevelDefinition> VaultTestLevel();

/// A heads-up display that keeps what the machines tell it.
class RecordingVaultHud : public engine::Component, public IVaultHud {
public:
    bool BlocksGameplay() const override { return blocksGameplay || blocksSimulation; }
    bool BlocksSimulation() const override { return blocksSimulation; }
    bool CanLookDuringLift() const override { return false; }
    void ShowPickup(int amount) override { pickups.push_back(amount); }
    void ShowToolUnavailable(ToolId) override {}
    void SetInteractionPrompt(const std::optional<std::string>&, const std::optional<std::string>&) override {}
    void SetShopPreview(IShopDisplayItem&) override {}
    bool TryBuyTool(IShopDisplayItem&) override { return false; }
    void ShowNotification(const std::string& text, float seconds) override {
        notices.push_back(text);
        noticeSeconds.push_back(seconds);
    }
    void SetActiveDeposit(DepositStation* station) override { activeDeposits.push_back(station); }
    void SetEnding(IVaultCurseEnding* bound) override { ending = bound; }
    void ShowCompletionResults() override { ++resultsShown; }
    void BeginEndingPresentation() override { ++presentations; }
    void EndContinuationFreeze() override { ++freezesEnded; }

    bool blocksSimulation = false;
    /// A screen such as the proficiency tree is open: gameplay stops while the simulation goes on.
    bool blocksGameplay = false;
    IVaultCurseEnding* ending = nullptr;
    int resultsShown = 0;
    int presentations = 0;
    int freezesEnded = 0;
    std::vector<int> pickups;
    std::vector<std::string> notices;
    std::vector<float> noticeSeconds;
    std::vector<DepositStation*> activeDeposits;
};

/// Focus rules the case switches.
class SwitchedFocus : public ISimulationFocus {
public:
    bool SimulationHasFocus() const override { return hasFocus; }
    bool IsSceneLoading() const override { return false; }
    bool hasFocus = true;
};

/// Each case starts from a clean engine with a run state on the vault test level (bag of 25), the recording display
/// and focus rules that have focus.
class VaultScene : public PileScene {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Starts the case over on a fresh engine and run, for tables of cases.
    void FreshScene() {
        TearDown();
        SetUp();
    }
    /// Learns `skills` beside those learned (their prerequisites too).
    void Learn(std::initializer_list<std::int32_t> skills);
    /// Puts coins taken from the vault into the bag.
    void Carry(std::int32_t coins);
    /// A coin field at the origin running a level pile of 8 x 8 columns of `coinsPerColumn` coins (about 2 m a
    /// side); the run has collected and banked every other coin of the vault in one bag, which starts a gold rush
    /// when the skill is learned.
    void MakeStock(int coinsPerColumn);
    /// The final coin in the bag beside `recovered` other coins, with `spilled` coins still lying in a spill and
    /// every other coin banked.
    void CarryFinalCoin(std::int32_t recovered, std::int32_t spilled);
    /// A station of `rank` at `position`, initialised with the run, the player (when made) and the display, and given
    /// the coin field (when made).
    DepositMachine& MakeStation(const engine::Vector3& position, int rank = 0);
    /// The player's body at `position`.
    engine::GameObject& MakePlayer(const engine::Vector3& position);
    /// Coins left in the pile.
    int PileCoins() const;

    GameProgressManager& run() { return *_run; }

    RecordingVaultHud* hud = nullptr;
    SwitchedFocus focus;
    CoinFieldManager* field = nullptr;
    GranularCoinPile* stock = nullptr;
    engine::GameObject* player = nullptr;
    /// The game clock the run reads, seconds.
    float now = 100.0f;

private:
    GameProgressManager* _run = nullptr;
};

} // namespace velmora::test
