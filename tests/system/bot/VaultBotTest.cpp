/*
 * Runs the vault through scripted frames for the bot's play and checks after each one that no coin
 * is lost or made. SetUp registers sounds, coins and the scene and puts a fake Steam client in
 * place; WaitForTheVault then fills the references to the run, pile, tools and lift that the other
 * methods use. Waiting goes through Step, which advances the game by a sixtieth of a second, so
 * the coin balance is checked while the bot waits, too. Saving takes a RunRecord, leaves the vault
 * by the menu or by a restart, and compares the reloaded run with that record.
 */
#include "system/bot/VaultBotTest.h"

#include "scenes/vault/GameSceneController.h"
#include "scenes/vault/VaultLayout.h"
#include "scenes/vault/VaultScene.h"

#include "coins/CoinAssets.h"
#include "coins/CoinFieldManager.h"
#include "online/SteamService.h"
#include "presentation/audio/SoundAssets.h"
#include "run/BankingProfiles.h"
#include "run/GameProgressManager.h"
#include "run/LifetimeCoinStats.h"
#include "screens/hud/VelmoraHUD.h"
#include "tools/ToolController.h"
#include "tools/player/FirstPersonController.h"
#include "vault/CargoElevator.h"
#include "vault/DepositMachine.h"
#include "vault/DepositMachineVisual.h"
#include "vault/FinalCoinSequence.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/gui/Event.h"
#include "engine/gui/GuiSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace velmora::test {

namespace {

/// Every board the vault's runs may wait for.
constexpr const char* VaultBoards[] = {"speedruns_vault_v1-2", "speedruns_vault_v1-1", "speedruns"};

} // namespace

void VaultBotTest::SetUp() {
    MenuTest::SetUp();
    engine::AudioSystem::Initialize();
    SoundAssets::Register();
    CoinAssets::Register();
    VaultScene::Register();
    StartSteamOffline();
    // Taken last, so the times in the trace leave out the registration above.
    _started = std::chrono::steady_clock::now();
}

void VaultBotTest::TearDown() {
    engine::ScriptedInput::ReleaseMouseButton("leftButton");
    MenuTest::TearDown();
    engine::AudioSystem::Reset();
    SteamService::ResetStatics();
}

// Also called when a save restarts the game. The boards go into the client before the service
// takes it over, because the pointer is empty after the move.
void VaultBotTest::StartSteamOffline() {
    SteamService::ResetStatics();
    auto client = std::make_unique<FakeSteamClient>();
    for (const char* board : VaultBoards) {
        client->silentBoards.insert(board);
    }
    engine::GameObject::Create("Steam services").AddComponent<SteamService>(std::move(client));
}

// In milliseconds. Without a run the first board in the list is asked.
int VaultBotTest::PendingRunTime() const {
    return engine::PlayerPrefs::GetInt(SteamService::PendingScoreKey(FakeSteamClient::DefaultUser, "vault",
                                                                     run ? run->RunLeaderboardName() : VaultBoards[0]));
}

// Counts the boards with a waiting time above zero, so two runs queued for the same board would
// count once.
int VaultBotTest::PendingRuns() const {
    int pending = 0;
    for (const char* board : VaultBoards) {
        if (engine::PlayerPrefs::GetInt(SteamService::PendingScoreKey(FakeSteamClient::DefaultUser, "vault", board)) >
            0) {
            ++pending;
        }
    }
    return pending;
}

// ----- Frames and checks --------------------------------------------------------------------------------------------

void VaultBotTest::Milestone(std::string name) {
    milestone = std::move(name);
    // VELMORA_BOT_TRACE=1 follows the bot's play on standard error.
    static const bool trace = std::getenv("VELMORA_BOT_TRACE") != nullptr;
    // The variable is looked up once per process and only its presence counts: any value turns the
    // trace on.
    if (trace) {
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - _started).count();
        std::fprintf(stderr, "%.1f s: %s\n", wall, Where().c_str());
    }
}

std::string VaultBotTest::Where() const {
    std::ostringstream where;
    where << "frame " << frame << ", milestone \"" << milestone << "\"";
    // While a vault loads, run and field are empty, and the text stops after the milestone.
    if (run && field) {
        where << ", pile " << field->TotalRemaining() << " + carried " << run->CarriedCoins() << " + trap "
              << run->TrapCoins() << " + spilled " << run->SpilledCoins() << " + podium " << run->PodiumCoinCount()
              << " + banked " << run->TotalDepositedCoins() << " (reserved " << run->ReservedCarryCoins() << ", money "
              << run->Money() << ")";
        const auto& open = hud->Screens().State();
        where << (hud->BlocksSimulation() ? ", simulation blocked" : "") << (open.paused ? ", paused" : "")
              << (open.upgradeTreeOpen ? ", skill tree open" : "") << (open.inventoryOpen ? ", locker open" : "")
              << (open.elevatorOpen ? ", lift panel open" : "") << (open.completionOpen ? ", results open" : "");
    }
    return where.str();
}

// A failed assertion here returns from Step alone, so loops around it must ask HasFatalFailure
// before they go on.
void VaultBotTest::Step() {
    const auto start = std::chrono::steady_clock::now();
    engine::PlayerLoop::RunFrame(1.0 / 60.0);
    const double milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // The flag tells the figures that this frame carried a save. It holds for one frame and is
    // cleared at once.
    figures.AddFrame(milliseconds, _saveThisFrame);
    _saveThisFrame = false;
    ++frame;
    gameSeconds += 1.0 / 60.0;
    // 600 frames are ten seconds of game time.
    if (frame % 600 == 0) {
        figures.SampleMemory();
    }
    if (!run || !field) {
        return;
    }
    // The rate is in coins per second: at 30 a second each frame adds 0.5. DigABag subtracts this
    // sum, so that the chutes' coins do not count towards a tool's rate.
    if (!hud->BlocksSimulation()) {
        chuteCoins += run->CurrentChuteRate() / 60.0;
    }
    // Coins taken out of the pile for the bag may fly for a moment under their reservation before they count.
    const int counted = field->TotalRemaining() + run->CarriedCoins() + run->TrapCoins() + run->SpilledCoins() +
                        run->PodiumCoinCount() + run->TotalDepositedCoins();
    ASSERT_LE(counted, Goal) << Where() << ": more coins than the vault holds";
    // The shortfall may be no larger than the reservation: with 3 coins reserved, the count may
    // lie between Goal - 3 and Goal.
    ASSERT_LE(Goal - counted, run->ReservedCarryCoins()) << Where() << ": coins lost";
    ASSERT_LE(run->TotalDepositedCoins(), run->Money()) << Where() << ": the bank holds less than was banked";
}

void VaultBotTest::Steps(int count) {
    for (int i = 0; i < count && !HasFatalFailure(); ++i) {
        Step();
    }
}

// The condition is tested before each frame, so one that already holds costs none. It is tested
// once more after the last frame, so a change made by that frame still counts. The limit is in
// frames: 60 * 30 is thirty seconds of play.
void VaultBotTest::StepUntil(const std::function<bool()>& done, int frames, const std::string& what) {
    for (int i = 0; i < frames && !HasFatalFailure(); ++i) {
        if (done()) {
            return;
        }
        Step();
    }
    ASSERT_TRUE(done()) << Where() << ": " << what;
}

// ----- The vault's pieces -------------------------------------------------------------------------------------------

bool VaultBotTest::InVault() const {
    return composition && run && field;
}

void VaultBotTest::WaitForTheVault() {
    // Emptied first, so that Step leaves out its coin checks until the new vault is composed.
    composition.Reset();
    run.Reset();
    field.Reset();
    StepUntil(
        [] {
            auto* found = engine::SceneManager::FindObjectOfType<GameSceneController>();
            return found != nullptr && found->Composed();
        },
        60 * 30, "the vault did not load");
    composition = engine::SceneManager::FindObjectOfType<GameSceneController>();
    run = engine::SceneManager::FindObjectOfType<GameProgressManager>();
    field = engine::SceneManager::FindObjectOfType<CoinFieldManager>();
    body = engine::SceneManager::FindObjectOfType<FirstPersonController>();
    hud = engine::SceneManager::FindObjectOfType<VelmoraHUD>();
    ASSERT_TRUE(run && field && body != nullptr && hud != nullptr) << Where();
    tools = composition->Tools();
    lift = composition->KeptCargoElevator();
    podium = composition->Podium();
    ASSERT_TRUE(tools != nullptr && lift != nullptr && podium != nullptr) << Where();
    // Points into the loaded scene's camera, so it has to be fetched again with every load.
    eye = &body->GetGameObject().GetComponentInChildren<engine::Camera>()->GetTransform();
    // Noted in the first vault only. ExpectRestored expects the lift back on this floor after a
    // load, wherever the bot had left it.
    if (!authoredLiftFloor) {
        authoredLiftFloor = lift->CurrentFloor();
    }
    // BankTheBag rides the lift to any floor not marked here. The last floor, where stations of
    // rank 0 stand, counts as reached from the start.
    std::fill(floorsReached.begin(), floorsReached.end(), false);
    floorsReached.back() = true;
}

// ----- The interface ------------------------------------------------------------------------------------------------

void VaultBotTest::Press(const std::string& text) {
    const engine::gui::GuiDrawnItem* item = Drawn(text);
    ASSERT_NE(item, nullptr) << Where() << ": no \"" << text << "\" on screen";
    // The point is worked out before the frame runs, and press and release are queued together, so
    // one Step delivers the whole click.
    const engine::Vector2 point = Centre(*item);
    engine::gui::GuiSystem::QueueEvent(engine::gui::Event::MouseDown(point, 0));
    engine::gui::GuiSystem::QueueEvent(engine::gui::Event::MouseUp(point, 0));
    Step();
}

std::string VaultBotTest::DrawnTextStartingWith(const std::string& prefix) {
    for (const std::string& text : Texts()) {
        // Searching backwards from position 0 can match only at the very start of the text.
        if (text.rfind(prefix, 0) == 0) {
            return text;
        }
    }
    return {};
}

// Takes two frames, one with the key down and one with it up, so a second tap is seen as a new
// press.
void VaultBotTest::TapKey(const std::string& key) {
    engine::ScriptedInput::PressKey(key);
    Step();
    engine::ScriptedInput::ReleaseKey(key);
    Step();
}

// ----- Saves --------------------------------------------------------------------------------------------------------

int VaultBotTest::CounterOf(const DepositMachine& station) const {
    const auto* visual = station.GetGameObject().GetComponent<DepositMachineVisual>();
    // A station without a visual gives 0 and so keeps its place in the record's list of counters.
    return visual != nullptr ? visual->DisplayedTotal() : 0;
}

VaultBotTest::RunRecord VaultBotTest::Record() {
    // The values are matched by position and must follow the order of RunRecord's fields. The
    // counters are added below.
    RunRecord record{run->Money(),
                     run->TotalDepositedCoins(),
                     run->CarriedCoins(),
                     run->CollectedCoins(),
                     run->CompletedVaults(),
                     run->CaptureSkills(),
                     field->EncodeDensity(),
                     {}};
    for (const DepositMachine* station : composition->DepositStations()) {
        record.counters.push_back(CounterOf(*station));
    }
    return record;
}

void VaultBotTest::ExpectRestored(const RunRecord& saved) {
    const RunRecord now = Record();
    EXPECT_EQ(now.money, saved.money) << Where();
    EXPECT_EQ(now.banked, saved.banked) << Where();
    EXPECT_EQ(now.carried, saved.carried) << Where();
    EXPECT_EQ(now.collected, saved.collected) << Where();
    EXPECT_EQ(now.completedVaults, saved.completedVaults) << Where();
    EXPECT_EQ(now.skills, saved.skills) << Where();
    // Compared inside EXPECT_TRUE, so a mismatch does not print both encoded piles.
    EXPECT_TRUE(now.pile == saved.pile) << Where() << ": the pile came back changed";
    // Collected coins include those carried and banked: with 300 collected and 1 on the podium,
    // Goal - 301 must still lie in the pile.
    EXPECT_EQ(field->TotalRemaining(), Goal - saved.collected - run->PodiumCoinCount()) << Where();
    // The station counters take up the bank in their first frames.
    Steps(2);
    EXPECT_EQ(Record().counters, saved.counters) << Where();
    EXPECT_FALSE(lift->IsMoving()) << Where();
    // Passes by itself if no floor was ever noted, as the lift is then compared with its own
    // floor.
    EXPECT_EQ(lift->CurrentFloor(), authoredLiftFloor.value_or(lift->CurrentFloor())) << Where();
}

std::int64_t VaultBotTest::ExpectedLedger(int money) const {
    // Widened before the multiplication, so many completed vaults cannot overflow an int. With no
    // vault completed and Goal banked this gives Goal; in the next vault, with 40 banked, Goal +
    // 40.
    return static_cast<std::int64_t>(run->CompletedVaults()) * Goal + money;
}

// Reports no failure, so StepUntil can poll it; ExpectLedgerMatches makes the same comparison and
// reports both numbers.
bool VaultBotTest::LedgerMatches(int money) const {
    return BankingProfiles::OpenDefault()->TotalBanked() == ExpectedLedger(money);
}

void VaultBotTest::ExpectLedgerMatches(int money) {
    EXPECT_EQ(BankingProfiles::OpenDefault()->TotalBanked(), ExpectedLedger(money))
        << Where() << ": the lifetime ledger";
}

// Leaves the pause screen open: the caller closes it or goes on with its buttons.
void VaultBotTest::SaveFromThePauseScreen() {
    TapKey("escape");
    ASSERT_TRUE(hud->Screens().State().paused) << Where() << ": the pause screen did not open";
    // Set after TapKey, whose own frames would clear it, so that it marks the frame in which the
    // button is clicked.
    _saveThisFrame = true;
    ASSERT_NO_FATAL_FAILURE(Press("Save game"));
    StepUntil([this] { return Drawn("Progress saved") != nullptr; }, 600, "the save was not confirmed");
}

void VaultBotTest::SaveLeaveAndContinue(bool restart) {
    Milestone("save " + std::to_string(saves + 1) + (restart ? " and restart" : ""));
    // Nothing stays held across the load, where it would act in the restored vault.
    engine::ScriptedInput::ReleaseMouseButton("leftButton");
    engine::ScriptedInput::ReleaseKey("e");
    Steps(2);
    ASSERT_NO_FATAL_FAILURE(SaveFromThePauseScreen());
    ++saves;
    // Recorded with the pause screen still open, before the vault is left, as the state the load
    // must bring back.
    const RunRecord saved = Record();
    if (restart) {
        ASSERT_NO_FATAL_FAILURE(Press("Quit Game"));
        ASSERT_NO_FATAL_FAILURE(Press("Save and quit"));
        // Dropped before the vault goes, so that Step and Where no longer read from it.
        run.Reset();
        field.Reset();
        StepUntil([] { return engine::Application::IsQuitting(); }, 600, "the game did not quit");
        // A fresh start of the game: the engine's start-up state, the Steam service made anew.
        engine::Application::Reset();
        engine::SceneManager::Reset();
        // Comes after both resets, so that the new service object belongs to the fresh start.
        StartSteamOffline();
        OpenMenu();
    } else {
        ASSERT_NO_FATAL_FAILURE(Press("Main menu"));
        ASSERT_NO_FATAL_FAILURE(Press("Save and return to menu"));
        run.Reset();
        field.Reset();
        StepUntil([this] { return Drawn("New Game") != nullptr; }, 600, "the main menu did not open");
    }
    Steps(3);
    // Found by its beginning, and the full text is kept because Press needs the label as drawn.
    const std::string label = DrawnTextStartingWith("Continue");
    ASSERT_FALSE(label.empty()) << Where() << ": the menu offers no Continue";
    // The window loses its focus while the vault loads, as when the player looks away: the chutes, which drain
    // from the first frame of play on, wait, and the run is seen as the load leaves it.
    engine::Application::NotifyFocus(false);
    ASSERT_NO_FATAL_FAILURE(Press(label));
    ASSERT_NO_FATAL_FAILURE(WaitForTheVault());
    ExpectRestored(saved);
    ExpectLedgerMatches(saved.money);
    // Given back only after the comparisons, since the chutes would otherwise change the numbers
    // being compared.
    engine::Application::NotifyFocus(true);
}

} // namespace velmora::test
