#include "InputTestFixture.h"

#include "engine/input/InputActionMap.h"
#include "engine/input/ScriptedInput.h"

#include "support/HostileJson.h"

#include <gtest/gtest.h>

namespace velmora::test {
namespace {

using engine::InputActionType;
using engine::InputCompositeKind;
using engine::ScriptedInput;

class BindingOverrideTest : public InputTest {
protected:
    void SetUp() override {
        InputTest::SetUp();
        jump = &map.AddAction("Jump", InputActionType::Button, "Button");
        jump->AddBinding("<Keyboard>/space");
        jump->AddBinding("<Gamepad>/buttonSouth");
        move = &map.AddAction("Move", InputActionType::Value, "Vector2");
        move->AddCompositeBinding(InputCompositeKind::TwoDimensional)
            .With("Up", "<Keyboard>/w")
            .With("Down", "<Keyboard>/s");
        map.Enable();
    }

    engine::InputActionMap map;
    engine::InputAction* jump = nullptr;
    engine::InputAction* move = nullptr;
};

TEST_F(BindingOverrideTest, AnOverrideReplacesTheBindingAtOnce) {
    jump->ApplyBindingOverride(0, "<Keyboard>/f");
    EXPECT_EQ(jump->Bindings()[0].EffectivePath(), "<Keyboard>/f");
    EXPECT_EQ(jump->Bindings()[0].Path, "<Keyboard>/space") << "the default stays known";

    ScriptedInput::PressKey("space");
    Frame();
    EXPECT_FALSE(jump->IsPressed());
    ScriptedInput::PressKey("f");
    Frame();
    EXPECT_TRUE(jump->WasPressedThisFrame());
}

TEST_F(BindingOverrideTest, OverridesSurviveASaveAndLoadOfTheirDocument) {
    jump->ApplyBindingOverride(0, "<Keyboard>/f");
    move->ApplyBindingOverride(1, "<Keyboard>/upArrow");
    const std::string document = map.SaveBindingOverridesAsJson();
    EXPECT_EQ(document, R"({"bindings":[{"action":"Jump","index":0,"path":"<Keyboard>/f"},)"
                        R"({"action":"Move","index":1,"path":"<Keyboard>/upArrow"}]})");

    map.RemoveAllBindingOverrides();
    ASSERT_EQ(jump->Bindings()[0].EffectivePath(), "<Keyboard>/space");
    ASSERT_TRUE(map.LoadBindingOverridesFromJson(document));
    EXPECT_EQ(jump->Bindings()[0].EffectivePath(), "<Keyboard>/f");
    EXPECT_EQ(move->Bindings()[1].EffectivePath(), "<Keyboard>/upArrow");

    ScriptedInput::PressKey("upArrow");
    Frame();
    EXPECT_EQ(move->ReadValueVector2(), (engine::Vector2{0.0f, 1.0f}));
}

TEST_F(BindingOverrideTest, AnEmptyOverrideUnbindsAndRemovingItRestoresTheDefault) {
    jump->ApplyBindingOverride(0, "");
    ScriptedInput::PressKey("space");
    Frame();
    EXPECT_FALSE(jump->IsPressed());
    jump->RemoveBindingOverride(0);
    EXPECT_TRUE(jump->IsPressed()) << "the held key counts as soon as it is bound again";
    EXPECT_FALSE(jump->WasPressedThisFrame());
}

TEST_F(BindingOverrideTest, AnUnreadableDocumentChangesNothing) {
    jump->ApplyBindingOverride(0, "<Keyboard>/f");
    for (const char* text : {"", "not json", "[]", R"({"bindings":7})"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(map.LoadBindingOverridesFromJson(text));
        EXPECT_EQ(jump->Bindings()[0].EffectivePath(), "<Keyboard>/f");
    }
    const std::string document = R"({"bindings":[{"action":"Jump","index":0,"path":"<Keyboard>/g"}]})";
    for (const test::HostileNesting& nesting : test::HostileNestings) {
        SCOPED_TRACE(nesting.name);
        EXPECT_FALSE(map.LoadBindingOverridesFromJson(test::Hostile(document, nesting)));
        EXPECT_EQ(jump->Bindings()[0].EffectivePath(), "<Keyboard>/f");
    }
}

TEST_F(BindingOverrideTest, EntriesNamingNoBindingAreSkipped) {
    const bool loaded =
        map.LoadBindingOverridesFromJson(R"({"bindings":[{"action":"Fly","index":0,"path":"<Keyboard>/x"},)"
                                         R"({"action":"Jump","index":9,"path":"<Keyboard>/x"},)"
                                         R"({"action":"Move","index":0,"path":"<Keyboard>/x"},)"
                                         R"({"action":"Jump","index":1,"path":"<Gamepad>/buttonNorth"}]})");
    EXPECT_TRUE(loaded);
    EXPECT_FALSE(move->Bindings()[0].OverridePath.has_value()) << "a composite itself takes no override";
    EXPECT_EQ(jump->Bindings()[1].EffectivePath(), "<Gamepad>/buttonNorth");
    EXPECT_FALSE(jump->Bindings()[0].OverridePath.has_value());
}

TEST_F(BindingOverrideTest, MisusedIndicesThrow) {
    EXPECT_THROW(jump->ApplyBindingOverride(2, "<Keyboard>/x"), std::out_of_range);
    EXPECT_THROW(move->ApplyBindingOverride(0, "<Keyboard>/x"), std::invalid_argument);
    EXPECT_THROW(map.AddAction("Jump", InputActionType::Button), std::invalid_argument);
}

} // namespace
} // namespace velmora::test
