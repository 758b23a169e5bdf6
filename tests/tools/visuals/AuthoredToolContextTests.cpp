// Authored models bound to the player's tool controller: the held grenade leaves the hand while it is out, a model
// switched on does not replay the last use, and models freeze while the simulation is blocked or the window is not
// focused.
#include "tools/SpecialToolScene.h"
#include "tools/visuals/AuthoredModelFixture.h"
#include "tools/visuals/AuthoredToolVisual.h"

#include "engine/core/Application.h"
#include "engine/math/Quaternion.h"
#include "engine/render/MeshRenderer.h"

namespace velmora::test {
namespace {

// Builds fixture models in the tool scene and binds them to its live controller, so that throws,
// focus and the HUD reach the models through ordinary frames.
class BoundModels : public SpecialToolScene {
protected:
    void SetUp() override {
        SpecialToolScene::SetUp();
        StandBeforePile(3.0f);
    }
    void TearDown() override {
        // Focus is application-wide and outlives the scene. It is given back before the base tears
        // down, so a test that ends unfocused cannot freeze the models of the next one.
        engine::Application::NotifyFocus(true);
        SpecialToolScene::TearDown();
    }
    // The controller is handed over explicitly, so the model works as a root without the player
    // above it. The deployed flag decides whether it acts as the tool in the hand or as the copy
    // out in the world.
    AuthoredToolVisual& Bound(ItemId item, bool deployed) {
        engine::GameObject& model = AuthoredModelFixture::Build(deployed ? "Deployed copy" : "Held model", item);
        AuthoredToolVisual& visual = *model.GetComponent<AuthoredToolVisual>();
        visual.SetContext(tools, deployed);
        return visual;
    }
    // The name must be one of the fixture's drawn parts, since the lookup is dereferenced
    // directly.
    static engine::MeshRenderer& Renderer(AuthoredToolVisual& visual, const char* name) {
        return *visual.GetGameObject().FindDescendant(name)->GetComponent<engine::MeshRenderer>();
    }
    // Degrees between the handle and its rest rotation, without a sign. A kick shows up here as a
    // large angle and a model at rest gives about 0.
    static float HandleTurn(AuthoredToolVisual& visual) {
        return engine::Quat::Angle(
            visual.GetGameObject().FindDescendant("ANIM_Handling")->GetTransform().LocalRotation(),
            AuthoredModelFixture::HandleTurn);
    }
    // The first orbit ring turns whenever the singularity is animated, so comparing two of these
    // readings tells whether the model moved in between.
    static engine::Quaternion OrbitOf(AuthoredToolVisual& visual) {
        return visual.GetGameObject().FindDescendant("ANIM_Orbit0")->GetTransform().LocalRotation();
    }
    static void Throw() {
        engine::ScriptedInput::PressKey("g");
        Frame();
        engine::ScriptedInput::ReleaseKey("g");
    }
};

TEST_F(BoundModels, TheHeldGrenadeHidesWhileItsGrenadeIsOutAndItsDeployedCopyStaysVisible) {
    AuthoredToolVisual& held = Bound(ItemId::VacuumGrenade, false);
    AuthoredToolVisual& deployed = Bound(ItemId::VacuumGrenade, true);
    Frame();
    ASSERT_TRUE(Renderer(held, "Grip").Enabled());
    Throw();
    ASSERT_TRUE(tools->Grenade().GrenadeDeployed());
    EXPECT_FALSE(Renderer(held, "Grip").Enabled());
    EXPECT_FALSE(Renderer(held, "Glow strip").Enabled());
    EXPECT_TRUE(Renderer(deployed, "Grip").Enabled());
    // Waits for coins so that the recall brings back a grenade that has landed and collected. The
    // frame limit keeps a failed throw from looping forever.
    for (int frame = 0; frame < 120 && run().TrapCoins() == 0; ++frame) {
        Frame();
    }

    engine::ScriptedInput::PressMouseButton("rightButton");
    Frame();
    engine::ScriptedInput::ReleaseMouseButton("rightButton");
    for (int frame = 0; frame < 400 && tools->Grenade().GrenadeDeployed(); ++frame) {
        Frame();
    }
    ASSERT_FALSE(tools->Grenade().GrenadeDeployed());
    // One more frame lets the held model refresh after the controller has cleared the deployed
    // state.
    Frame();
    EXPECT_TRUE(Renderer(held, "Grip").Enabled()) << "back in the hand";
}

TEST_F(BoundModels, AModelSwitchedOnAfterAUseDoesNotReplayIt) {
    AuthoredToolVisual& before = Bound(ItemId::VacuumGrenade, false);
    Frame();
    Throw();
    // The grenade's full kick tips the handle by 38 degrees, so just after the throw it is still
    // above 30.
    EXPECT_GT(HandleTurn(before), 30.0f) << "a model that saw the throw kicks";
    AuthoredToolVisual& after = Bound(ItemId::VacuumGrenade, false);
    engine::GameObject& reenabled = Bound(ItemId::VacuumGrenade, false).GetGameObject();
    // Switching off and on after the throw makes the model start over with a use count that is
    // already raised. It has to take that count as its baseline and not as a new use.
    reenabled.SetActive(false);
    reenabled.SetActive(true);
    Frame();
    EXPECT_LT(HandleTurn(after), 0.01f) << "bound after the throw";
    EXPECT_LT(HandleTurn(*reenabled.GetComponent<AuthoredToolVisual>()), 0.01f) << "switched on after the throw";
    EXPECT_GT(HandleTurn(before), 20.0f) << "still kicking";
}

TEST_F(BoundModels, AModelFreezesWhileTheSimulationIsBlockedAndRefreshesNothingWhileUnfocused) {
    engine::GameObject& model = AuthoredModelFixture::Build("Held singularity", ItemId::Singularity);
    model.SetParent(player);
    // The model was built as a root, before it had the player as a parent. Switching it off and on
    // again lets it look for a controller from its new place, as no context is set by hand here.
    model.SetActive(false);
    model.SetActive(true);
    AuthoredToolVisual& visual = *model.GetComponent<AuthoredToolVisual>();
    Frames(3);
    const engine::Quaternion turning = OrbitOf(visual);
    EXPECT_GT(engine::Quat::Angle(turning, AuthoredModelFixture::RestTurn), 0.01f)
        << "animated through the controller found among its parents";

    hud->blocksSimulation = true;
    // The grip is switched off by hand as a probe. If it is on again after some frames, the
    // availability refresh ran even though the animation stood still.
    Renderer(visual, "Grip").SetEnabled(false);
    Frames(3);
    EXPECT_LT(engine::Quat::Angle(OrbitOf(visual), turning), 1e-4f) << "frozen while the HUD blocks";
    EXPECT_TRUE(Renderer(visual, "Grip").Enabled()) << "availability is still refreshed";

    hud->blocksSimulation = false;
    engine::Application::NotifyFocus(false);
    // The same probe with the opposite outcome: without focus the refresh must not run either, so
    // the grip stays off.
    Renderer(visual, "Grip").SetEnabled(false);
    Frames(3);
    EXPECT_LT(engine::Quat::Angle(OrbitOf(visual), turning), 1e-4f) << "frozen without focus";
    EXPECT_FALSE(Renderer(visual, "Grip").Enabled()) << "nothing refreshed without focus";

    engine::Application::NotifyFocus(true);
    Frames(1);
    EXPECT_GT(engine::Quat::Angle(OrbitOf(visual), turning), 0.01f) << "moving again";
}

TEST_F(BoundModels, TheSingularityHidesItsAnchorsOwnCoreThoughEveryFrameEnablesIt) {
    AuthoredToolVisual& visual = Bound(ItemId::Singularity, false);
    Frames(2);
    engine::GameObject& anchor = *visual.GetGameObject().FindDescendant("ANIM_Singularity");
    ASSERT_NE(anchor.FindDescendant("Singularity \u2022 event horizon"), nullptr);
    // The fixture puts this sphere inside the anchor, whereas the event horizon checked above is
    // added by the visual itself. The frame refresh sets Enabled on the model's renderers, so
    // hiding the sphere that way would be undone; the separate forced-off flag survives it.
    engine::MeshRenderer& oldCore = *anchor.FindDescendant("Old core")->GetComponent<engine::MeshRenderer>();
    EXPECT_TRUE(oldCore.Enabled());
    EXPECT_TRUE(oldCore.ForcedOff());
}

} // namespace
} // namespace velmora::test
