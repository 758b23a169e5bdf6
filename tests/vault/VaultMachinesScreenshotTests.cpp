// Draws the vault's machines through OpenGL in a real window (under Xvfb with Mesa's software renderer in CI) and
// checks the screenshots: the station's counter shows 0999999 in lit segments beside the risen podium and its gold
// coin; the curse ending's jade sigil round the coin, then the gold refill between the letterbox bars; and a wall
// chute's lamps red while overdrive is ready and dark while it is not.
#include "vault/DepositMachine.h"
#include "vault/DepositMachineVisual.h"
#include "vault/FinalCoinSequence.h"
#include "vault/PassiveWallChutes.h"
#include "vault/VaultAssets.h"
#include "vault/VaultCurseEnding.h"

#include "VaultSceneFixture.h"

#include "coins/CoinAssets.h"
#include "coins/GranularCoinPile.h"
#include "coins/GranularPileModel.h"
#include "run/GameProgressManager.h"
#include "run/RunServices.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Window.h"
#include "engine/gui/GuiSystem.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"
#include "input/GameInput.h"
#include "support/RenderWindow.h"
#include "support/ScenePixels.h"
#include "support/ScreenshotCapture.h"
#include "support/TestStage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace velmora::test {
namespace {

using namespace engine;

constexpr int Width = 1280;
// The size fixes the pixel numbers below: the letterbox bar of 68 pixels and the box round the
// sigil both follow from a height of 800.
constexpr int Height = 800;

/// The counter's lit orange, far redder than brass.
bool IsLitSegment(const Color32& c) {
    // A lit (255, 140, 40) passes. A brass-like (230, 190, 80) fails twice, on the green limit of
    // 175 and on the lead of 70 that red needs over green.
    return c.r > 200 && c.g > 60 && c.g < 175 && c.b < 90 && c.r > c.g + 70;
}

/// The curse's glow: green well above red.
bool IsJade(const Color32& c) {
    // For example (40, 200, 150) passes, while white or grey fails because green has to lead red
    // by more than 70.
    return c.g > 120 && c.g > c.r + 70 && c.b > c.r + 20;
}

bool IsLampRed(const Color32& c) {
    // Red must lead both other channels by more than 80, so an orange such as (220, 150, 60) is
    // not counted as a lamp.
    return c.r > 120 && c.r > c.g + 80 && c.r > c.b + 80;
}

bool IsBlack(const Color32& c) {
    // Allows channel values up to 5, so slight rounding in the rendered bars doesn't matter.
    return c.r < 6 && c.g < 6 && c.b < 6;
}

// Each test registers a scene builder, loads it, drives the machines by hand to the wanted state
// and judges one or two captured frames by counting pixels inside the screen boxes of named parts.
class VaultMachinesScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        OpenRenderWindow("Velmora vault machines test", Width, Height, _present);
        // A skip or fatal failure inside OpenRenderWindow returns only from that function. Without
        // this check the set-up would go on with no window or context to draw with.
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        ASSERT_TRUE(gui::GuiSystem::Start());
        Physics::Reset();
        RunServices::Reset();
        AudioSystem::Initialize();
        // Both sets of assets are registered before a test loads its scene, because the builders
        // fetch meshes, materials and the station template by path.
        CoinAssets::Register();
        VaultAssets::Register();
    }

    // GoogleTest calls this even when SetUp skipped or failed, so the resets may meet systems that
    // were never started. The window closes last because graphics resources need its context to be
    // released.
    void TearDown() override {
        _present.Reset();
        // The wall chutes read the overdrive key, which builds the input actions; they go before the input system's
        // statics do.
        GameInput::Reset();
        SceneManager::Reset();
        // The registered builders hold references to a test's local variables, so they must not
        // stay behind once that test has returned.
        SceneManager::ClearRegistrations();
        Physics::Reset();
        AudioSystem::Reset();
        Resources::Reset();
        gui::GuiSystem::Shutdown();
        RenderSystem::Reset();
        Window::Close();
    }

    /// Where the camera sees a renderer.
    ScreenArea AreaOf(const Renderer& renderer) const { return test::AreaOf(*camera, renderer.WorldBounds()); }

    /// A lit floor of `size` metres a side and the main camera, in `scene`.
    void MakeStage(Scene& scene, float size) {
        AddSun(scene, 0.9f, Vector3{40.0f, 20.0f, 0.0f});
        AddFloor(scene, size / 10.0f, Color{0.3f, 0.32f, 0.34f, 1.0f});
        // Sets the member that AreaOf projects through, so a scene has to call MakeStage before a
        // screen area is asked for.
        camera = &AddMainCamera(scene, Color{0.05f, 0.08f, 0.12f, 1.0f});
    }

    /// A pile of `size` x `size` columns of the game's coins, `coinsPerColumn` each, centred on the origin.
    static GranularCoinPile& MakeCoinPile(Scene& scene, int size, int coinsPerColumn) {
        GameObject& object = scene.CreateGameObject("Granular pile");
        // The scope lasts until the function returns, so the component is added and configured
        // inside it.
        BuildScope build;
        GranularCoinPile& pile = object.AddComponent<GranularCoinPile>();
        pile.ConfigureVolume(size, 0.245f, 0.055f);
        // The inventory is the full count: 40 x 40 columns of 24 make 38,400 coins, and 12 x 12
        // columns of 40 make 5,760.
        pile.ConfigureInventory(size * size * coinsPerColumn, 0);
        pile.Configure(Resources::Load<Mesh>(CoinAssets::CoinMeshPath),
                       Resources::Load<Material>(CoinAssets::CoinMaterialPath), {0.7f, 0.7f, 0.7f},
                       {270.0f, 0.0f, 0.0f});
        return pile;
    }

    /// Takes every coin out of the pile, as a completed run leaves it.
    static void Empty(GranularCoinPile& pile) {
        GranularPileModel& model = *pile.Model();
        GranularCoinPose coin;
        // Goes through size * size cells and takes coins off the top until ExtractTop returns
        // false, so columns of unequal height are emptied too.
        for (int cell = 0; cell < model.Size() * model.Size(); ++cell) {
            while (model.ExtractTop(cell, coin)) {
            }
        }
        // The loop works on the model directly. What is drawn and what is collided with are
        // brought up to date once at the end, not after each coin.
        pile.RefreshInstances();
        pile.RefreshCollision();
    }

    std::shared_ptr<Texture2D> Capture(const std::string& name) { return CaptureNextFrame(name, 2, 1.0 / 30.0); }

    Camera* camera = nullptr;
    // Filled by OpenRenderWindow and dropped first in TearDown, before the systems that drawing
    // relies on are shut down.
    Subscription _present;
};

TEST_F(VaultMachinesScreenshotTest, TheStationShowsTheBankedTotalBesideTheRisenPodiumAndItsCoin) {
    GameProgressManager* run = nullptr;
    DepositMachine* station = nullptr;
    FinalCoinSequence* podium = nullptr;
    // The builder runs inside LoadScene and fills the pointers above by reference, so they are
    // null until the load has succeeded.
    SceneManager::RegisterScene("Tests/VaultMachines", [&](Scene& scene) {
        MakeStage(scene, 20.0f);
        camera->GetTransform().SetPosition({-0.9f, 2.3f, -4.6f});
        camera->GetTransform().LookAt({-0.9f, 1.1f, 0.0f});

        run = &scene.CreateGameObject("Run state").AddComponent<GameProgressManager>();
        GameObject* machine = SceneManager::Instantiate(VaultAssets::StationTemplatePath);
        machine->GetTransform().SetPosition({-2.9f, 0.0f, -0.3f});
        station = machine->GetComponent<DepositMachine>();
        podium = &scene.CreateGameObject("Final coin vault hatch").AddComponent<FinalCoinSequence>();
    });
    ASSERT_TRUE(SceneManager::LoadScene("Tests/VaultMachines"));
    ASSERT_NE(station, nullptr);
    station->Initialize(run, nullptr, nullptr);
    podium->Initialize(run, nullptr, nullptr, nullptr, nullptr, nullptr);
    // Banking the ordinary goal of 999,999 in one call moves the run to the stage in which the
    // final coin is presented, with no pile or player needed.
    run->BankWorldCoins(GameProgressManager::OrdinaryCoinGoal);
    ASSERT_EQ(run->FinalCoinStage(), FinalCoinStage::Presented);
    // The order matters: four seconds let the podium rise, Interact then opens the lid, and 1.1 s
    // more finish its swing. The coin is in clear view only after that.
    podium->Tick(4.0f);
    podium->Interact();
    podium->Tick(1.1f);
    ASSERT_TRUE(podium->LidFullyOpen());
    ASSERT_EQ(station->GetGameObject().GetComponent<DepositMachineVisual>()->DisplayedTotal(), 999999);

    const std::shared_ptr<Texture2D> shot = Capture("vault-machines.png");
    ASSERT_NE(shot, nullptr);
    ASSERT_EQ(shot->Width(), Width);

    const GameObject& model = *station->GetGameObject().FindDescendant("Station model");
    // The counter reads 0999999, so digit 0 is the leading zero and digit 3 one of the nines.
    // Child 0 of a digit is segment A and child 6 segment G, which a nine lights and a zero does
    // not.
    const float leading = ShareIn(
        *shot, AreaOf(*model.FindDescendant("Counter digit 0")->Child(0).GetComponent<MeshRenderer>()), IsLitSegment);
    EXPECT_GT(leading, 0.3f) << "segment A of the leading zero is lit";
    const float middle = ShareIn(
        *shot, AreaOf(*model.FindDescendant("Counter digit 3")->Child(6).GetComponent<MeshRenderer>()), IsLitSegment);
    EXPECT_GT(middle, 0.3f) << "segment G of a nine is lit";
    const ScreenArea zeroMiddle =
        AreaOf(*model.FindDescendant("Counter digit 0")->Child(6).GetComponent<MeshRenderer>());
    // A dark segment is tested at its middle pixel only, since the box round it may also catch
    // light from the lit segments beside it.
    EXPECT_FALSE(
        IsLitSegment(Color32::FromColor(shot->GetPixel(static_cast<int>((zeroMiddle.left + zeroMiddle.right) / 2),
                                                       static_cast<int>((zeroMiddle.bottom + zeroMiddle.top) / 2)))))
        << "segment G of the zero stays dark";

    const GameObject& contraption = *podium->GetGameObject().FindDescendant("Hydraulic contraption");
    // A pixel count is used here instead of a share because the box round a rim also takes in
    // whatever lies inside the rim.
    EXPECT_GT(CountIn(*shot, AreaOf(*contraption.FindDescendant("Brass display rim")->GetComponent<MeshRenderer>()),
                      IsCoinGold),
              300)
        << "the podium's brass rim";
    const ScreenArea coin = AreaOf(*podium->CoinObject()->Child(0).GetComponent<MeshRenderer>());
    const Color32 centre = Color32::FromColor(
        shot->GetPixel(static_cast<int>((coin.left + coin.right) / 2), static_cast<int>((coin.bottom + coin.top) / 2)));
    // The middle colour serves the failure message only. The braces turn its channels into int so
    // that they print as numbers and not as characters.
    EXPECT_GT(ShareIn(*shot, coin, IsCoinGold), 0.3f)
        << "the final coin; its middle reads " << int{centre.r} << ", " << int{centre.g} << ", " << int{centre.b};
}

TEST_F(VaultMachinesScreenshotTest, TheCurseGlowsJadeRoundTheCoinThenTheVaultRefillsWithGoldBetweenLetterboxBars) {
    GameProgressManager* run = nullptr;
    FinalCoinSequence* podium = nullptr;
    GranularCoinPile* pile = nullptr;
    SceneManager::RegisterScene("Tests/VaultCurse", [&](Scene& scene) {
        MakeStage(scene, 40.0f);
        run = &scene.CreateGameObject("Run state").AddComponent<GameProgressManager>();
        pile = &MakeCoinPile(scene, 40, 24);
        podium = &scene.CreateGameObject("Final coin vault hatch").AddComponent<FinalCoinSequence>();
    });
    ASSERT_TRUE(SceneManager::LoadScene("Tests/VaultCurse"));
    // With the stock emptied, gold in the second shot has to come from the refill and not from
    // coins that were lying there all along.
    Empty(*pile);
    podium->Initialize(run, nullptr, nullptr, nullptr, nullptr, nullptr);
    run->BankWorldCoins(GameProgressManager::OrdinaryCoinGoal);
    podium->Tick(4.0f);
    podium->Interact();
    podium->Tick(1.1f);
    // The second Interact takes the coin from the open podium, so the deposit below has exactly
    // one coin to bank and completes the run.
    podium->Interact();
    ASSERT_EQ(run->DepositCoins(1, true), 1);
    ASSERT_TRUE(run->IsComplete());
    auto& ending = podium->GetGameObject().AddComponent<VaultCurseEnding>();
    ending.Initialize(run, pile, podium, camera, nullptr, nullptr, nullptr, nullptr);
    // Begin starts the scene without a reload to store, which suits a test that looks only at two
    // moments in the middle.
    ASSERT_TRUE(ending.Begin());

    // Two seconds fall within the coin shot, which lasts from 1.0 s to 3.2 s, so the sigil is
    // showing and the refill has not begun.
    ending.Tick(2.0f);
    const std::shared_ptr<Texture2D> sigil = Capture("vault-curse-sigil.png");
    ASSERT_NE(sigil, nullptr);
    const Vector3 coin = camera->WorldToScreenPoint(podium->CoinDisplayPosition());
    // 0.3 of 800 is 240 pixels, so the box is 480 pixels wide and high with the projected coin at
    // its centre.
    const float reach = 0.3f * Height;
    const ScreenArea round{coin.x - reach, coin.x + reach, coin.y - reach, coin.y + reach};
    EXPECT_GT(CountIn(*sigil, round, IsJade), 400) << "the rings, runes and sparks of the sigil glow jade";

    // Brings the scene to at least 5.2 s, counting nothing the capture may have added. That is
    // halfway through the refill or later, with enough coins to fill the view.
    ending.Tick(3.2f);
    const std::shared_ptr<Texture2D> refill = Capture("vault-curse-refill.png");
    ASSERT_NE(refill, nullptr);
    const int bar = static_cast<int>(Height * VaultCurseEnding::LetterboxShare);
    ASSERT_EQ(bar, 68);
    // Screen y counts up from the bottom, so the top bar covers 733 to 800 and the bottom bar 0 to
    // 67. One pixel at the inner edge of each is left out, where bar and view may blend.
    const ScreenArea top{0.0f, static_cast<float>(Width), static_cast<float>(Height - bar + 1),
                         static_cast<float>(Height)};
    const ScreenArea bottom{0.0f, static_cast<float>(Width), 0.0f, static_cast<float>(bar - 1)};
    EXPECT_GT(ShareIn(*refill, top, IsBlack), 0.99f) << "the top bar";
    EXPECT_GT(ShareIn(*refill, bottom, IsBlack), 0.99f) << "the bottom bar";
    // Keeps two pixels away from both bars, from 70 to 730. The black limit below shows that the
    // bars don't cover the view, and the gold limit that the pile is in it.
    const ScreenArea inside{0.0f, static_cast<float>(Width), static_cast<float>(bar + 2),
                            static_cast<float>(Height - bar - 2)};
    EXPECT_LT(ShareIn(*refill, inside, IsBlack), 0.5f) << "the view between the bars";
    EXPECT_GT(ShareIn(*refill, inside, IsCoinGold), 0.15f) << "the refill pile fills the vault with gold";
}

TEST_F(VaultMachinesScreenshotTest, AWallChutesLampsGlowRedWhileOverdriveIsReadyAndStayDarkOtherwise) {
    GameProgressManager* run = nullptr;
    GranularCoinPile* pile = nullptr;
    GameObject* listener = nullptr;
    SceneManager::RegisterScene("Tests/WallChute", [&](Scene& scene) {
        MakeStage(scene, 20.0f);
        run = &scene.CreateGameObject("Run state").AddComponent<GameProgressManager>();
        run->ConfigureLevel(VaultTestLevel());
        pile = &MakeCoinPile(scene, 12, 40);
        listener = &camera->GetGameObject();
    });
    ASSERT_TRUE(SceneManager::LoadScene("Tests/WallChute"));
    const std::vector<SkillId> ready{ToSkillId(VaultSkills::Chutes), ToSkillId(VaultSkills::ChuteOverdrive)};
    // Overdrive needs the chutes as well, so both skills are restored together. The later call
    // restores the chutes alone and so takes only overdrive away.
    run->RestoreSkills(ready, true, true);
    auto& chutes =
        SceneManager::ActiveScene().CreateGameObject("Automatic wall chutes").AddComponent<PassiveWallChutes>();
    // One floor height gives one mount, which the count below confirms before the first one is
    // used.
    const std::vector<float> floors{0.0f};
    chutes.Initialize(run, pile, nullptr, nullptr, nullptr, floors, nullptr, &listener->GetTransform());
    ASSERT_EQ(chutes.Mounts().size(), 1u);
    // Emptied only after Initialize, which is given the filled pile.
    Empty(*pile);
    ASSERT_TRUE(run->ChuteOverdriveReady());
    const GameObject& chute = *chutes.Mounts()[0];
    // The point is 2.6 m out from the chute and 0.6 m up in the chute's own space, so the camera
    // ends up facing it whichever wall it was mounted on.
    const Vector3 front = chute.GetTransform().TransformPoint({0.0f, 0.6f, -2.6f});
    camera->GetTransform().SetPosition(front);
    camera->GetTransform().LookAt(chute.GetTransform().Position());
    // The hopper's bounds set the part of the picture searched for red, and the camera stays put,
    // so both shots are measured over the same area.
    const Renderer& hopper = *chute.FindDescendant("Open tapered hopper")->GetComponent<Renderer>();

    const std::shared_ptr<Texture2D> lit = Capture("vault-chute-ready.png");
    ASSERT_NE(lit, nullptr);
    // Kept as the measure for the second shot, which is judged against it and not against a fixed
    // number.
    const int red = CountIn(*lit, AreaOf(hopper), IsLampRed);
    EXPECT_GT(red, 30) << "the lamps pulse red while overdrive is ready";

    run->RestoreSkills(std::vector<SkillId>{ToSkillId(VaultSkills::Chutes)}, true, true);
    ASSERT_FALSE(run->ChuteOverdriveReady());
    const std::shared_ptr<Texture2D> dark = Capture("vault-chute-idle.png");
    ASSERT_NE(dark, nullptr);
    // Whole-number division: with 31 red pixels the limit is 3, so at most 2 may remain. More than
    // 30 were required above, so the limit can't fall to nought.
    EXPECT_LT(CountIn(*dark, AreaOf(hopper), IsLampRed), red / 10) << "without overdrive the lamps stay dark";
}

} // namespace
} // namespace velmora::test
