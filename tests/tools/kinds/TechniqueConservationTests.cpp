// Every technique, pickup effect, ghost grab, bank pulse and pocket deposit, and a seeded random run of them beside
// the special tools, checked after every step: the coins in the pile, the bag, the bank, the grenade and the spills
// always add up to the coins there were, and no bag reservation outlives a step.
#include "tools/TechniqueScene.h"

#include "run/ToolSkills.h"

#include "engine/input/ScriptedInput.h"
#include "engine/math/SeededRandom.h"

#include <algorithm>
#include <array>
#include <functional>
#include <set>
#include <string>

namespace velmora::test {
namespace {

using engine::ScriptedInput;

// Shared bookkeeping for the conservation tests. The helpers drive a technique either by direct
// calls with a made-up game time or by whole frames, and check the balance after each step, so a
// failure points at the step that lost or made a coin.
class TechniqueConservation : public TechniqueScene {
protected:
    /// Coins wherever they are now.
    int Accounted() {
        // Coins only move between these five places. One taken from the pile and not yet credited
        // elsewhere would show up as a shortfall.
        return PileCoins() + run().CarriedCoins() + run().Money() + run().TrapCoins() + run().SpilledCoins();
    }
    // The expected total includes `outside`, because coins granted straight to the bag raise the
    // sum without leaving the pile. Reservations need a check of their own, since a leftover one
    // does not change the sum.
    void ExpectAccounted() {
        EXPECT_EQ(Accounted(), startCoins + outside);
        EXPECT_EQ(run().ReservedCarryCoins(), 0);
    }
    /// Runs `step` for each of `times` (a technique call at that game time), checking after each.
    void CheckedSteps(std::initializer_list<float> times, const std::function<void(float)>& step) {
        // The times are passed to the step and the clock does not advance, so nothing that runs
        // per frame takes part.
        for (const float now : times) {
            step(now);
            ExpectAccounted();
        }
    }
    void CheckedFrames(int count, double seconds = 1.0 / 60.0) {
        // Stops at the first failure, since an imbalance would otherwise be reported again on
        // every later frame. A failure from earlier in the test also keeps the loop from starting.
        for (int frame = 0; frame < count && !HasFailure(); ++frame) {
            Frame(seconds);
            ExpectAccounted();
        }
    }
    /// Fills the bag with coins that never lay in the pile, counted apart.
    void CarryFromOutside(int coins) { outside += run().CollectCoinsImmediately(coins); }
    /// A spot on the floor beside the player, clear of the pile.
    engine::Vector3 Floor() const { return {Eye().x + 0.6f, 0.0f, Eye().z + 0.3f}; }
    /// Places the pocket bank on the floor beside the player and takes up `tool` again.
    void PlaceBank(ToolId tool) {
        tools->Select(ToolId::Cyclone);
        const ToolDefinition bank = tools->GetEffectiveTool(ToolId::Cyclone);
        AimAt(Floor());
        // A press and a release are enough; the holding call in between is left out.
        tools->Bank().HandleBankPlacement(bank, true, true, false);
        tools->Bank().HandleBankPlacement(bank, false, false, true);
        // A fatal assertion in a helper returns from the helper only. The calling test goes on,
        // with the failure recorded.
        ASSERT_TRUE(run().StationDeployed());
        // Selects the tool explicitly, so the result does not depend on which tool the placement
        // hands back.
        tools->Select(tool);
        ASSERT_EQ(tools->CurrentTool().id, tool);
    }
    /// Sets the grip at `start` and releases it `elapsed` seconds later, checking after each step.
    void Grip(float start, float elapsed) {
        // Two calls with the button held, at the start and halfway, then the release. Comparing
        // floats exactly is sound here because the first entry is `start` itself, unchanged.
        CheckedSteps({start, start + elapsed * 0.5f},
                     [&](float now) { tools->Techniques().HandleProficiencyInput(now, now == start, true, false); });
        CheckedSteps({start + elapsed},
                     [&](float now) { tools->Techniques().HandleProficiencyInput(now, false, false, true); });
    }

    // Stays 0 unless a test calls `CarryFromOutside`, and grows by what the bag really took, not
    // by what was offered.
    int outside = 0;
};

TEST_F(TechniqueConservation, TwoHandedGripsHitAndMissed) {
    Learn({RunSkillNodes::TwoHandedTechnique, GripComboNode});
    Stand(1.0f, ToolId::Hands);
    float start = 10.0f;
    // Holds of different lengths, so that the balance is checked both for grips that hit and for
    // grips that miss.
    for (const float elapsed : {0.75f, 0.3f, 0.72f, 0.9f, 0.8f}) {
        // Spreads the grips over the columns from -4 to +3 around the middle. A start at 10 s
        // gives 10 % 8 = 2 and so column -2.
        AimAt(PileTop(PileSize / 2 - 4 + static_cast<int>(start) % 8, 2));
        Grip(start, elapsed);
        // The next grip waits for the recovery or the release, whichever comes later, plus half a
        // second, so that none is refused for coming too early.
        start = std::max(tools->Techniques().TwoHandedReadyAt(), start + elapsed) + 0.5f;
    }
    EXPECT_LT(PileCoins(), startCoins);
}

class MasterGripConservation : public TechniqueConservation {
protected:
    // The flag is set in the constructor because the framework runs that before `SetUp`, so the
    // inherited set-up already sees it.
    MasterGripConservation() { playsVault = true; }
};

TEST_F(MasterGripConservation, PersistentMasterGripHitsFillTheBagPastItsCapacity) {
    Learn({RunSkillNodes::TwoHandedTechnique, RunSkillNodes::PersistentMasterGrip});
    // Without the persistent grip the rest of the test would prove nothing, so it ends here if the
    // skill is not active.
    ASSERT_TRUE(run().Tools().PersistentMasterGrip());
    Stand(1.0f, ToolId::Hands);
    // Leaves room for three coins, so the hits soon have to go beyond the ordinary capacity. The
    // coins count as `outside` because they never lay in the pile.
    CarryFromOutside(run().CarryCapacity() - 3);
    float start = 10.0f;
    for (int hit = 0; hit < 4; ++hit) {
        // Columns -3, -1, 1 and 3 around the middle, so each hit finds gold the others have not
        // dug away.
        AimAt(PileTop(PileSize / 2 - 3 + 2 * hit, 2));
        // The middle of the sweet window, worked out anew for each hit, so it stays right if a hit
        // changes the window.
        Grip(start, (run().Tools().TwoHandedSweetStart() + run().Tools().TwoHandedSweetEnd()) * 0.5f);
        start = tools->Techniques().TwoHandedReadyAt() + 0.5f;
    }
    EXPECT_GT(run().CarriedCoins(), run().CarryCapacity()) << "the master grip's own carry limit";
    EXPECT_GT(run().Tools().MasterGripBonusLevel(), 0);
}

TEST_F(TechniqueConservation, APowerScoopAndAReleaseBeforeItsCharge) {
    Learn({RunSkillNodes::PowerScoop});
    Stand(1.0f, ToolId::Shovel);
    AimAt(PileTop(PileSize / 2, 3));
    CheckedSteps({10.0f, 10.3f},
                 [&](float now) { tools->Techniques().HandleProficiencyInput(now, now == 10.0f, true, false); });
    // Released after 0.6 s, which is too early: the pile keeps every coin. The second attempt
    // below holds for 0.65 s and does scoop, so the charge is complete between the two.
    CheckedSteps({10.6f}, [&](float now) { tools->Techniques().HandleProficiencyInput(now, false, false, true); });
    EXPECT_EQ(PileCoins(), startCoins);
    CheckedSteps({11.0f, 11.3f},
                 [&](float now) { tools->Techniques().HandleProficiencyInput(now, now == 11.0f, true, false); });
    CheckedSteps({11.65f}, [&](float now) { tools->Techniques().HandleProficiencyInput(now, false, false, true); });
    EXPECT_LT(PileCoins(), startCoins);
}

TEST_F(TechniqueConservation, AJackhammerCraterWithItsEffects) {
    Learn({RunSkillNodes::Jackhammer, RunSkillNodes::HeavyStrike, RunSkillNodes::Aftershock,
           RunSkillNodes::StaticDischarge});
    Stand(1.0f, ToolId::Shovel);
    // There is no release call: the jackhammer strikes while the button is still held, by 0.65 s
    // at the latest.
    CheckedSteps({10.0f, 10.3f, 10.65f},
                 [&](float now) { tools->Techniques().HandleProficiencyInput(now, now == 10.0f, true, false); });
    EXPECT_GT(tools->Techniques().LastJackhammerCoins(), 0);
    // Any discharge the crater set off arrives over the next frames.
    CheckedFrames(120);
}

TEST_F(TechniqueConservation, AMagnetPulseWithTheOrdinaryPullAndTheVolleyOverItsFrames) {
    Learn({RunSkillNodes::MagnetPulse, RunSkillNodes::StaticDischarge});
    Stand(1.0f, ToolId::Magnet);
    AimAt(PileTop(PileSize / 2, 4));
    // Both buttons go down before the same frame, so the pulse and the ordinary pull compete for
    // coins within one step.
    ScriptedInput::PressMouseButton("rightButton");
    ScriptedInput::PressMouseButton("leftButton");
    CheckedFrames(1);
    // A ready time above zero shows that the pulse really fired; without it the remaining frames
    // would only test the ordinary pull.
    ASSERT_GT(tools->Techniques().MagnetPulseReadyAt(), 0.0f);
    ScriptedInput::ReleaseMouseButton("rightButton");
    ScriptedInput::ReleaseMouseButton("leftButton");
    // Two seconds of frames with both buttons up, in which whatever is still on its way has to be
    // accounted for.
    CheckedFrames(120);
    EXPECT_LT(PileCoins(), startCoins);
}

TEST_F(TechniqueConservation, AGuaranteedHeavyStrikeWithItsAftershockAndAPassiveVolley) {
    Learn({RunSkillNodes::HeavyStrike, RunSkillNodes::Aftershock, HeavyNeverRollsNode, RunSkillNodes::StaticDischarge});
    Stand(1.0f, ToolId::Hands);
    const ToolDefinition hands = tools->GetEffectiveTool(ToolId::Hands);
    const engine::Vector3 point = PileTop(PileSize / 2, 3);
    // Makes as many pickups as the guarantee asks for, all at the same game time, so the strike
    // comes from the count and not from time passing.
    for (int pickup = 0; pickup < run().Tools().HeavyStrikeReadyCollections(hands); ++pickup) {
        CheckedSteps({10.0f}, [&](float now) { tools->PickupEffects().ResolvePickupEffects(point, hands, 1, now); });
    }
    EXPECT_GT(tools->PickupEffects().LastHeavyCoins(), 0);
    // The volley's numbers are filled in by hand and it is scheduled directly, so the lightning
    // does not hang on a chance roll.
    PickupEffectStats volley;
    volley.ChainCoins = 40;
    volley.ChainForks = 4;
    volley.ChainJumps = 3;
    volley.ChainRadius = 0.4f;
    volley.ChainRange = 3.0f;
    ASSERT_TRUE(tools->PickupEffects().ScheduleLightning(PileTop(PileSize / 2, 6),
                                                         tools->GetEffectiveTool(ToolId::Magnet), volley, false));
    // Scheduling only queues the volley. Its strikes land during these frames, and each one is
    // checked.
    CheckedFrames(120);
}

TEST_F(TechniqueConservation, GhostGrabsIntoTheBag) {
    Learn({RunSkillNodes::GhostHands, RunSkillNodes::ThreeGhostHands});
    Stand(1.0f, ToolId::Shovel);
    AimAt(PileTop(PileSize / 2, 3));
    // Uneven times, some only 0.02 s apart, so the checks fall at different stages of the grabs.
    CheckedSteps({10.0f, 10.1f, 10.2f, 10.22f, 10.3f, 10.42f, 10.5f, 10.62f, 10.7f},
                 [&](float now) { tools->Ghosts().TickGhostHands(now, true); });
    EXPECT_GT(run().CarriedCoins(), 0);
    // Two ticks with the flag off: the balance must also hold once the grabbing stops.
    CheckedSteps({10.8f, 11.0f}, [&](float now) { tools->Ghosts().TickGhostHands(now, false); });
}

TEST_F(TechniqueConservation, GhostGrabsDeliveredStraightIntoThePlacedBankWithTheBagFull) {
    Learn({RunSkillNodes::GhostHands, RunSkillNodes::PocketBankDeposits, RunSkillNodes::PocketBankDelivery});
    Stand(1.0f, ToolId::Shovel);
    PlaceBank(ToolId::Shovel);
    // With the bag at its capacity, the placed bank is the only way left for a grabbed coin.
    CarryFromOutside(run().CarryCapacity());
    AimAt(PileTop(PileSize / 2, 3));
    ASSERT_TRUE(tools->Ghosts().CanGhostDeliver());
    CheckedSteps({10.0f, 10.22f, 10.6f, 10.82f}, [&](float now) { tools->Ghosts().TickGhostHands(now, true); });
    // Only the gloves can have banked this: the test runs no frames and never ticks the bank, so
    // there are no pulses.
    EXPECT_GT(run().Money(), 0) << "banked by the gloves";
    EXPECT_EQ(run().CarriedCoins(), run().CarryCapacity());
}

TEST_F(TechniqueConservation, BankPulsesAndAPocketDepositOverTheirFrames) {
    Learn({RunSkillNodes::PocketBankDeposits});
    Stand(1.0f, ToolId::Hands);
    PlaceBank(ToolId::Hands);
    // 2.5 s of frames, enough for more than one of the bank's pulses, which come once a second.
    CheckedFrames(150);
    const int pulsed = run().Money();
    EXPECT_GT(pulsed, 0);
    EXPECT_EQ(run().CarriedCoins(), 0) << "pulses bank without the bag";
    // A bag scooped from the pile, then pumped into the bank.
    AimAt(PileTop(PileSize / 2, 2));
    ScriptedInput::PressMouseButton("leftButton");
    // Two seconds of ordinary scooping while the bank goes on pulsing, so bag and bank draw on the
    // same pile at once.
    CheckedFrames(120);
    ScriptedInput::ReleaseMouseButton("leftButton");
    ASSERT_GT(run().CarriedCoins(), 0);
    ScriptedInput::PressKey("e");
    // Four seconds at the pump. The bank may pulse meanwhile and raise the money too, so the
    // deposit is judged by the empty bag and not by the balance.
    CheckedFrames(240);
    ScriptedInput::ReleaseKey("e");
    CheckedFrames(1);
    EXPECT_EQ(run().CarriedCoins(), 0);
}

/// A turn of the random run: what the player does, then lets go.
enum class Move { Primary, Secondary, Grenade, PlaceBank, Deposit, PackUp, Burst, EmptyBag, Count };

// Gathers evidence while the random run plays, so the test can show at the end that each mechanic
// really took part. The largest trapped and spilled amounts are kept because those coins leave
// again and the final values could be zero.
class RandomTechniqueRun : public TechniqueConservation {
protected:
    /// `CheckedFrames`, keeping the first line of every pop-up label shown and the coins the gloves grabbed.
    void WatchedFrames(int count, double seconds = 1.0 / 60.0) {
        for (int frame = 0; frame < count && !HasFailure(); ++frame) {
            // Advances one frame at a time, because the values read below describe only the
            // present moment and could be missed in a longer stretch.
            CheckedFrames(1, seconds);
            // A running sum that is only compared with zero, so it does no harm if the same grab
            // is counted on several frames.
            ghostCoins += tools->Ghosts().LastGhostCoins();
            mostTrapped = std::max(mostTrapped, run().TrapCoins());
            mostSpilled = std::max(mostSpilled, run().SpilledCoins());
            // Counts a pack-up when the bank was there after the previous frame and is not now.
            // This has to come before `placed` is updated, or the change would never be seen.
            packs += placed && !run().StationDeployed() ? 1 : 0;
            placed = run().StationDeployed();
            for (const ProcWidget& label : tools->PickupEffects().ProcWidgets()) {
                // "PERFECT GRIP · STREAK 2\n+14" is a "PERFECT GRIP".
                const std::string title = label.Text.substr(0, label.Text.find('\n'));
                // Without a separator `find` returns `npos` and the whole title is kept. The set
                // then folds repeats and differing streaks into one entry.
                labels.insert(title.substr(0, title.find(" \u00b7")));
            }
        }
    }
    std::set<std::string> labels;
    int ghostCoins = 0;
    int mostTrapped = 0;
    int mostSpilled = 0;
    int packs = 0;
    bool placed = false;
};

TEST_F(RandomTechniqueRun, ToolsTechniquesGhostsAndTheBankAtRandomLoseAndMakeNoCoin) {
    LearnWithSpecialTools({RunSkillNodes::TwoHandedTechnique, GripComboNode, RunSkillNodes::Jackhammer,
                           RunSkillNodes::HeavyStrike, RunSkillNodes::Aftershock, RunSkillNodes::StaticDischarge,
                           RunSkillNodes::MagnetPulse, RunSkillNodes::PocketBankDeposits,
                           RunSkillNodes::PocketBankDelivery, RunSkillNodes::GhostHands, RunSkillNodes::ThreeGhostHands,
                           RunSkillNodes::GhostHandsSearch});
    Stand(1.0f, ToolId::Hands);
    // Each sidestep starts from this spot, so the steps never add up and the player stays within
    // 0.2 m of it.
    const engine::Vector3 feet = player->GetTransform().Position();
    // The order matters: the first three entries are the tools that the favoured draw below picks
    // by index.
    constexpr std::array<ToolId, 11> anyTool{ToolId::Hands,       ToolId::Shovel,   ToolId::Magnet,   ToolId::Cyclone,
                                             ToolId::TinyMagnet,  ToolId::Vacuum,   ToolId::Vortex,   ToolId::CoinRake,
                                             ToolId::CoinRailgun, ToolId::DrillVac, ToolId::TeslaFork};
    constexpr std::array<ToolId, 3> techniqueTools{ToolId::Hands, ToolId::Shovel, ToolId::Magnet};
    // A fixed seed makes each run repeat the same script. Adding, removing or reordering a draw
    // changes all later turns, and with them what the closing expectations find.
    engine::SeededRandom script(15);
    int bankPlacements = 0;
    for (int turn = 0; turn < 200 && !HasFailure(); ++turn) {
        // The integer range leaves out its upper end, just as a draw from 0 to 3 indexes three
        // tools below. `Move::Count` is therefore never drawn, and its case only completes the
        // switch.
        const auto move = static_cast<Move>(script.Range(0, static_cast<int>(Move::Count)));
        if (move == Move::Secondary) {
            // The secondary button is used with the three tools that have a technique, so these
            // turns are not spent on others.
            tools->Select(techniqueTools[static_cast<std::size_t>(script.Range(0, 3))]);
        } else {
            // Half the time a tool whose pickups roll the effects.
            const int pick =
                script.Range(0, 2) == 0 ? script.Range(0, 3) : script.Range(0, static_cast<int>(anyTool.size()));
            // The first three tools come up in about 64 of 100 draws: half directly, and 3 in 11
            // of the other half.
            tools->Select(anyTool[static_cast<std::size_t>(pick)]);
        }
        // A step aside now and then, so the rake strokes.
        player->GetTransform().SetPosition(feet + engine::Vector3{script.Range(-0.2f, 0.2f), 0.0f, 0.0f});
        // Columns from -5 to +5 around the middle and rows 1 to 5, so the digging spreads over the
        // pile.
        AimAt(PileTop(PileSize / 2 + script.Range(-5, 6), script.Range(1, 6)));
        switch (move) {
        case Move::Primary:
            ScriptedInput::PressMouseButton("leftButton");
            WatchedFrames(script.Range(1, 40));
            ScriptedInput::ReleaseMouseButton("leftButton");
            break;
        case Move::Secondary:
            // Long enough at times for the grip's sweet window and the jackhammer's charge.
            ScriptedInput::PressMouseButton("rightButton");
            // 36 to 55 frames are 0.6 to about 0.92 s, which lies on both sides of the 0.65 s that
            // charge the jackhammer.
            WatchedFrames(script.Range(36, 56));
            ScriptedInput::ReleaseMouseButton("rightButton");
            break;
        case Move::Grenade:
            ScriptedInput::PressKey("g");
            WatchedFrames(1);
            ScriptedInput::ReleaseKey("g");
            break;
        case Move::PlaceBank:
            // Skipped while a bank is out, so that a bank seen afterwards was placed in this turn
            // and counts as one placement.
            if (!run().StationDeployed()) {
                tools->Select(ToolId::Cyclone);
                AimAt(Floor());
                ScriptedInput::PressMouseButton("leftButton");
                WatchedFrames(3);
                ScriptedInput::ReleaseMouseButton("leftButton");
                // The bank is placed on release, so one more frame has to run before the result is
                // read.
                WatchedFrames(1);
                bankPlacements += run().StationDeployed() ? 1 : 0;
            }
            break;
        case Move::Deposit:
            ScriptedInput::PressKey("e");
            // Tried whether or not a bank is out or the bag holds anything, so deposits cut short
            // and deposits with nothing to do are covered too.
            WatchedFrames(script.Range(1, 40));
            ScriptedInput::ReleaseKey("e");
            break;
        case Move::PackUp:
            ScriptedInput::PressKey("f");
            // 30 to 79 frames are 0.5 to about 1.3 s: some holds fall short of the one second
            // packing takes, others complete it.
            WatchedFrames(script.Range(30, 80));
            ScriptedInput::ReleaseKey("f");
            break;
        case Move::Burst:
            // Bursts directly, without waiting for the pressure to build. No frame runs here; the
            // frames after the switch check the balance.
            tools->Vacuum().BurstSuction();
            break;
        case Move::EmptyBag:
            // Moves the whole bag into the bank, so that a full bag does not stop the pickups of
            // later turns. The coins stay in the total as money.
            run().PumpCarriedCoins(run().CarriedCoins());
            break;
        case Move::Count:
            break;
        }
        // Runs after every move, so even those without frames of their own are checked. One time
        // in five the frames last 0.1 s, which makes timed effects cover several intervals in one
        // step.
        WatchedFrames(script.Range(1, 12), script.Range(0, 5) == 0 ? 0.1 : 1.0 / 60.0);
    }
    // What the run went through, so it proves what it claims.
    EXPECT_EQ(labels,
              (std::set<std::string>{"HEAVY STRIKE", "JACKHAMMER", "LIGHTNING", "MAGNET PULSE", "PERFECT GRIP"}));
    EXPECT_GT(ghostCoins, 0);
    EXPECT_GT(mostTrapped, 0) << "the grenade held gold";
    EXPECT_GT(mostSpilled, 0) << "a burst spilled the bag";
    // Without a placed bank, the deposit and pack-up turns would have had nothing to act on.
    EXPECT_GT(bankPlacements, 0);
    EXPECT_GT(packs, 0);
    EXPECT_GT(run().Money(), 0);
}

} // namespace
} // namespace velmora::test
