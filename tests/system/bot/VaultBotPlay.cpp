// What the bot does in the vault: where it stands, what it learns, how it digs, banks, rides the lift and ends the
// vault.
#include "system/bot/VaultBotTest.h"

#include "system/PlayerAim.h"

#include "scenes/vault/GameSceneController.h"
#include "scenes/vault/VaultLayout.h"

#include "coins/CoinFieldManager.h"
#include "coins/GranularCoinPile.h"
#include "coins/GranularPileModel.h"
#include "online/SteamService.h"
#include "progression/SkillDefinition.h"
#include "progression/SkillTreeDefinition.h"
#include "run/GameProgressManager.h"
#include "run/SkillAvailability.h"
#include "screens/hud/ProficiencyScreens.h"
#include "screens/hud/ProficiencyTreeScreen.h"
#include "screens/hud/VelmoraHUD.h"
#include "tools/ToolController.h"
#include "tools/player/FirstPersonController.h"
#include "vault/CargoElevator.h"
#include "vault/DepositMachine.h"
#include "vault/ElevatorControl.h"
#include "vault/FinalCoinSequence.h"

#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/ScriptedInput.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string_view>

namespace velmora::test {

namespace {

/// The skills the bot learns first, in this order: the hands, their ghost hands and banking speed while every point
/// counts, then a bigger bag, the wall chutes (their coins go to the bank without a trip) and the tools' speed. What
/// the plan leaves is learned cheapest first.
constexpr std::string_view LearningPlan[] = {
    "Two at a time", "Quick deposit", "Handling basics", "Fast unloading 1", "Quick fingers 1", "Quick fingers 2",
    "Find your rhythm", "Fast unloading 2", "Flurry 1", "Flurry 2", "Flurry 3", "Flurry 4", "Helping hand",
    "Work gloves", "Light gloves", "Grippy gloves", "Your first bag", "Unlock shovel", "Station upgrade I",
    "Practiced grip", "Extra pair", "Fast unloading 3", "Unlock magnet", "Golden touch", "Busy hands",
    "Deeper bag 1", "Deeper bag 2", "Tight packing 1", "Tight packing 2", "Deeper bag 3", "Fast unloading 4",
    "Station upgrade II", "Deeper bag 4", "Wall chutes", "Flow channels", "Wider intakes", "Smooth lining",
    "Reinforced ducts", "Deeper bag 5", "Quick fingers 3", "All hands on deck", "Open floodgates",
    "Fast unloading 5", "Rapid transfer", "Chute overdrive", "Pressure valves", "Powered pumps", "Flow regulator",
    "Suction turbines", "Overdrive boost", "Helping crew", "Golden helpers", "Tight packing 3", "Tight packing 4",
    "Deeper bag 6", "Heavy flow", "Gold river", "Lucky touch", "Keep rolling", "Quick wrists", "Perfect rhythm",
    "In the zone", "Lucky gloves", "Quick gloves", "Reinforced gloves", "Fortune gloves", "Fast reflexes",
    "Swift gloves", "Light touch",
};
/// Tools the bot never digs with: the grenade leaves its coins in a trap that must be called back, and the pocket
/// bank is put down beside the coins rather than dug with.
constexpr ToolId Unused[] = {ToolId::VacuumGrenade, ToolId::Cyclone};
/// Metres from the highest coins the bot looks for bare ground or a gallery to put the pocket bank on, and the
/// metres it stands back from the spot to put it down or pack it up.
constexpr float PocketBankSearch = 5.0f;
constexpr float PocketBankStandOff = 1.6f;
/// Frames the bot holds the pack-up key (the bank packs after a second).
constexpr int PackFrames = 75;
/// Every this many bags the bot digs with the tool it used longest ago.
constexpr int RetrialEvery = 8;
/// Put-downs that fail before the bot leaves the pocket bank in its bag.
constexpr int PocketBankMisses = 20;
/// Metres above the coins or the floor the bot puts the body's feet.
constexpr float Clearance = 0.2f;
/// Visits from different sides that dig nothing (or never reach the coins) before the bot leaves them alone.
constexpr int BarrenVisits = 4;
/// Columns on a side of the squares in which the bot remembers coins it could not reach: the pile's tall columns
/// stand together (against a wall, under a bench), so one fruitless visit speaks for its neighbours too.
constexpr int AreaColumns = 4;
/// Fruitless visits in a square before the bot leaves it alone while other coins are left.
constexpr int BarrenAreaVisits = 2;
/// Frames per coin above which a visit counts as fruitless for its square.
constexpr int PoorVisitFramesPerCoin = 30;
/// Frames of digging that bring no coin before the bot tries other coins.
constexpr int FruitlessFrames = 90;
/// Metres from the coins the bot stands to dig them.
constexpr float StandOff = 0.8f;
/// Frames without a coin in reach before the bot looks for other coins, unless what it gets meanwhile is at least
/// this share of the tool's rate.
constexpr int OutOfReachFrames = 30;
constexpr double PoorShareOfTheToolsRate = 0.25;
/// The longest the bot digs one bag, in frames, and the seconds it waits for a deposit beyond the station's own.
constexpr int LongestBagFrames = 60 * 60;
constexpr float DepositSlackSeconds = 5.0f;
/// Rounds of digging and banking in a row that bank nothing before the bot calls the run stuck.
constexpr int MostIdleRounds = 12;
/// Presses of Interact at a station before the bot calls its bag unbankable.
constexpr int DepositAttempts = 5;
/// Metres in front of the podium's hatch the bot waits for it and takes the coin.
constexpr float PodiumDistance = 2.2f;
/// Metres beside a station's hopper the bot stands to bank.
constexpr float BankingDistance = 1.8f;

} // namespace

// ----- Moving and looking -------------------------------------------------------------------------------------------

void VaultBotTest::Teleport(const engine::Vector3& feet, float yawDegrees) {
    auto* capsule = body->GetGameObject().GetComponent<engine::CharacterController>();
    capsule->SetEnabled(false);
    body->GetTransform().SetPositionAndRotation(feet, engine::Quat::AngleAxis(yawDegrees, engine::Vec3::Up));
    capsule->SetEnabled(true);
    Step();
}

void VaultBotTest::LookAt(const engine::Vector3& target) {
    for (int i = 0; i < 30 && !HasFatalFailure() && TurnTowards(*eye, target); ++i) {
        Step();
    }
}

// ----- Learning -----------------------------------------------------------------------------------------------------

void VaultBotTest::LearnWhatThePointsBuy() {
    const auto named = [this](std::string_view name) -> const SkillDefinition* {
        for (const SkillDefinition& skill : run->SkillTree().All()) {
            if (skill.Name() == name) {
                return &skill;
            }
        }
        return nullptr;
    };
    const auto next = [&]() -> const SkillDefinition* {
        // The plan first: a step the points do not yet pay for is saved for; a step still locked (a coin gate, a
        // parent further down the plan) is passed over for now.
        for (const std::string_view name : LearningPlan) {
            const SkillDefinition* skill = named(name);
            if (skill == nullptr) {
                ADD_FAILURE() << "the learning plan names no skill called " << name;
                continue;
            }
            const SkillAvailability availability = run->GetSkillAvailability(skill->Id());
            if (availability == SkillAvailability::Affordable) {
                return skill;
            }
            if (availability == SkillAvailability::Unaffordable) {
                return nullptr;
            }
        }
        const SkillDefinition* cheapest = nullptr;
        for (const SkillDefinition& skill : run->SkillTree().All()) {
            if (run->GetSkillAvailability(skill.Id()) == SkillAvailability::Affordable &&
                (cheapest == nullptr || skill.Cost() < cheapest->Cost())) {
                cheapest = &skill;
            }
        }
        return cheapest;
    };
    if (next() == nullptr) {
        return;
    }
    Milestone("learning");
    TapKey("q");
    ASSERT_TRUE(hud->Screens().State().upgradeTreeOpen) << Where() << ": the skill tree did not open";
    ProficiencyTreeScreen& tree = engine::SceneManager::FindObjectOfType<ProficiencyScreens>()->Tree();
    while (const SkillDefinition* skill = next()) {
        const SkillId id = skill->Id();
        const std::string name = skill->Name();
        tree.TryLearnSelectedSkill(id);
        Step();
        ASSERT_TRUE(run->HasSkill(id)) << Where() << ": the tree refused " << name;
        learned.emplace_back(name, run->TotalDepositedCoins());
        if (HasFatalFailure()) {
            return;
        }
    }
    TapKey("q");
    ASSERT_FALSE(hud->Screens().State().upgradeTreeOpen) << Where() << ": the skill tree did not close";
}

// ----- Digging ------------------------------------------------------------------------------------------------------

std::optional<engine::Vector3> VaultBotTest::HighestCoins() const {
    const std::vector<float> floors = VaultLayout::FloorHeights();
    std::optional<engine::Vector3> best;
    const int columns = field->Granular()->Model()->Size();
    for (int x = 0; x < columns; ++x) {
        for (int z = 0; z < columns; ++z) {
            if (field->GetRemainingCoins(x, z) <= 0) {
                continue;
            }
            if (const auto barren = _barren.find({x, z}); barren != _barren.end() && barren->second >= BarrenVisits) {
                continue;
            }
            if (const auto area = _barrenAreas.find({x / AreaColumns, z / AreaColumns});
                area != _barrenAreas.end() && area->second >= BarrenAreaVisits) {
                continue;
            }
            const engine::Vector3 top = field->GetColumnSurfacePosition(x, z);
            // Not in the lift's shaft, and with head room under every gallery above.
            if (std::abs(top.x - VaultLayout::ShaftX) < VaultLayout::ShaftSide &&
                std::abs(top.z - VaultLayout::ShaftZ) < VaultLayout::ShaftSide + VaultLayout::LandingOffset) {
                continue;
            }
            bool covered = false;
            for (int floor = 1; floor < VaultLayout::FloorCount; ++floor) {
                const float slab = floors[static_cast<std::size_t>(floor)] - VaultLayout::SlabThickness;
                covered =
                    covered || (top.z > VaultLayout::GalleryEdgeZ(floor) - 1.0f && slab > top.y && slab < top.y + 2.6f);
            }
            if (!covered && (!best || top.y > best->y)) {
                best = top;
            }
        }
    }
    return best;
}

ToolId VaultBotTest::ToolToDigWith() const {
    ToolId best = ToolId::Hands;
    double bestRate = -1.0;
    // Skills learned since a tool's last bag change what it digs: now and then the tool dug with longest ago gets
    // another bag.
    const bool retrial = _bagsDug % RetrialEvery == RetrialEvery - 1;
    for (const ToolDefinition& row : tools->ToolTuning()) {
        if (!tools->IsUnlocked(row.id) || std::find(std::begin(Unused), std::end(Unused), row.id) != std::end(Unused)) {
            continue;
        }
        // A tool never tried gets its trial first.
        const auto tried = toolRates.find(row.id);
        const double rate = tried == toolRates.end() ? 1e9
                            : retrial                ? -static_cast<double>(_lastBagOf.at(row.id))
                                                     : tried->second;
        if (rate > bestRate) {
            best = row.id;
            bestRate = rate;
        }
    }
    return best;
}

void VaultBotTest::Equip(ToolId tool) {
    for (int scroll = 0; scroll < 20 && tools->CurrentTool().id != tool && !HasFatalFailure(); ++scroll) {
        engine::ScriptedInput::Scroll({0.0f, 1.0f});
        Step();
    }
}

void VaultBotTest::HoldPrimaryFor(ToolId tool, int frames) {
    const ToolDefinition row = tools->GetEffectiveTool(tool);
    const bool held = row.continuous || static_cast<int>(tool) <= static_cast<int>(ToolId::Magnet);
    if (held) {
        engine::ScriptedInput::PressMouseButton("leftButton");
        Steps(frames);
        return;
    }
    // A tool that fires on the press is pressed again each time it can fire.
    const int every = std::max(2, static_cast<int>(std::ceil(row.interval * 60.0f)));
    for (int i = 0; i < frames && !HasFatalFailure(); ++i) {
        if (i % every == 0) {
            engine::ScriptedInput::PressMouseButton("leftButton");
        } else if (i % every == 1) {
            engine::ScriptedInput::ReleaseMouseButton("leftButton");
        }
        Step();
    }
}

void VaultBotTest::FireTheChutesOverdrive() {
    // The key goes down for one frame and up the next; the chutes answer the press.
    if (run->ChuteOverdriveReady() && field->TotalRemaining() > 0) {
        engine::ScriptedInput::PressKey("r");
        Step();
        engine::ScriptedInput::ReleaseKey("r");
    }
}

void VaultBotTest::DigABag() {
    Milestone("digging at " + std::to_string(run->TotalDepositedCoins()) + " banked");
    const ToolId tool = ToolToDigWith();
    Equip(tool);
    // What the bot digs, without the coins the chutes bank meanwhile (they count as collected too).
    const auto dug = [this] { return run->CollectedCoins() - static_cast<int>(chuteCoins); };
    const int before = dug();
    const double started = gameSeconds;
    int spots = 0;
    for (int bag = 0; bag < LongestBagFrames && !run->IsCarryFull() && !HasFatalFailure() && spots < 40;) {
        std::optional<engine::Vector3> coins = HighestCoins();
        if (!coins && !_barrenAreas.empty()) {
            // Only the squares given up on are left: each column there is tried on its own.
            _barrenAreas.clear();
            coins = HighestCoins();
        }
        if (!coins) {
            break;
        }
        ++spots;
        int x = 0;
        int z = 0;
        field->TryGetColumn(*coins, x, z);
        // Stand a short step from the highest coins toward the middle of the hall, facing them, and aim at their top.
        engine::Vector3 toward{-coins->x, 0.0f, -coins->z};
        toward = glm::length(toward) > 0.1f ? glm::normalize(toward) : engine::Vector3{0.0f, 0.0f, -1.0f};
        // Coins a visit could not reach are tried from the other sides next.
        const int visits = _barren[{x, z}];
        toward = engine::Quat::AngleAxis(static_cast<float>(visits) * 90.0f, engine::Vec3::Up) * toward;
        const engine::Vector3 feet{coins->x + toward.x * StandOff, coins->y + Clearance,
                                   coins->z + toward.z * StandOff};
        Teleport(feet, Degrees(std::atan2(-toward.x, -toward.z)));
        const int taken = dug();
        LookAt(*coins);
        // Out of the aim's reach the helpers may still bring coins around the spot: the bot stays while they bring
        // a fair share of what the tool digs.
        const auto poor = [this, tool](int coins, int frames) {
            const auto rate = toolRates.find(tool);
            return rate == toolRates.end() ? coins == 0
                                           : coins * 60.0 < rate->second * frames * PoorShareOfTheToolsRate;
        };
        int outOfReach = 0;
        int outOfReachSince = taken;
        bool everInReach = false;
        int fruitless = 0;
        int got = taken;
        const int visitStart = bag;
        engine::ScriptedInput::PressMouseButton("leftButton");
        while (bag < LongestBagFrames && !run->IsCarryFull() && fruitless < FruitlessFrames && !HasFatalFailure()) {
            HoldPrimaryFor(tool, 6);
            bag += 6;
            FireTheChutesOverdrive();
            if (tools->CoinTargetInRange()) {
                everInReach = true;
                outOfReach = 0;
                outOfReachSince = dug();
            } else if ((outOfReach += 6) >= OutOfReachFrames) {
                if (poor(dug() - outOfReachSince, outOfReach)) {
                    break;
                }
                outOfReach = 0;
                outOfReachSince = dug();
            }
            fruitless = dug() > got ? 0 : fruitless + 6;
            got = dug();
            LookAt(field->GetColumnSurfacePosition(x, z));
        }
        engine::ScriptedInput::ReleaseMouseButton("leftButton");
        const int gained = dug() - taken;
        // Coins the aim never reached count as none, whatever the helpers grabbed around them meanwhile.
        if (gained == 0 || (!everInReach && poor(gained, bag - visitStart))) {
            ++_barren[{x, z}];
        }
        if (!run->IsCarryFull() && gained * PoorVisitFramesPerCoin < bag - visitStart) {
            ++_barrenAreas[{x / AreaColumns, z / AreaColumns}];
        }
    }
    engine::ScriptedInput::ReleaseMouseButton("leftButton");
    Step();
    const double seconds = std::max(gameSeconds - started, 1.0 / 60.0);
    toolRates[tools->CurrentTool().id] = (dug() - before) / seconds;
    _lastBagOf[tools->CurrentTool().id] = _bagsDug++;
}

// ----- The pocket bank ----------------------------------------------------------------------------------------------

std::optional<engine::Vector3> VaultBotTest::PocketBankSpot(const engine::Vector3& coins) const {
    // A gallery's edge near the coins, else the floor beside the pile: the bank must stand on something solid, and
    // the pile's own ground (bare or not) is coins to it.
    const std::vector<float> floors = VaultLayout::FloorHeights();
    for (int floor = 1; floor < VaultLayout::FloorCount; ++floor) {
        const float height = floors[static_cast<std::size_t>(floor)];
        const float edge = VaultLayout::GalleryEdgeZ(floor);
        if (height > coins.y - 1.0f && height < coins.y + PocketBankSearch &&
            std::abs(coins.z - edge) < PocketBankSearch) {
            const float x = std::clamp(coins.x, -VaultLayout::HalfWidth + 2.0f,
                                       VaultLayout::ShaftX - VaultLayout::ShaftSide - 2.0f);
            return engine::Vector3{x, height, edge + 0.6f};
        }
    }
    std::optional<engine::Vector3> best;
    float nearest = PocketBankSearch;
    for (float dx = -PocketBankSearch; dx <= PocketBankSearch; dx += 0.5f) {
        for (float dz = -PocketBankSearch; dz <= PocketBankSearch; dz += 0.5f) {
            const engine::Vector3 ground{coins.x + dx, floors.front(), coins.z + dz};
            const float distance = std::hypot(dx, dz);
            int x = 0;
            int z = 0;
            if (!field->TryGetColumn(ground, x, z) && distance < nearest &&
                std::abs(ground.x) < VaultLayout::HalfWidth - 1.0f &&
                std::abs(ground.z) < VaultLayout::HalfDepth - 1.0f && ground.z < VaultLayout::GalleryEdgeZ(1)) {
                nearest = distance;
                best = ground;
            }
        }
    }
    return best;
}

void VaultBotTest::TendThePocketBank() {
    if (!tools->IsUnlocked(ToolId::Cyclone) || _pocketBankGivenUp) {
        return;
    }
    if (run->StationDeployed()) {
        if (tools->Bank().PocketBankWorking()) {
            return;
        }
        // The coins around it are gone: it is packed up and put down again beside the highest coins.
        Milestone("packing the pocket bank");
        const engine::Vector3 bank = run->StationPosition();
        Teleport({bank.x, bank.y + Clearance, bank.z + PocketBankStandOff}, 180.0f);
        LookAt(bank);
        engine::ScriptedInput::PressKey("f");
        Steps(PackFrames);
        engine::ScriptedInput::ReleaseKey("f");
        Step();
        if (run->StationDeployed()) {
            _pocketBankGivenUp = true;
            return;
        }
    }
    const std::optional<engine::Vector3> coins = HighestCoins();
    const std::optional<engine::Vector3> spot = coins ? PocketBankSpot(*coins) : std::nullopt;
    if (!spot) {
        return;
    }
    Milestone("putting the pocket bank down");
    Equip(ToolId::Cyclone);
    // Back from the spot, away from the coins, facing it.
    engine::Vector3 away{spot->x - coins->x, 0.0f, spot->z - coins->z};
    away = glm::length(away) > 0.1f ? glm::normalize(away) : engine::Vector3{0.0f, 0.0f, 1.0f};
    Teleport(*spot + away * PocketBankStandOff + engine::Vector3{0.0f, Clearance, 0.0f},
             Degrees(std::atan2(-away.x, -away.z)));
    LookAt(*spot);
    engine::ScriptedInput::PressMouseButton("leftButton");
    Steps(3);
    engine::ScriptedInput::ReleaseMouseButton("leftButton");
    Steps(2);
    // A spot the bank cannot stand on is not tried again the same way; a bank that never stands is left in the bag.
    _pocketBankGivenUp = !run->StationDeployed() && ++_pocketBankMisses >= PocketBankMisses;
}

// ----- Banking ------------------------------------------------------------------------------------------------------

int VaultBotTest::FloorOf(const DepositMachine& station) const {
    return VaultLayout::FloorCount - 1 - station.RequiredStationRank();
}

DepositMachine* VaultBotTest::StationToBank() const {
    DepositMachine* best = composition->KeptDepositStation();
    for (DepositMachine* station : composition->DepositStations()) {
        const int floor = FloorOf(*station);
        if (station->GetGameObject().ActiveInHierarchy() && station->IsUnlocked() && station->IsExposed() &&
            lift->IsLayerAccessible(floor) && floor < FloorOf(*best)) {
            best = station;
        }
    }
    return best;
}

void VaultBotTest::RideTheLiftTo(int floor) {
    Milestone("riding the lift to " + VaultLayout::FloorName(floor));
    StepUntil([this] { return !lift->IsMoving(); }, 60 * 30, "the lift never stopped");
    // Into the car where it stands, then the cabin's button of the floor.
    const engine::Vector3 car = lift->FloorPosition(lift->CurrentFloor());
    Teleport(car + engine::Vector3{0.0f, Clearance, 0.0f}, 0.0f);
    Steps(10);
    ElevatorControl* button = nullptr;
    for (ElevatorControl* control : engine::SceneManager::FindObjectsOfType<ElevatorControl>()) {
        const std::string prompt = control->Prompt();
        if (prompt.find("CALL") == std::string::npos && prompt.size() >= 2 &&
            prompt.substr(prompt.size() - 2) == VaultLayout::FloorName(floor)) {
            button = control;
        }
    }
    ASSERT_NE(button, nullptr) << Where() << ": no cabin button for floor " << VaultLayout::FloorName(floor);
    LookAt(button->GetTransform().Position());
    ASSERT_TRUE(hud->InteractionPrompt().has_value()) << Where() << ": the cabin button does not answer the aim";
    TapKey("e");
    StepUntil([this] { return lift->IsMoving(); }, 60, "the lift did not leave");
    StepUntil([this] { return !lift->IsMoving(); }, 60 * 30, "the ride did not end");
    ASSERT_EQ(lift->CurrentFloor(), floor) << Where();
    floorsReached[static_cast<std::size_t>(floor)] = true;
}

void VaultBotTest::BankTheBag() {
    if (run->CarriedCoins() == 0) {
        return;
    }
    DepositMachine* station = StationToBank();
    const int floor = FloorOf(*station);
    if (!floorsReached[static_cast<std::size_t>(floor)]) {
        ASSERT_NO_FATAL_FAILURE(RideTheLiftTo(floor));
    }
    Milestone("banking at " + VaultLayout::FloorName(floor));
    const engine::Vector3 hopper = HopperOf(*station);
    // Beside the station on its floor, east of it along the gallery, on the coins where they still lie there.
    engine::Vector3 feet{hopper.x + BankingDistance, VaultLayout::FloorHeights()[static_cast<std::size_t>(floor)],
                         hopper.z};
    int x = 0;
    int z = 0;
    if (field->TryGetColumn(feet, x, z) && field->GetRemainingCoins(x, z) > 0) {
        feet.y = std::max(feet.y, field->GetColumnSurfacePosition(x, z).y);
    }
    feet.y += Clearance;
    // A session ends when the body slides out of the station's reach; the bot then steps back and presses again.
    // Helpers that dig for the player keep filling the bag meanwhile: what they brought during the last session may
    // stay in it.
    int broughtMeanwhile = 0;
    for (int attempt = 0; attempt < DepositAttempts && run->CarriedCoins() > broughtMeanwhile && !HasFatalFailure();
         ++attempt) {
        const int pileBefore = field->TotalRemaining();
        Teleport(feet, -90.0f);
        LookAt(hopper);
        StepUntil([this] { return hud->InteractionPrompt().has_value(); }, 10, "the station does not answer the aim");
        engine::ScriptedInput::PressKey("e");
        // The session starts within a few frames of the press (or a nearby automatic one goes on).
        for (int wait = 0; wait < 10 && !station->IsDepositing() && run->ActiveDeposit() == nullptr &&
                           run->CarriedCoins() > 0 && !HasFatalFailure();
             ++wait) {
            Step();
        }
        // A slow station takes a minute or more for a big bag.
        const int frames = static_cast<int>((station->SecondsRemaining() + DepositSlackSeconds) * 60.0f * 1.5f);
        // A station nearby that deposits on its own (the valet's intake reaches through a gallery) may hold the
        // deposit instead: the bot waits for whichever runs.
        StepUntil(
            [this, station] {
                return run->CarriedCoins() == 0 || (!station->IsDepositing() && run->ActiveDeposit() == nullptr);
            },
            frames, "the deposit did not end");
        engine::ScriptedInput::ReleaseKey("e");
        Step();
        broughtMeanwhile = pileBefore - field->TotalRemaining();
    }
    const DepositStation* active = run->ActiveDeposit();
    ASSERT_LE(run->CarriedCoins(), broughtMeanwhile) << Where() << ": the bag was not banked (the station "
                                                     << (station->IsDepositing() ? "deposits" : "is idle") << ", "
                                                     << (active == nullptr   ? "no deposit runs"
                                                         : active == station ? "its deposit runs"
                                                                             : "another deposit runs")
                                                     << ", " << run->BankableCarriedCoins(true) << " bankable)";
}

// ----- The run ------------------------------------------------------------------------------------------------------

void VaultBotTest::PlayUntilBanked(int banked) {
    int idleRounds = 0;
    while (run->TotalDepositedCoins() < banked && !run->FinalCoinReady() && !HasFatalFailure()) {
        const int before = run->TotalDepositedCoins();
        ASSERT_NO_FATAL_FAILURE(LearnWhatThePointsBuy());
        ASSERT_NO_FATAL_FAILURE(TendThePocketBank());
        ASSERT_NO_FATAL_FAILURE(DigABag());
        ASSERT_NO_FATAL_FAILURE(BankTheBag());
        idleRounds = run->TotalDepositedCoins() > before ? 0 : idleRounds + 1;
        ASSERT_LT(idleRounds, MostIdleRounds) << Where() << ": no coin could be dug or banked any more";
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - StartedAt()).count();
        ASSERT_LT(wall, wallBudgetSeconds.value_or(wall + 1.0)) << Where() << ": the run took too long";
        // One bag can carry the bank past more than one save point: each point passed takes its own save.
        while (!savePoints.empty() && run->TotalDepositedCoins() >= savePoints.front().first) {
            const bool restart = savePoints.front().second;
            savePoints.erase(savePoints.begin());
            ASSERT_NO_FATAL_FAILURE(SaveLeaveAndContinue(restart));
        }
    }
}

void VaultBotTest::DeliverTheFinalCoin() {
    Milestone("the podium");
    // The podium rises only while nobody stands on its hatch: the bot waits in front of it.
    const engine::Vector3 hatch = podium->GetTransform().Position();
    Teleport({hatch.x, VaultLayout::FloorHeights().front() + Clearance, hatch.z - PodiumDistance}, 0.0f);
    ASSERT_NO_FATAL_FAILURE(
        StepUntil([this] { return podium->PresentationReady(); }, 60 * 20, "the podium did not rise"));
    const engine::Vector3 coin = podium->CoinDisplayPosition();
    LookAt(coin);
    ASSERT_TRUE(hud->InteractionPrompt().has_value()) << Where() << ": the podium does not answer the aim";
    TapKey("e");
    StepUntil([this] { return podium->LidFullyOpen(); }, 60 * 10, "the lid did not open");
    LookAt(coin);
    TapKey("e");
    StepUntil([this] { return run->FinalCoinStage() == FinalCoinStage::Carried; }, 60 * 5,
              "the final coin was not taken");
    ASSERT_EQ(run->CollectedCoins(), Goal) << Where();
    Milestone("banking the final coin");
    ASSERT_NO_FATAL_FAILURE(BankTheBag());
    StepUntil([this] { return run->IsComplete(); }, 60 * 5, "the run did not complete");
}

void VaultBotTest::FinishTheVault() {
    Milestone("the results");
    StepUntil([this] { return hud->Screens().State().completionOpen; }, 60 * 10, "the results did not open");
    Steps(3);
    EXPECT_EQ(run->Money(), Goal) << Where();
    // The completion's save writes the ledger; on a fast frame the results can open a few frames before it runs.
    StepUntil([this] { return LedgerMatches(run->Money()); }, 60 * 10, "the lifetime ledger did not take up the run");
    ExpectLedgerMatches(run->Money());
    EXPECT_EQ(PendingRuns(), 1) << Where() << ": the finished run waits in its board's queue once";
    EXPECT_NEAR(PendingRunTime(), run->ExactPlayTimeSeconds() * 1000.0, 1.0) << Where() << ": the queued time";
    Milestone("Keep Playing");
    ASSERT_NO_FATAL_FAILURE(Press("Keep Playing"));
    Milestone("the curse scene");
    StepUntil([this] { return !composition; }, 60 * 30, "the curse scene did not end in the next vault");
    ASSERT_NO_FATAL_FAILURE(WaitForTheVault());
    Milestone("the next vault");
    // The vault is full again and the bank empty, but the learned chutes drain from its first frames on.
    EXPECT_EQ(field->TotalRemaining() + run->TotalDepositedCoins(), Goal) << Where();
    EXPECT_EQ(run->Money(), run->TotalDepositedCoins()) << Where();
    EXPECT_EQ(run->CompletedVaults(), 1) << Where();
    // The ledger on disk takes up what the chutes banked at the next save.
    ASSERT_NO_FATAL_FAILURE(SaveFromThePauseScreen());
    ExpectLedgerMatches(run->Money());
    TapKey("escape");
    Steps(120);
    EXPECT_EQ(PendingRuns(), 1) << Where() << ": the next vault queued nothing more";
}

} // namespace velmora::test
