/*
 * Exercises how the player's aim selects a target, shows its prompt and passes on key presses.
 * Stub components implement the target interfaces and mostly just count or log the calls they get,
 * while the fixture stands a player on a floor with a box straight ahead to carry them. A case
 * places its target, scripts a key press if it needs one, and then advances a frame, since prompts
 * and uses are worked out during the frame. Results are read from the scene's HUD double and from
 * the stubs.
 */
#include "tools/ToolSceneFixture.h"

#include "tools/ICargoLift.h"
#include "tools/IDepositHopper.h"
#include "tools/IFinalCoinPodium.h"
#include "tools/IInfrastructureTerminal.h"
#include "tools/ILiftButton.h"
#include "tools/IShopDisplayItem.h"
#include "tools/IUpgradeTerminal.h"
#include "tools/player/PlayerInteraction.h"

#include "run/GameProgressManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/ScriptedInput.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace velmora::test {
namespace {

using engine::ScriptedInput;

class Podium : public engine::Component, public IFinalCoinPodium {
public:
    std::optional<std::string> Prompt() const override { return "E  \u2022  Open the final coin lid"; }
    void Interact() override { ++uses; }
    int uses = 0;
};
// Keeps no counter, because a purchase goes through the HUD: the cases read the HUD's `preview`
// pointer and `buys` count instead.
class ShopItem : public engine::Component, public IShopDisplayItem {
public:
    std::optional<std::string> HoverPrompt() const override { return "SHOVEL"; }
};
// Offers no prompt of its own, so the wording that the cases expect for this terminal comes from
// the interaction code under test.
class Upgrades : public engine::Component, public IUpgradeTerminal {
public:
    void Interact(IPlayerHud&) override { ++uses; }
    int uses = 0;
};
class Infrastructure : public engine::Component, public IInfrastructureTerminal {
public:
    void Interact(IPlayerHud&) override { ++uses; }
    int uses = 0;
};
class LiftButton : public engine::Component, public ILiftButton {
public:
    std::string Prompt() const override { return "E  \u2022  Ride the lift"; }
    void Interact() override { ++uses; }
    int uses = 0;
};
// `unlocked` is public so that a table row can lock the lift right after adding it. The lift has
// no prompt method, so both the normal and the offline wording come from the interaction code.
class CargoLift : public engine::Component, public ICargoLift {
public:
    bool IsUnlocked() const override { return unlocked; }
    void Interact() override { ++uses; }
    bool unlocked = true;
    int uses = 0;
};
class Hopper : public engine::Component, public IDepositHopper {
public:
    bool IsUnlocked() const override { return unlocked; }
    // Logs each call in order instead of keeping the last value, which lets a test count calls per
    // frame and spot a single release. The parameter hides the member, hence `this->`.
    void SetInteractionHeld(bool held) override { this->held.push_back(held); }
    bool unlocked = true;
    std::vector<bool> held;
};

/// The player at the origin looking along +z, and whatever a case places 2 m ahead at eye height.
class Interaction : public ToolScene {
protected:
    void SetUp() override {
        ToolScene::SetUp();
        MakeFloor();
        MakePlayer({0, 0.05f, 0}, true);
        // The player starts 5 cm up; these frames give it time to settle on the floor before a
        // case begins.
        Frames(5);
    }
    /// A 1 m box 2 m ahead at eye height, on `parent` when given.
    engine::GameObject& Target(const std::string& name, engine::GameObject* parent = nullptr) {
        engine::GameObject& object = parent != nullptr ? parent->CreateChild(name) : engine::GameObject::Create(name);
        // The centre is at z = 2.5 and the box is 1 m deep, so its near face is at 2.5 - 0.5 = 2
        // m.
        object.GetTransform().SetPosition({0, 1.65f, 2.5f});
        object.AddComponent<engine::BoxCollider>().SetSize({1, 1, 1});
        return object;
    }
    // Steps one frame before reading the HUD. An empty optional is a real expectation here: it
    // requires that no prompt or key is left over from an earlier target.
    void ExpectPrompt(const std::optional<std::string>& prompt, const std::optional<std::string>& key) {
        Frame();
        EXPECT_EQ(hud->prompt, prompt);
        EXPECT_EQ(hud->key, key);
    }
};

TEST_F(Interaction, EachTargetShowsItsPrompt) {
    const std::optional<std::string> none;
    struct Case {
        const char* name;
        std::function<void(engine::GameObject&)> add;
        std::optional<std::string> prompt;
        std::optional<std::string> key;
    };
    // The unlocked hopper is the one row with a separate key; the other usable targets carry the E
    // inside their text. Locked targets still show a prompt, which says they are offline, and the
    // plain wall checks that a collider without a target component shows nothing.
    const Case cases[] = {
        {"the podium", [](engine::GameObject& o) { o.AddComponent<Podium>(); }, "E  \u2022  Open the final coin lid",
         none},
        {"a shop item", [](engine::GameObject& o) { o.AddComponent<ShopItem>(); }, "SHOVEL", none},
        {"the upgrade terminal", [](engine::GameObject& o) { o.AddComponent<Upgrades>(); },
         "E  \u2022  Improve the vault", none},
        {"an unlocked hopper", [](engine::GameObject& o) { o.AddComponent<Hopper>(); }, "Deposit", "E"},
        {"a locked hopper", [](engine::GameObject& o) { o.AddComponent<Hopper>().unlocked = false; }, "Hopper offline",
         none},
        {"the infrastructure terminal", [](engine::GameObject& o) { o.AddComponent<Infrastructure>(); },
         "E  \u2022  Improve your skills", none},
        {"a lift button", [](engine::GameObject& o) { o.AddComponent<LiftButton>(); }, "E  \u2022  Ride the lift",
         none},
        {"the unlocked cargo lift", [](engine::GameObject& o) { o.AddComponent<CargoLift>(); },
         "E  \u2022  Ruroz cargo lift", none},
        {"the locked cargo lift", [](engine::GameObject& o) { o.AddComponent<CargoLift>().unlocked = false; },
         "Lift offline  \u2022  Learn Activate elevator in the proficiencies [Q]", none},
        {"a plain wall", [](engine::GameObject&) {}, none, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject& target = Target(c.name);
        c.add(target);
        ExpectPrompt(c.prompt, c.key);
        // The box has to go before the next row puts its own in the same place, or the aim could
        // still hit this one.
        engine::GameObject::DestroyImmediate(target);
    }
}

TEST_F(Interaction, AShopItemIsPreviewedAndAPressTriesToBuyIt) {
    ShopItem& item = Target("Display").AddComponent<ShopItem>();
    Frame();
    EXPECT_EQ(hud->preview, &item);
    // The press is scripted before the frame that is to read it. The first frame, without a press,
    // has already shown that aiming alone gives the preview.
    ScriptedInput::PressKey("e");
    Frame();
    EXPECT_EQ(hud->buys, 1);
}

TEST_F(Interaction, ThePodiumInTheAncestryComesBeforeWhatTheColliderCarries) {
    engine::GameObject& stand = engine::GameObject::Create("Podium");
    Podium& podium = stand.AddComponent<Podium>();
    // The podium sits on the parent and the upgrade terminal on the very object that the ray hits.
    // The podium still wins, so the search for it has to climb the ancestry before the hit
    // object's own components are considered.
    engine::GameObject& lid = Target("Lid", &stand);
    Upgrades& upgrades = lid.AddComponent<Upgrades>();
    ScriptedInput::PressKey("e");
    Frame();
    EXPECT_EQ(hud->prompt, "E  \u2022  Open the final coin lid");
    EXPECT_EQ(podium.uses, 1);
    EXPECT_EQ(upgrades.uses, 0);
}

TEST_F(Interaction, TheUpgradeTerminalOnAHopperPartComesBeforeTheHopper) {
    engine::GameObject& machine = engine::GameObject::Create("Deposit station");
    Hopper& hopper = machine.AddComponent<Hopper>();
    // The reverse layout of the podium case: here the parent's component is the one that loses.
    // The empty `held` log shows that the hopper was not even sent a release, since it had not
    // become the target.
    Upgrades& upgrades = Target("Panel", &machine).AddComponent<Upgrades>();
    ScriptedInput::PressKey("e");
    Frame();
    EXPECT_EQ(hud->prompt, "E  \u2022  Improve the vault");
    EXPECT_EQ(upgrades.uses, 1);
    EXPECT_TRUE(hopper.held.empty());
}

TEST_F(Interaction, EveryTargetOnAHopperPartComesBeforeTheHopper) {
    struct Case {
        const char* name;
        std::function<void(engine::GameObject&)> add;
        const char* prompt;
    };
    const Case cases[] = {
        {"a shop item", [](engine::GameObject& o) { o.AddComponent<ShopItem>(); }, "SHOVEL"},
        {"the infrastructure terminal", [](engine::GameObject& o) { o.AddComponent<Infrastructure>(); },
         "E  \u2022  Improve your skills"},
        {"a lift button", [](engine::GameObject& o) { o.AddComponent<LiftButton>(); }, "E  \u2022  Ride the lift"},
        {"the cargo lift", [](engine::GameObject& o) { o.AddComponent<CargoLift>(); }, "E  \u2022  Ruroz cargo lift"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject& machine = engine::GameObject::Create("Deposit station");
        const Hopper& hopper = machine.AddComponent<Hopper>();
        c.add(Target("Panel", &machine));
        // The absent key matters as much as the text: a hopper chosen by mistake would show
        // "Deposit" with the key "E".
        ExpectPrompt(c.prompt, std::nullopt);
        EXPECT_TRUE(hopper.held.empty());
        // Destroying the machine takes its child panel along, which clears the aim line for the
        // next row.
        engine::GameObject::DestroyImmediate(machine);
    }
}

TEST_F(Interaction, AHopperIsHeldWhileInteractIsHeldAndTurningAwayReleasesItOnThatFrame) {
    engine::GameObject& machine = Target("Hopper");
    Hopper& hopper = machine.AddComponent<Hopper>();
    ScriptedInput::PressKey("e");
    Frames(3);
    // One press stays down over several frames, and the hopper gets a `true` on each of the three.
    ASSERT_EQ(hopper.held, (std::vector<bool>{true, true, true}));
    // The key is still held during the turn, so the fourth entry, a single `false`, is caused by
    // losing the target and not by letting go of the key.
    player->GetTransform().SetRotation(engine::Quat::AngleAxis(180.0f, engine::Vec3::Up));
    Frame();
    EXPECT_EQ(hopper.held.back(), false);
    EXPECT_EQ(hopper.held.size(), 4u);
    EXPECT_FALSE(hud->prompt.has_value());
}

TEST_F(Interaction, AHopperOutsideTheDepositRadiusShowsNoPrompt) {
    const float radius = run().DepositIntakeRadius();
    engine::GameObject& machine = engine::GameObject::Create("Deposit station");
    // The machine stands 1 m beyond the radius and the near face of its intake 0.4 m beyond it.
    // Moving the player to z = 1.5 later leaves the machine at radius - 0.5, inside the limit.
    // Taking the radius from the run keeps this true if its value changes.
    machine.GetTransform().SetPosition({0, 0, radius + 1.0f});
    machine.AddComponent<Hopper>();
    engine::GameObject& intake = machine.CreateChild("Intake");
    intake.GetTransform().SetPosition({0, 1.65f, radius + 0.5f});
    intake.AddComponent<engine::BoxCollider>().SetSize({2, 2, 0.2f});
    ExpectPrompt(std::nullopt, std::nullopt);
    // The capsule is off while the transform is set directly and comes back on before the next
    // frame, so that the new position is in place when it resumes.
    capsule->SetEnabled(false);
    player->GetTransform().SetPosition({0, 0.05f, 1.5f});
    capsule->SetEnabled(true);
    ExpectPrompt("Deposit", "E");
}

TEST_F(Interaction, WhileTheDisplayBlocksGameplayNothingIsTargetedAndAHeldHopperIsReleased) {
    Hopper& hopper = Target("Hopper").AddComponent<Hopper>();
    ScriptedInput::PressKey("e");
    Frame();
    // The key stays down and the aim stays on the hopper, so the display's flag alone accounts for
    // the `false` that follows the `true`.
    hud->blocksGameplay = true;
    Frame();
    EXPECT_EQ(hopper.held, (std::vector<bool>{true, false}));
    EXPECT_FALSE(hud->prompt.has_value());
}

} // namespace
} // namespace velmora::test
