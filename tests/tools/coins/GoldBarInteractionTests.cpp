/*
 * Checks picking up, carrying and throwing a gold bar with the interact key. The bar hangs in
 * front of the player, the player's interaction finds it and sets the prompt, and one press takes
 * it while the next throws it. The bar's body is kinematic while it hangs or is carried and
 * dynamic again once thrown. The tests read the prompt, the held object and the body after
 * stepping frames.
 */
#include "tools/ToolSceneFixture.h"

#include "tools/IUpgradeTerminal.h"
#include "tools/coins/CoinObjectTemplates.h"
#include "tools/coins/ThrowableObject.h"
#include "tools/player/PlayerInteraction.h"

#include "coins/CoinAssets.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include <string>

namespace velmora::test {
namespace {

// Counts its uses, so a test can tell whether an interaction reached the terminal.
class CountingTerminal : public engine::Component, public IUpgradeTerminal {
public:
    void Interact(IPlayerHud&) override { ++uses; }
    int uses = 0;
};

/// The player at the origin looking along +z with a gold bar held still in the air 2 m ahead at eye height.
class GoldBars : public ToolScene {
protected:
    void SetUp() override {
        ToolScene::SetUp();
        CoinAssets::Register();
        CoinObjectTemplates::Register();
        MakeFloor();
        MakePlayer({0, 0.05f, 0}, true);
        bar = engine::SceneManager::Instantiate(CoinObjectTemplates::GoldBarPath)->GetComponent<ThrowableObject>();
        bar->GetTransform().SetPosition({0.0f, 1.65f, 2.0f});
        bar->Initialize(nullptr, &run(), nullptr, nullptr, hud);
        // Without this the bar would fall out of the aim before a test could pick it up.
        bar->Body()->SetKinematic(true);
        Frames(5);
    }
    // The release gets a frame of its own, so one call picks the bar up without also throwing it.
    void Press() {
        engine::ScriptedInput::PressKey("e");
        Frame();
        engine::ScriptedInput::ReleaseKey("e");
        Frame();
    }

    ThrowableObject* bar = nullptr;
};

TEST_F(GoldBars, ABarIsPickedUpAndCarriedAheadOfAndBelowTheEye) {
    Frame();
    EXPECT_EQ(hud->prompt, std::string("E  \u2022  Pick up gold bar"));
    Press();
    ASSERT_EQ(interaction->HeldObject(), bar);
    EXPECT_TRUE(bar->Body()->IsKinematic());
    // Gives the bar a second to travel from 2 m ahead to its carrying place 1.35 m ahead and 0.18
    // m below the eye.
    Frames(60);
    const engine::Transform& eye = camera->GetTransform();
    const engine::Vector3 expected = eye.Position() + eye.Forward() * 1.35f - eye.Up() * 0.18f;
    EXPECT_LT(engine::Vec3::Distance(bar->GetTransform().Position(), expected), 0.01f);
    EXPECT_EQ(hud->prompt, std::string("E  \u2022  Throw gold bar"));
}

TEST_F(GoldBars, AThrownBarLeavesAtTenMetresASecondAlongTheViewSlightlyUp) {
    Press();
    ASSERT_EQ(interaction->HeldObject(), bar);
    Frames(10);
    engine::ScriptedInput::PressKey("e");
    // Checked after a single frame, before gravity can take much from the upward speed.
    Frame();
    EXPECT_EQ(interaction->HeldObject(), nullptr);
    const engine::Vector3 velocity = bar->Body()->Velocity();
    EXPECT_NEAR(velocity.z, 10.0f, 0.5f);
    EXPECT_GT(velocity.y, 0.5f);
    EXPECT_NEAR(velocity.x, 0.0f, 0.5f);
    EXPECT_FALSE(bar->Body()->IsKinematic());
}

TEST_F(GoldBars, WhileABarIsHeldNothingElseIsTargeted) {
    Press();
    ASSERT_EQ(interaction->HeldObject(), bar);
    // Placed in the line of view behind the bar, where it could be targeted if the hands were
    // free. The prompt must go on offering the throw.
    engine::GameObject& terminal = MakeBox("Terminal", {0.0f, 1.65f, 2.5f}, {1.0f, 1.0f, 1.0f});
    auto& upgrades = terminal.AddComponent<CountingTerminal>();
    Frames(3);
    EXPECT_EQ(hud->prompt, std::string("E  \u2022  Throw gold bar"));
    EXPECT_EQ(upgrades.uses, 0);
}

} // namespace
} // namespace velmora::test
