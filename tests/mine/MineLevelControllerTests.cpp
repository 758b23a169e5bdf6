/*
 * Plays the mine level through the engine's frame loop with scripted keys and checks picking,
 * banking, prompts, completion and saving. Play builds the whole scene and runs one frame, after
 * which the controller must be ready. A test then places carts, fills the bag or presses keys, and
 * usually needs another Frame before the controller reacts. Coins move from the pile model to the
 * bag and from there to money in the progress manager, so the tests read those counters rather
 * than the controller's own state.
 */
#include "mine/MineLevelController.h"

#include "mine/MineSessionFixture.h"

#include "mine/MineCoinFlights.h"

#include "screens/hud/VelmoraHUD.h"

#include "tools/player/FirstPersonController.h"

#include "input/GameInput.h"
#include "run/SaveSlots.h"

#include "engine/core/PlayerLoop.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"

#include <gtest/gtest.h>

namespace velmora::test {
namespace {

using engine::ScriptedInput;

struct CartSpot {
    const char* id;
    engine::Vector3 position;
    bool startsActive;
};

class MineLevelControllerTest : public MineSessionTest {
public:
    void SetUp() override {
        MineSessionTest::SetUp();
        engine::PlayerPrefs::Reset();
        engine::InputSystem::Reset();
        engine::InputSystem::Initialize();
        GameInput::Reset();
        GameInput::Ensure();
        // The saves in slot 1 and their backup are removed, so a run left by an earlier test
        // cannot be loaded and a file found later was written by the current one.
        const LevelDefinition* mine = LevelCatalog::Get("level-2").get();
        std::filesystem::remove(SaveSlots::GamePath(mine, 1));
        std::filesystem::remove(SaveFileText::WithSuffix(SaveSlots::GamePath(mine, 1), ".bak"));
    }
    void TearDown() override {
        // The scene is torn down first, while the input its components use still exists.
        ResetEngine();
        GameInput::Reset();
        engine::InputSystem::Reset();
        MineSessionTest::TearDown();
    }

    static void Frame(double seconds = 1.0 / 60.0) { engine::PlayerLoop::RunFrame(seconds); }

    /// The level on the small layout with the player's feet at `feet` and carts at `spots`, after its first frame.
    void Play(const engine::Vector3& feet, const std::vector<CartSpot>& spots) {
        // Clears the scene of an earlier call, so one test can play the level twice.
        ResetEngine();
        progress = &engine::GameObject::Create("Run state").AddComponent<GameProgressManager>();
        progress->ConfigureLevel(LevelCatalog::Get("level-2"));
        field = &Field();
        engine::GameObject& body = engine::GameObject::Create("Player");
        // Keeps the player's own capsule out of the default raycasts, which start inside or near
        // it.
        body.SetLayer(engine::Physics::IgnoreRaycastLayer);
        body.GetTransform().SetPosition(feet);
        auto& controller = body.AddComponent<engine::CharacterController>();
        controller.SetHeight(1.8f);
        controller.SetRadius(0.35f);
        // Half of the 1.8 m height, so the capsule's bottom is at the feet and `feet` can be given
        // at floor level.
        controller.SetCenter({0.0f, 0.9f, 0.0f});
        engine::GameObject& eye = body.CreateChild("Player camera");
        eye.GetTransform().SetLocalPosition({0.0f, 1.6f, 0.0f});
        auto& camera = eye.AddComponent<engine::Camera>();
        auto& mover = body.AddComponent<FirstPersonController>();
        // The mover is handed to the controller but kept from running, so the player stays where
        // the test put it.
        mover.SetEnabled(false);
        player = &body.GetTransform();
        carts.clear();
        for (const CartSpot& spot : spots) {
            engine::GameObject& object = engine::GameObject::Create(spot.id);
            object.GetTransform().SetPosition(spot.position);
            carts.push_back(&object.AddComponent<MineCart>(spot.id, spot.startsActive));
        }
        engine::GameObject& level = engine::GameObject::Create("Mine level");
        store = &level.AddComponent<MineSaveStore>();
        driver = &level.AddComponent<MineLevelController>();
        driver->Configure(progress, field, nullptr, store, &mover, &camera, carts,
                          std::make_shared<engine::Material>(engine::Shader::Find("Velmora/Lit")));
        // The controller finishes its setup during this frame; the tests rely on it being ready
        // when Play returns.
        Frame();
        ASSERT_TRUE(driver->IsReady());
    }

    /// Fills the bag with `count` coins dug at the middle of the carpet.
    void Carry(int count) { ASSERT_EQ(Dig(count), count); }

    /// A ray straight down onto the top of `cell`, from within the hands' reach.
    engine::Ray DownOnto(int cell) const {
        const MinePileModel& model = *field->Model();
        const engine::Vector3 centre = model.Center(cell);
        // The start is 1 m above the current stack top, so the ray keeps the same length to the
        // coins however many have been dug.
        return engine::Ray({centre.x, model.Height(cell) + 1.0f, centre.z}, {0.0f, -1.0f, 0.0f});
    }
    int CarpetMiddle() const {
        int cell = 0;
        field->Model()->TryCell(field->Model()->Grid({0.0f, 0.0f, 0.0f}), cell);
        return cell;
    }

    MineLevelController* driver = nullptr;
};

const engine::Vector3 Aside{16.0f, 0.0f, 16.0f};

// The carts start 2 m and 1 m from the player, so the second is nearer. Moving the first to 17
// makes both 1 m away, and list order decides. At 4 m neither is in reach.
TEST_F(MineLevelControllerTest, OfTwoCartsInReachTheNearerIsUsedAndTheFirstListedOnATie) {
    Play(Aside, {{"cart-a", {18.0f, 0.0f, 16.0f}, true}, {"cart-b", {15.0f, 0.0f, 16.0f}, true}});
    Frame();
    EXPECT_EQ(driver->NearCart(), carts[1]);
    carts[0]->GetTransform().SetPosition({17.0f, 0.0f, 16.0f});
    Frame();
    EXPECT_EQ(driver->NearCart(), carts[0]);
    carts[0]->GetTransform().SetPosition({16.0f, 0.0f, 12.0f});
    carts[1]->GetTransform().SetPosition({16.0f, 0.0f, 20.0f});
    Frame();
    EXPECT_EQ(driver->NearCart(), nullptr);
}

TEST_F(MineLevelControllerTest, HoldingInteractBanksAboutSixCoinsASecondOneAtATime) {
    Play(Aside, {{"cart-a", {16.5f, 0.0f, 16.0f}, true}});
    Carry(20);
    // The rate is six coins a second, so 20 coins need about 3.33 s.
    EXPECT_FLOAT_EQ(driver->DepositSecondsRemaining(), 20.0f / 6.0f);
    ScriptedInput::PressKey("e");
    int banked = 0;
    // A frame of 1/60 s earns a tenth of a coin, so 61 frames earn about 6.1. The range of 5 to 6
    // leaves room for float rounding in the sum.
    for (int frame = 0; frame < 61; ++frame) {
        const int before = progress->Money();
        Frame();
        EXPECT_LE(progress->Money() - before, 1);
        banked = progress->Money();
        EXPECT_TRUE(driver->IsDepositing());
    }
    EXPECT_GE(banked, 5);
    EXPECT_LE(banked, 6);
    // Letting go drops the credit; one long frame then banks a single coin.
    ScriptedInput::ReleaseKey("e");
    // The release takes effect in this frame. Without it the part of a coin already earned would
    // carry over into the next hold.
    Frame();
    EXPECT_FALSE(driver->IsDepositing());
    ScriptedInput::PressKey("e");
    const int before = progress->Money();
    // One second is worth six coins at this rate, but a frame banks at most one, so a stall cannot
    // empty the bag at once.
    Frame(1.0);
    EXPECT_EQ(progress->Money() - before, 1);
}

TEST_F(MineLevelControllerTest, HoldingInteractWithAnEmptyBagBanksNothing) {
    Play(Aside, {{"cart-a", {16.5f, 0.0f, 16.0f}, true}});
    ScriptedInput::PressKey("e");
    Frame(0.5);
    EXPECT_FALSE(driver->IsDepositing());
    EXPECT_EQ(progress->Money(), 0);
}

TEST_F(MineLevelControllerTest, HoldingInteractAtAnInactiveCartActivatesItAndBanksInTheSameFrame) {
    Play(Aside, {{"cart-a", {16.5f, 0.0f, 16.0f}, false}});
    Carry(10);
    // The prompt is updated during a frame, so one must pass before it is read.
    Frame();
    EXPECT_EQ(driver->Hud()->InteractionPrompt(), std::string(MineLevelController::ActivatePrompt));
    ScriptedInput::PressKey("e");
    // 0.2 s earns 1.2 coins, enough for one. The money therefore shows that the frame that
    // activated the cart also banked at it.
    Frame(0.2);
    EXPECT_TRUE(carts[0]->Active());
    EXPECT_EQ(progress->Money(), 1);
    EXPECT_EQ(driver->Hud()->InteractionPrompt(), std::string(MineLevelController::DepositPrompt));
}

TEST_F(MineLevelControllerTest, AFullBagAwayFromTheCartsAsksForACart) {
    Play(Aside, {{"cart-a", {0.0f, 0.0f, -18.0f}, true}});
    Frame();
    EXPECT_FALSE(driver->Hud()->InteractionPrompt());
    // The request is larger than the bag, so Dig stops early; what matters is that the bag is full
    // afterwards.
    ASSERT_GT(Dig(1000), 0);
    ASSERT_TRUE(progress->IsBagFull());
    Frame();
    EXPECT_EQ(driver->Hud()->InteractionPrompt(), std::string(MineLevelController::BagFullPrompt));
}

TEST_F(MineLevelControllerTest, TheOtherToolShortcutsAreRefusedAndTheFirstEquipsTheHands) {
    Play(Aside, {});
    for (const char* key : {"2", "3", "4"}) {
        ScriptedInput::PressKey(key);
        Frame();
        // Press and release get separate frames, so each key is seen as a new press.
        ScriptedInput::ReleaseKey(key);
        Frame();
    }
    const double now = engine::Time::unscaledTime();
    // HUD slots count from zero, so keys 2 to 4 are slots 1 to 3. The flash from the first key
    // must outlast the frames used for the others.
    for (int slot = 1; slot <= 3; ++slot) {
        EXPECT_GT(driver->Hud()->DenialFlash(slot, now), 0.0f) << slot;
    }
    EXPECT_EQ(progress->EquippedTool(), ToolId::Hands);
    ScriptedInput::PressKey("1");
    Frame();
    EXPECT_EQ(progress->EquippedTool(), ToolId::Hands);
    EXPECT_EQ(driver->Hud()->DenialFlash(0, engine::Time::unscaledTime()), 0.0f);
}

TEST_F(MineLevelControllerTest, TheHandsPickAgainOnlyAfterTheirIntervalAndNeverFasterThanTwoHundredthsOfASecond) {
    Play(Aside, {});
    const engine::Ray ray = DownOnto(CarpetMiddle());
    const float interval = std::max(0.02f, driver->HandTuning().interval);
    EXPECT_GT(driver->TickHandInput(10.0f, ray, true), 0);
    // A refused attempt does not restart the wait: the next pick succeeds one interval after the
    // first, not after this one.
    EXPECT_EQ(driver->TickHandInput(10.0f + interval * 0.9f, ray, true), 0);
    EXPECT_GT(driver->TickHandInput(10.0f + interval, ray, true), 0);
    // The interval is long over at this time, so the zero comes from the button not being held.
    EXPECT_EQ(driver->TickHandInput(20.0f, ray, false), 0);
    // Every coin the hands took flies.
    int flying = 0;
    for (const MineCoinFlights::Flight& flight : driver->Flights()->Flights()) {
        // A flight carries one coin, and unused entries are skipped. No frame has run since the
        // picks, so none has landed yet.
        flying += flight.Active ? 1 : 0;
    }
    EXPECT_EQ(flying, progress->CarriedCoins());
}

TEST_F(MineLevelControllerTest, TheLastCoinWaitsForTheBagToBeBankedAndThenCompletesTheRunAtACart) {
    Play(Aside, {{"cart-a", {16.5f, 0.0f, 16.0f}, true}});
    MinePileModel& model = *field->Model();
    const int last = CarpetMiddle();
    MineCoinPose coin;
    for (int cell = 0; cell < static_cast<int>(model.Cells().size()); ++cell) {
        // Empties all stacks but one, which keeps its bottom coin, so the pile holds a single coin
        // at a known place.
        while (model.Count(cell) > (cell == last ? 1 : 0)) {
            model.ExtractTop(cell, coin);
        }
    }
    ASSERT_EQ(model.Remaining(), 1);
    // The coins were taken from the model directly, so the surfaces are brought up to date before
    // a ray is aimed at them.
    field->RefreshSurfaces(true);
    GameSaveData run;
    run.levelId = "level-2";
    run.skillTreeId = progress->SkillTree().Id();
    run.rankingEligible = false;
    // The numbers must agree with each other and with the pile: 999,994 banked + 5 carried =
    // 999,999 collected, and the one coin left makes a million.
    run.collectedCoins = 999999;
    run.carriedCoins = 5;
    run.money = 999994;
    progress->Restore(run);

    const engine::Ray ray = DownOnto(last);
    // The bag still holds five coins, so the last one is refused and stays in the pile.
    EXPECT_EQ(driver->Collect(ray, 0.5f, 40), 0);
    EXPECT_EQ(model.Remaining(), 1);
    progress->DepositCoins(5, true);
    ASSERT_TRUE(progress->FinalCoinReady());
    EXPECT_EQ(driver->Collect(ray, 0.5f, 40), 1);
    EXPECT_EQ(progress->FinalCoinStage(), FinalCoinStage::Carried);
    EXPECT_EQ(progress->CarriedCoins(), 1);
    ScriptedInput::PressKey("e");
    // Half a second earns enough for the one coin carried, and banking it ends the run, after
    // which no prompt is shown.
    Frame(0.5);
    EXPECT_TRUE(progress->IsComplete());
    EXPECT_FALSE(driver->Hud()->InteractionPrompt());
}

TEST_F(MineLevelControllerTest, AfterPreparingToLeaveNeitherFocusLossNorQuitWrites) {
    Play(Aside, {});
    driver->PrepareToLeave();
    driver->OnApplicationFocus(false);
    driver->OnApplicationQuit();
    EXPECT_FALSE(std::filesystem::exists(store->SavePath()));
    // Without leaving, losing focus saves.
    Play(Aside, {});
    // Shows that losing focus does write in a normal run, so the missing file above is the effect
    // of PrepareToLeave.
    driver->OnApplicationFocus(false);
    EXPECT_TRUE(std::filesystem::exists(store->SavePath()));
}

} // namespace
} // namespace velmora::test
