#include "InputTestFixture.h"

#include "engine/input/InputAction.h"
#include "engine/input/ScriptedInput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace velmora::test {
namespace {

using engine::InputAction;
using engine::InputActionType;
using engine::InputCompositeKind;
using engine::ScriptedInput;
using engine::Vector2;

constexpr float Diagonal = 0.70710678f;

class CompositeBindingTest : public InputTest {
protected:
    void SetUp() override {
        InputTest::SetUp();
        move.AddBinding("<Gamepad>/leftStick");
        move.AddCompositeBinding(InputCompositeKind::TwoDimensional)
            .With("Up", "<Keyboard>/w")
            .With("Down", "<Keyboard>/s")
            .With("Left", "<Keyboard>/a")
            .With("Right", "<Keyboard>/d");
        move.Enable();
    }

    InputAction move{"Move", InputActionType::Value, "Vector2"};
};

struct KeysCase {
    std::vector<std::string> keys;
    Vector2 expected;
};

TEST_F(CompositeBindingTest, WasdAndTheStickAgreeOnEveryDirection) {
    const std::vector<KeysCase> cases{
        {{"w"}, {0.0f, 1.0f}},
        {{"s"}, {0.0f, -1.0f}},
        {{"a"}, {-1.0f, 0.0f}},
        {{"d"}, {1.0f, 0.0f}},
        {{"w", "d"}, {Diagonal, Diagonal}},
        {{"s", "a"}, {-Diagonal, -Diagonal}},
        {{"w", "s"}, {0.0f, 0.0f}},
        {{"w", "s", "d"}, {1.0f, 0.0f}},
    };
    engine::InputDevice& pad = ScriptedInput::ConnectGamepad();
    for (const KeysCase& keys : cases) {
        SCOPED_TRACE(keys.keys.size() == 1 ? keys.keys[0] : keys.keys[0] + "+" + keys.keys[1]);
        for (const std::string& key : keys.keys) {
            ScriptedInput::PressKey(key);
        }
        Frame();
        const Vector2 fromKeys = move.ReadValueVector2();
        EXPECT_NEAR(fromKeys.x, keys.expected.x, 1e-6f);
        EXPECT_NEAR(fromKeys.y, keys.expected.y, 1e-6f);
        for (const std::string& key : keys.keys) {
            ScriptedInput::ReleaseKey(key);
        }
        Frame();

        ScriptedInput::Set(pad.Control("leftStick"), keys.expected);
        Frame();
        const Vector2 fromStick = move.ReadValueVector2();
        EXPECT_NEAR(fromStick.x, fromKeys.x, 1e-6f);
        EXPECT_NEAR(fromStick.y, fromKeys.y, 1e-6f);
        ScriptedInput::Set(pad.Control("leftStick"), Vector2{0.0f, 0.0f});
        Frame();
    }
}

TEST_F(CompositeBindingTest, TheCompositeHasOneIndexAndItsPartsFollowIt) {
    const std::vector<engine::InputBinding>& bindings = move.Bindings();
    ASSERT_EQ(bindings.size(), 6u);
    EXPECT_TRUE(bindings[1].IsComposite);
    EXPECT_EQ(bindings[1].Path, "2DVector");
    const std::vector<std::string> parts{"Up", "Down", "Left", "Right"};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        EXPECT_TRUE(bindings[i + 2].IsPartOfComposite);
        EXPECT_EQ(bindings[i + 2].Name, parts[i]);
    }
}

TEST_F(CompositeBindingTest, APressedKeyDrivesTheCompositeAndPerformsWithItsKey) {
    std::vector<std::string> performers;
    engine::Subscription listening = move.Performed().Subscribe(
        [&](const engine::InputActionContext& context) { performers.push_back(context.Control.Name()); });
    ScriptedInput::PressKey("d");
    Frame();
    EXPECT_EQ(move.ActiveControl(), &Keyboard().Control("d"));
    EXPECT_EQ(performers, (std::vector<std::string>{"d"}));
}

TEST(CompositeBuilderTest, PartsMustBelongToTheKindAndFollowTheirComposite) {
    InputAction action("Navigate", InputActionType::Value, "Vector2");
    auto composite = action.AddCompositeBinding(InputCompositeKind::TwoDimensional);
    EXPECT_THROW(composite.With("Modifier", "<Keyboard>/shift"), std::invalid_argument);
    composite.With("Up", "<Keyboard>/upArrow");
    action.AddBinding("<Gamepad>/dpad");
    EXPECT_THROW(composite.With("Down", "<Keyboard>/downArrow"), std::logic_error);
}

class OneModifierTest : public InputTest {
protected:
    void SetUp() override {
        InputTest::SetUp();
        quickBuy.AddBinding("<Gamepad>/dpad/down");
        quickBuy.AddCompositeBinding(InputCompositeKind::OneModifier)
            .With("Modifier", "<Keyboard>/shift")
            .With("Button", "<Keyboard>/r");
        overdrive.AddBinding("<Keyboard>/r");
        quickBuy.Enable();
        overdrive.Enable();
    }

    InputAction quickBuy{"QuickBuy", InputActionType::Button, "Button"};
    InputAction overdrive{"Overdrive", InputActionType::Button, "Button"};
};

TEST_F(OneModifierTest, TheButtonCountsOnlyWhileTheModifierIsHeld) {
    ScriptedInput::PressKey("r");
    Frame();
    EXPECT_FALSE(quickBuy.IsPressed());
    EXPECT_TRUE(overdrive.WasPressedThisFrame());
    ScriptedInput::ReleaseKey("r");
    Frame();

    ScriptedInput::PressKey("leftShift");
    Frame();
    EXPECT_FALSE(quickBuy.IsPressed()) << "the modifier alone does nothing";
    ScriptedInput::PressKey("r");
    Frame();
    EXPECT_TRUE(quickBuy.WasPressedThisFrame());

    ScriptedInput::ReleaseKey("leftShift");
    Frame();
    EXPECT_TRUE(quickBuy.WasReleasedThisFrame());
    EXPECT_TRUE(overdrive.IsPressed());
}

TEST_F(OneModifierTest, TheCompositeIsDrivenByItsButtonNotItsModifier) {
    ScriptedInput::PressKey("rightShift");
    ScriptedInput::PressKey("r");
    Frame();
    ASSERT_TRUE(quickBuy.IsPressed());
    EXPECT_EQ(quickBuy.ActiveControl(), &Keyboard().Control("r"));
    EXPECT_EQ(quickBuy.ActiveControl(), overdrive.ActiveControl()) << "so a shared key can be told apart";
}

} // namespace
} // namespace velmora::test
