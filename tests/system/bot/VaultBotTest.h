#pragma once

// A scripted player that plays the vault headless through the player's own inputs: the scripted keyboard and mouse
// that feed the input snapshot, the interface's buttons, Interact at stations, the lift's buttons and the podium,
// and the skill tree's learn action. Between actions it may put the body where it wants to stand and turn the view,
// as a player who walked there would; it never moves a coin or books one itself. Every frame it checks that the
// vault's million coins are all accounted for, and it records what the frames cost.

#include "system/bot/RunFigures.h"

#include "screens/menu/MenuTestFixture.h"

#include "online/support/FakeSteamClient.h"

#include "progression/SkillId.h"
#include "progression/ToolId.h"

#include "engine/core/Weak.h"
#include "engine/math/Vector.h"

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace velmora {
class CargoElevator;
class CoinFieldManager;
class DepositMachine;
class FinalCoinSequence;
class FirstPersonController;
class GameProgressManager;
class GameSceneController;
class ToolController;
class VelmoraHUD;
} // namespace velmora

namespace engine {
class Transform;
}

namespace velmora::test {

class VaultBotTest : public MenuTest {
protected:
    static constexpr int Goal = 1000000;

    void SetUp() override;
    void TearDown() override;

    // ----- Frames and checks ----------------------------------------------------------------------------------------

    /// One frame of 1/60 s, timed, then the checks of every frame: every coin of the vault lies in the pile, the
    /// bag, the trap, a spill, on the podium or in the bank, or flies toward the bag under a reservation.
    void Step();
    void Steps(int count);
    /// Steps until `done` holds, at most `frames` frames; fails naming `what` when it never does.
    void StepUntil(const std::function<bool()>& done, int frames, const std::string& what);
    /// Names the part of the run that failures report.
    void Milestone(std::string name);
    /// The failure line's head: the frame, the milestone and the coin sum.
    std::string Where() const;
    /// When the case began, on the wall clock.
    std::chrono::steady_clock::time_point StartedAt() const { return _started; }

    // ----- The vault's pieces -------------------------------------------------------------------------------------

    /// Steps until the vault is composed and finds its pieces.
    void WaitForTheVault();
    bool InVault() const;

    // ----- The player's actions -----------------------------------------------------------------------------------

    /// A click at the middle of the drawn text, through the interface's event queue, then one checked frame.
    void Press(const std::string& text);
    /// The first drawn text that begins with `prefix`; empty when none was drawn.
    static std::string DrawnTextStartingWith(const std::string& prefix);
    void TapKey(const std::string& key);
    /// Puts the body's feet at `feet`, facing `yawDegrees` (0 along +z), as a walk there would leave it.
    void Teleport(const engine::Vector3& feet, float yawDegrees);
    /// Turns the view with the mouse until it points at `target`.
    void LookAt(const engine::Vector3& target);
    /// Learns, through the open skill tree, what the points pay for: the bot's plan in its order, then the rest
    /// cheapest first.
    void LearnWhatThePointsBuy();
    /// Holds the best tool it has into the highest coins within reach until the bag is full or nothing is left.
    void DigABag();
    /// Presses the chutes' overdrive key whenever the overdrive is ready.
    void FireTheChutesOverdrive();
    /// Puts the pocket bank down beside the highest coins once it is learned, and moves it there when the coins
    /// around it are gone.
    void TendThePocketBank();
    /// Banks the bag at the lowest station the run has unlocked and the lift serves, riding there when it must.
    void BankTheBag();
    /// Rides the lift to `floor` (0 the bottom stop) from inside its car with the cabin button.
    void RideTheLiftTo(int floor);
    /// Opens the podium's lid, takes the final coin and banks it.
    void DeliverTheFinalCoin();
    /// Opens the pause screen and saves; the screen stays open.
    void SaveFromThePauseScreen();
    /// The pause screen's save, then leave to the main menu (or quit and start the engine afresh), Continue, and
    /// the checks that the run came back exactly.
    void SaveLeaveAndContinue(bool restart);
    /// Plays until the bank holds `banked` coins (or the podium shows), saving on the way at `savePoints`.
    void PlayUntilBanked(int banked);
    /// The results, Keep Playing, the curse scene and the next vault.
    void FinishTheVault();

    // ----- What a save must bring back ----------------------------------------------------------------------------

    struct RunRecord {
        int money = 0;
        int banked = 0;
        int carried = 0;
        int collected = 0;
        int completedVaults = 0;
        std::vector<SkillId> skills;
        std::string pile;
        std::vector<int> counters;
    };
    RunRecord Record();
    void ExpectRestored(const RunRecord& saved);
    /// The coins banked over this save's vaults, `money` in this one: what the lifetime ledger should hold.
    std::int64_t ExpectedLedger(int money) const;
    /// Whether the lifetime ledger on disk holds `ExpectedLedger(money)`.
    bool LedgerMatches(int money) const;
    /// The same, as a check that names the two totals.
    void ExpectLedgerMatches(int money);

    // ----- Steam ------------------------------------------------------------------------------------------------

    /// The Steam service on the in-memory client, online but with every board search left unanswered, so a
    /// finished run waits in its board's queue.
    void StartSteamOffline();
    /// The pending time of the run's board, milliseconds; 0 when none waits.
    int PendingRunTime() const;
    /// How many of the vault boards hold a pending run.
    int PendingRuns() const;

    // ----- State --------------------------------------------------------------------------------------------------

    engine::Weak<GameSceneController> composition;
    engine::Weak<GameProgressManager> run;
    engine::Weak<CoinFieldManager> field;
    FirstPersonController* body = nullptr;
    VelmoraHUD* hud = nullptr;
    ToolController* tools = nullptr;
    CargoElevator* lift = nullptr;
    FinalCoinSequence* podium = nullptr;
    engine::Transform* eye = nullptr;

    RunFigures figures;
    /// Frames run by the bot, game seconds played and the milestone failures report.
    long long frame = 0;
    double gameSeconds = 0.0;
    std::string milestone = "start";
    int saves = 0;
    /// Skills in the order the bot learned them, and the coins banked when each was learned.
    std::vector<std::pair<std::string, int>> learned;
    /// Bank levels at which the bot saves, leaves and continues; the entries marked true restart the engine.
    std::vector<std::pair<int, bool>> savePoints;
    /// Wall seconds the run may take before the bot gives up; none: no limit.
    std::optional<double> wallBudgetSeconds;
    /// Coins per game second each tool gave the last time it dug a bag.
    std::map<ToolId, double> toolRates;
    /// The stop the lift's car stands at when the vault is loaded (the lift is not saved), once seen.
    std::optional<int> authoredLiftFloor;
    /// The coins the chutes have drained so far by their rate (about what they banked), for telling them apart
    /// from what the bot digs.
    double chuteCoins = 0.0;
    /// The floors (0 the bottom) the bot has reached by lift.
    std::vector<bool> floorsReached = std::vector<bool>(6, false);

private:
    /// The highest coins the body can stand over, world position of their surface.
    std::optional<engine::Vector3> HighestCoins() const;
    /// The station the bag goes to: the lowest unlocked one whose floor the lift serves, else the top one.
    DepositMachine* StationToBank() const;
    /// The floor (0 the bottom) a station stands on.
    int FloorOf(const DepositMachine& station) const;
    /// Solid ground near `coins` the pocket bank can stand on: a gallery's edge or bare floor.
    std::optional<engine::Vector3> PocketBankSpot(const engine::Vector3& coins) const;
    ToolId ToolToDigWith() const;
    /// Scrolls through the tools until `tool` is in hand.
    void Equip(ToolId tool);
    void HoldPrimaryFor(ToolId tool, int frames);
    int CounterOf(const DepositMachine& station) const;

    /// Columns where a visit dug nothing, and how often.
    std::map<std::pair<int, int>, int> _barren;
    /// The same for squares of columns, keyed by the square's corner column over its side.
    std::map<std::pair<int, int>, int> _barrenAreas;
    bool _saveThisFrame = false;
    /// Bags dug so far, and the bag each tool last dug.
    int _bagsDug = 0;
    std::map<ToolId, int> _lastBagOf;
    int _pocketBankMisses = 0;
    bool _pocketBankGivenUp = false;
    std::chrono::steady_clock::time_point _started;
};

} // namespace velmora::test
