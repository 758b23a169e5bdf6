// The station's presentation: the seven-segment counter, the coins on the path through the machine, and the model
// and lamp returning to rest when a session ends.
#include "VaultSceneFixture.h"

#include "vault/DepositMachine.h"
#include "vault/DepositMachineVisual.h"
#include "vault/VaultAssets.h"

#include "coins/CoinAssets.h"
#include "run/GameProgressManager.h"

#include "engine/core/SceneManager.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"

#include <gtest/gtest.h>

#include <string>

namespace velmora::test {
namespace {

// Works on two kinds of subject. MakeCounter builds only a digit display from plain renderers, so
// its segments can be read one by one, while MakeTemplateStation instantiates the complete station
// with its model. Tests raise the station's transfer event or run a session, then move the
// animation on with AdvancePresentation, so no real time passes.
class DepositMachineVisualTest : public VaultScene {
protected:
    void SetUp() override {
        VaultScene::SetUp();
        CoinAssets::Register();
        VaultAssets::Register();
        // Both materials use the same shader. The tests tell lit from dark by which material
        // object a segment holds, not by its colour.
        lit = std::make_shared<engine::Material>(engine::Shader::Find("Velmora/Lit"));
        dark = std::make_shared<engine::Material>(engine::Shader::Find("Velmora/Lit"));
    }

    /// A bare presentation with `count` segment renderers and no model.
    DepositMachineVisual& MakeCounter(int count) {
        engine::GameObject& object = engine::GameObject::Create("Counter");
        DepositMachineVisual& visual = object.AddComponent<DepositMachineVisual>();
        // A test may build several counters, and pointers left from the previous one would spoil
        // the count.
        segments.clear();
        for (int i = 0; i < count; ++i) {
            // The order of creation fixes the meaning: seven renderers per digit, A to G, starting
            // with the millions.
            segments.push_back(&object.CreateChild("Segment").AddComponent<engine::MeshRenderer>());
        }
        visual.Configure(nullptr, nullptr, nullptr, segments, lit, dark, nullptr, nullptr, {});
        return visual;
    }

    /// The letters lit on digit `digit` (0 the millions).
    std::string LitLetters(int digit) const {
        std::string letters;
        for (int segment = 0; segment < 7; ++segment) {
            // Digit 5, segment B, for example, is renderer 5 * 7 + 1 = 36.
            if (segments[static_cast<std::size_t>(digit * 7 + segment)]->SharedMaterial() == lit) {
                letters += static_cast<char>('A' + segment);
            }
        }
        return letters;
    }

    /// A station from the template at the origin with the player beside it.
    DepositMachine& MakeTemplateStation() {
        MakePlayer({0.0f, 0.0f, -1.5f});
        engine::GameObject* object = engine::SceneManager::Instantiate(VaultAssets::StationTemplatePath);
        EXPECT_NE(object, nullptr);
        DepositMachine& machine = *object->GetComponent<DepositMachine>();
        // The template knows nothing of this run, so the run state, player and HUD are handed over
        // after it is instantiated.
        machine.Initialize(&run(), &player->GetTransform(), hud);
        return machine;
    }

    // LitLetters reports in alphabetical order, so an expected shape written in another order,
    // such as "ABCFGD", has to be sorted before comparing.
    static std::string Sorted(std::string letters) {
        std::sort(letters.begin(), letters.end());
        return letters;
    }

    std::shared_ptr<engine::Material> lit;
    std::shared_ptr<engine::Material> dark;
    std::vector<engine::Renderer*> segments;
};

TEST_F(DepositMachineVisualTest, TheCounterShowsSevenDigitsWithLeadingZeros) {
    DepositMachineVisual& counter = MakeCounter(49);
    EXPECT_EQ(counter.DisplayedTotal(), 0);
    // A configured counter shows zeros at once, without waiting for a total: a zero lights all but
    // the middle segment G.
    EXPECT_EQ(LitLetters(0), "ABCDEF");

    counter.SetCounter(999999);
    EXPECT_EQ(counter.DisplayedTotal(), 999999);
    EXPECT_EQ(LitLetters(0), Sorted("ABCDEF"));
    for (int digit = 1; digit < 7; ++digit) {
        EXPECT_EQ(LitLetters(digit), Sorted("ABCFGD")) << digit;
    }

    // Totals above one million are held at 1,000,000, so both values show a one followed by six
    // zeros.
    for (const int total : {1000000, 1250000}) {
        counter.SetCounter(total);
        EXPECT_EQ(counter.DisplayedTotal(), 1000000);
        EXPECT_EQ(LitLetters(0), "BC");
        for (int digit = 1; digit < 7; ++digit) {
            EXPECT_EQ(LitLetters(digit), "ABCDEF") << digit;
        }
    }
}

TEST_F(DepositMachineVisualTest, TheCounterFollowsTheBankedTotal) {
    DepositMachineVisual& counter = MakeCounter(49);
    counter.Bind(&run());
    Carry(20);
    run().DepositCoins(12, true);
    EXPECT_EQ(counter.DisplayedTotal(), 12);
    // For 12 the tens digit shows 1 (B and C) and the ones digit shows 2.
    EXPECT_EQ(LitLetters(5), "BC");
    EXPECT_EQ(LitLetters(6), Sorted("ABGED"));
}

TEST_F(DepositMachineVisualTest, ACounterWithoutExactlyFortyNineSegmentsIsLeftAlone) {
    for (const int count : {48, 50}) {
        DepositMachineVisual& counter = MakeCounter(count);
        counter.SetCounter(123);
        // The total stays at -1, meaning nothing was ever shown, and no segment receives a
        // material. A wrong count disables the whole display instead of lighting part of it.
        EXPECT_EQ(counter.DisplayedTotal(), -1) << count;
        for (engine::Renderer* segment : segments) {
            EXPECT_EQ(segment->SharedMaterial(), nullptr);
        }
    }
}

TEST_F(DepositMachineVisualTest, PathCoinsRunInThreeLanesAndASeventhIsRefused) {
    DepositMachine& machine = MakeTemplateStation();
    auto& visual = *machine.GetGameObject().GetComponent<DepositMachineVisual>();
    // With no interval between starts and a travel time of 100 s, each batch can launch a coin at
    // once and none arrives before the checks.
    visual.ConfigureCoinTiming(0.0f, 100.0f);
    for (int batch = 0; batch < 7; ++batch) {
        machine.CoinsTransferred().Raise(3);
    }
    // Six coins exist, so the seventh batch finds none free and is dropped without disturbing
    // those under way.
    ASSERT_EQ(visual.Coins().size(), 6u);
    // Coins take the left, middle and right lanes in turn, then begin again.
    const float lanes[] = {-0.25f, 0.0f, 0.25f, -0.25f, 0.0f, 0.25f};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_TRUE(visual.Coins()[i].active);
        EXPECT_TRUE(visual.Coins()[i].pose->ActiveSelf());
        EXPECT_FLOAT_EQ(visual.Coins()[i].lane, lanes[i]);
        EXPECT_EQ(visual.Coins()[i].pose->Name(), "Deposit Coin " + std::to_string(i));
    }
    // Twice the travel time, so every coin has arrived and must be hidden and free again.
    visual.AdvancePresentation(200.0f);
    for (const DepositMachineVisual::Coin& coin : visual.Coins()) {
        EXPECT_FALSE(coin.active);
        EXPECT_FALSE(coin.pose->ActiveSelf());
    }
}

// A coin on the path stands for activity and not for an amount. The second batch comes at the same
// moment and the third after 0.1 s, both within the interval, so one coin runs. At 0.2 s the
// interval has passed and the next batch starts a second.
TEST_F(DepositMachineVisualTest, OneCoinStartsPerIntervalHoweverLargeTheBatch) {
    DepositMachine& machine = MakeTemplateStation();
    auto& visual = *machine.GetGameObject().GetComponent<DepositMachineVisual>();
    machine.CoinsTransferred().Raise(500);
    machine.CoinsTransferred().Raise(500);
    visual.AdvancePresentation(0.1f);
    machine.CoinsTransferred().Raise(500);
    int active = 0;
    for (const DepositMachineVisual::Coin& coin : visual.Coins()) {
        active += coin.active ? 1 : 0;
    }
    EXPECT_EQ(active, 1);
    visual.AdvancePresentation(0.1f);
    machine.CoinsTransferred().Raise(500);
    EXPECT_TRUE(visual.Coins()[1].active);
}

TEST_F(DepositMachineVisualTest, ThePathPassesTrayIntakeAndThroatAndLanesOffsetAlongTheModelsRight) {
    DepositMachine& machine = MakeTemplateStation();
    // Turning the station makes the model's right differ from the world's X axis, so an offset
    // along the wrong one would show.
    machine.GetTransform().SetRotation(engine::Quat::AngleAxis(90.0f, engine::Vec3::Up));
    auto& visual = *machine.GetGameObject().GetComponent<DepositMachineVisual>();
    const engine::GameObject& model = *visual.Model();
    const struct {
        float fraction;
        const char* point;
    } stops[] = {{0.0f, "Coin drop"},
                 {0.25f, "Coin tray point"},
                 {0.62f, "Coin intake"},
                 {0.78f, "Coin throat"},
                 {1.0f, "Coin hidden"}};
    for (const auto& stop : stops) {
        SCOPED_TRACE(stop.point);
        engine::Vector3 position;
        engine::Quaternion rotation;
        visual.EvaluateCoinPath(stop.fraction, 0.0f, position, rotation);
        ExpectVectorNear(position, model.FindDescendant(stop.point)->GetTransform().Position(), 1e-4f);
        engine::Vector3 shifted;
        // Same fraction in another lane: subtracting the middle-lane position leaves only the lane
        // offset.
        visual.EvaluateCoinPath(stop.fraction, 0.25f, shifted, rotation);
        ExpectVectorNear(shifted - position, model.GetTransform().Right() * 0.25f, 1e-4f);
    }
}

TEST_F(DepositMachineVisualTest, WhenASessionEndsTheModelRestsAndTheLampIdlesGreen) {
    DepositMachine& machine = MakeTemplateStation();
    auto& visual = *machine.GetGameObject().GetComponent<DepositMachineVisual>();
    engine::GameObject& flap = *visual.Model()->FindDescendant("Hopper flap");
    // Taken before the session starts, as the reference for the return to rest.
    const engine::Quaternion rest = flap.GetTransform().LocalRotation();
    auto& lamp = *visual.Model()->FindDescendant("Activity lamp")->GetComponent<engine::MeshRenderer>();
    Carry(20);
    machine.SetInteractionHeld(true);
    machine.Tick(0.05f, false);
    visual.AdvancePresentation(0.2f);
    EXPECT_GT(engine::Quat::Angle(flap.GetTransform().LocalRotation(), rest), 5.0f);
    engine::MaterialPropertyBlock block;
    lamp.GetPropertyBlock(block);
    EXPECT_GT(block.GetColor("_EmissionColor").a, 0.6f);

    machine.SetInteractionHeld(false);
    // One short step is enough, so the model snaps back to rest rather than easing there.
    visual.AdvancePresentation(0.02f);
    EXPECT_LT(engine::Quat::Angle(flap.GetTransform().LocalRotation(), rest), 0.01f);
    lamp.GetPropertyBlock(block);
    const engine::Color glow = block.GetColor("_EmissionColor");
    // The idle glow is the green scaled by 0.35, for example 0.72 * 0.35 = 0.252, with the same
    // 0.35 stored in alpha. The running lamp exceeded 0.6 there.
    EXPECT_NEAR(glow.r, 0.2f * 0.35f, 1e-6f);
    EXPECT_NEAR(glow.g, 0.72f * 0.35f, 1e-6f);
    EXPECT_NEAR(glow.b, 0.39f * 0.35f, 1e-6f);
    EXPECT_NEAR(glow.a, 0.35f, 1e-6f);
}

TEST_F(DepositMachineVisualTest, SwitchingOffHidesThePathCoinsAndEndsTheSubscriptions) {
    DepositMachine& machine = MakeTemplateStation();
    auto& visual = *machine.GetGameObject().GetComponent<DepositMachineVisual>();
    machine.CoinsTransferred().Raise(3);
    ASSERT_TRUE(visual.Coins()[0].active);
    visual.SetEnabled(false);
    EXPECT_FALSE(visual.Coins()[0].pose->ActiveSelf());
    Carry(5);
    run().DepositCoins(5, true);
    // While switched off the counter no longer follows the run, so the 5 banked coins are not
    // shown yet.
    EXPECT_EQ(visual.DisplayedTotal(), 0);
    visual.SetEnabled(true);
    // Switching on reads the current total at once, so deposits made in the meantime are not lost
    // from the display.
    EXPECT_EQ(visual.DisplayedTotal(), 5);
}

} // namespace
} // namespace velmora::test
