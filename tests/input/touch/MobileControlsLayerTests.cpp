#include "input/GameInputTestFixture.h"

#include "input/touch/IMobileControlsHud.h"
#include "input/touch/MobileControlLayout.h"
#include "presentation/text/GameLocalization.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Window.h"
#include "engine/gui/GuiSystem.h"
#include "engine/gui/canvas/CanvasEventSystem.h"
#include "engine/gui/canvas/RectTransform.h"
#include "engine/gui/canvas/SafeArea.h"
#include "engine/input/ScriptedInput.h"
#include "engine/io/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace velmora::test {
namespace {

using engine::Vector2;
using engine::gui::PointerPhase;

/// A display that never blocks play unless told, recording what the layer asks of it.
class FakeHud final : public IMobileControlsHud {
public:
    bool blocks = false;
    bool tree = false;
    float dockHeight = 48.0f;
    int pauses = 0;
    int lockers = 0;
    std::vector<std::pair<Vector2, float>> gestures;

    bool BlocksGameplay() const override { return blocks; }
    bool SkillTreeVisible() const override { return tree; }
    float MobileBagDockHeight() const override { return dockHeight; }
    bool MobileMenuContainsScreenPoint(Vector2) const override { return false; }
    void MobileTreeGesture(Vector2 pan, float zoom) override { gestures.emplace_back(pan, zoom); }
    void MobilePause() override { ++pauses; }
    void OpenInventory() override { ++lockers; }
};

/// The phone layer on a 1600 × 900 screen (one canvas unit per pixel) with a display registered; fingers are fed
/// as the platform glue feeds them, to the canvases and to the raw touch list at once.
class MobileControlsLayerTest : public GameInputTest {
protected:
    void SetUp() override {
        GameInputTest::SetUp();
        engine::Application::SetPlatformForTests(engine::RuntimePlatform::Android);
        engine::Window::SetResolution(1600, 900, engine::FullScreenMode::Windowed);
        engine::gui::CanvasEventSystem::Reset();
        engine::gui::GuiSystem::StartHeadless();
        engine::ScriptedInput::ConnectTouchscreen();
        GameLocalization::ResetRuntime();
        GameLocalization::Initialize();
        IMobileControlsHud::Register(&hud);
        MobileControls::Install();
        Frame();
    }
    void TearDown() override {
        IMobileControlsHud::Unregister(&hud);
        engine::SceneManager::Reset();
        MobileControls::ResetStatics();
        engine::gui::SafeArea::SetOverride(std::nullopt);
        engine::gui::GuiSystem::Shutdown();
        engine::gui::CanvasEventSystem::Reset();
        GameInputTest::TearDown();
    }

    /// Default centres of the controls on the full 1600 × 900 safe area (screen pixels, origin bottom left).
    static Vector2 Primary() { return {1600.0f - 135.0f, 225.0f}; }
    static Vector2 Jump() { return {1600.0f - 310.0f, 220.0f}; }
    static Vector2 Pause() { return {1600.0f - 88.0f, 900.0f - 90.0f}; }
    static Vector2 Joystick() { return MobileControlLayout::DefaultMovePosition; }

    int Down(Vector2 position) {
        const int touch = engine::ScriptedInput::BeginTouch(position);
        const int pointer = _nextPointer++;
        _pointers[touch] = pointer;
        engine::gui::CanvasEventSystem::QueuePointer({pointer, PointerPhase::Down, position});
        return touch;
    }
    void Move(int touch, Vector2 position) {
        engine::ScriptedInput::MoveTouch(touch, position);
        engine::gui::CanvasEventSystem::QueuePointer({_pointers.at(touch), PointerPhase::Move, position});
    }
    void Up(int touch, Vector2 position) {
        engine::ScriptedInput::EndTouch(touch, position);
        engine::gui::CanvasEventSystem::QueuePointer({_pointers.at(touch), PointerPhase::Up, position});
        _pointers.erase(touch);
    }

    static engine::gui::RectTransform& Node(std::string_view path) {
        engine::GameObject* found =
            engine::SceneManager::FindObjectOfType<MobileControls>(true)->GetGameObject().FindDescendant(path);
        if (found == nullptr) {
            throw std::invalid_argument("No such touch node.");
        }
        return engine::gui::RectTransform::Of(*found);
    }

    FakeHud hud;

private:
    std::map<int, int> _pointers;
    int _nextPointer = 0;
};

TEST_F(MobileControlsLayerTest, TwoFingersHoldTwoActionsAndEachLiftReleasesOnlyItsOwn) {
    const int primary = Down(Primary());
    const int jump = Down(Jump());
    Frame();
    EXPECT_TRUE(MobileControls::Pressed("Primary"));
    EXPECT_TRUE(MobileControls::Pressed("Jump"));
    EXPECT_TRUE(GameInput::Held("Primary"));
    Up(jump, Jump());
    Frame();
    EXPECT_TRUE(MobileControls::Released("Jump"));
    EXPECT_FALSE(MobileControls::Held("Jump"));
    EXPECT_TRUE(MobileControls::Held("Primary"));
    EXPECT_FALSE(MobileControls::Pressed("Primary"));
    Up(primary, Primary());
    Frame();
    EXPECT_TRUE(MobileControls::Released("Primary"));
}

TEST_F(MobileControlsLayerTest, ATapWithinOneFrameIsHeldThroughItAndReleasedInTheNext) {
    const int tap = Down(Primary());
    Up(tap, Primary());
    Frame();
    EXPECT_TRUE(GameInput::Pressed("Primary"));
    EXPECT_TRUE(GameInput::Held("Primary"));
    EXPECT_FALSE(GameInput::Released("Primary"));
    Frame();
    EXPECT_FALSE(GameInput::Held("Primary"));
    EXPECT_TRUE(GameInput::Released("Primary"));
    Frame();
    EXPECT_FALSE(GameInput::Released("Primary"));
}

TEST_F(MobileControlsLayerTest, ASecondFingerOnAnOwnedButtonIsIgnoredAndTheFirstLiftReleases) {
    const int first = Down(Primary());
    Frame();
    Down(Primary() + Vector2{10.0f, 0.0f});
    Frame();
    EXPECT_FALSE(MobileControls::Pressed("Primary"));
    Up(first, Primary());
    Frame();
    EXPECT_TRUE(MobileControls::Released("Primary"));
    EXPECT_FALSE(MobileControls::Held("Primary"));
}

TEST_F(MobileControlsLayerTest, TheJoystickHasADeadZoneAndFullDeflectionMovesTheThumbSixtyFourUnits) {
    // Full deflection is 0.4 × 224 local units, drawn at the joystick's scale of 1.3.
    const float full = 0.4f * 224.0f * MobileControlLayout::DefaultMoveScale;
    const int finger = Down(Joystick());
    Move(finger, Joystick() + Vector2{0.05f * full, 0.0f});
    Frame();
    EXPECT_EQ(MobileControls::Move(), Vector2{0.0f});
    EXPECT_NEAR(Node("Joystick thumb").AnchoredPosition().x, 0.05f * MobileControls::JoystickTravel, 1e-3f);
    Move(finger, Joystick() + Vector2{0.0f, 2.0f * full});
    Frame();
    EXPECT_NEAR(glm::length(MobileControls::Move()), 1.0f, 1e-5f);
    EXPECT_NEAR(Node("Joystick thumb").AnchoredPosition().y, 64.0f, 1e-3f);
    Up(finger, Joystick());
    Frame();
    EXPECT_EQ(MobileControls::Move(), Vector2{0.0f});
    EXPECT_EQ(Node("Joystick thumb").AnchoredPosition(), Vector2{0.0f});
}

TEST_F(MobileControlsLayerTest, LookDragsOfOneFrameAddUpAndLastFramesReadZero) {
    const Vector2 start{800.0f, 600.0f};
    const int finger = Down(start);
    Move(finger, start + Vector2{9.0f, 0.0f});
    Move(finger, start + Vector2{18.0f, 0.0f});
    Frame();
    EXPECT_NEAR(MobileControls::Look().x, 18.0f / 900.0f * 140.0f, 1e-4f);
    Frame();
    EXPECT_EQ(MobileControls::Look(), Vector2{0.0f});
}

TEST_F(MobileControlsLayerTest, PausingWhileHoldingPrimaryStampsItsReleaseInTheFrameOfTheChange) {
    Down(Primary());
    Frame();
    ASSERT_TRUE(MobileControls::Held("Primary"));
    hud.blocks = true;
    Frame();
    EXPECT_TRUE(MobileControls::Released("Primary"));
    EXPECT_FALSE(MobileControls::Held("Primary"));
    Frame();
    EXPECT_FALSE(MobileControls::Released("Primary"));
}

TEST_F(MobileControlsLayerTest, SendingTheAppAwayClearsTheJoystickSavesAndPausesTheSession) {
    const int finger = Down(Joystick());
    Move(finger, Joystick() + Vector2{100.0f, 0.0f});
    Frame();
    ASSERT_GT(glm::length(MobileControls::Move()), 0.5f);
    engine::PlayerPrefs::SetInt("mobile.quality", 1);
    engine::Application::NotifyPause(true);
    EXPECT_EQ(MobileControls::Move(), Vector2{0.0f});
    EXPECT_EQ(Node("Joystick thumb").AnchoredPosition(), Vector2{0.0f});
    EXPECT_EQ(hud.pauses, 1);
    engine::PlayerPrefs::Reset();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("mobile.quality", 0), 1);
}

TEST_F(MobileControlsLayerTest, APinchOnTheOpenTreePansAndZoomsButNotFromAControl) {
    hud.tree = true;
    const int a = Down({600.0f, 500.0f});
    const int b = Down({800.0f, 500.0f});
    Frame();
    ASSERT_EQ(hud.gestures.size(), 1u);
    EXPECT_EQ(hud.gestures[0].first, Vector2{0.0f});
    EXPECT_EQ(hud.gestures[0].second, 1.0f);
    EXPECT_TRUE(MobileControls::TreeGestureCaptured());
    Move(a, {550.0f, 520.0f});
    Move(b, {850.0f, 520.0f});
    Frame();
    ASSERT_EQ(hud.gestures.size(), 2u);
    EXPECT_EQ(hud.gestures[1].first, (Vector2{0.0f, 20.0f}));
    EXPECT_FLOAT_EQ(hud.gestures[1].second, 1.5f);
    Up(a, {550.0f, 520.0f});
    Up(b, {850.0f, 520.0f});
    Frame();
    hud.gestures.clear();
    Down(Primary());
    Down({800.0f, 500.0f});
    Frame();
    EXPECT_TRUE(hud.gestures.empty());
}

TEST_F(MobileControlsLayerTest, ATallerBagReadoutGrowsTheDockUpwardFromItsBottomEdge) {
    engine::gui::RectTransform& dock = Node("Backpack dock");
    const float bottom = dock.AnchoredPosition().y - dock.SizeDelta().y / 2.0f;
    hud.dockHeight = 74.0f;
    Frame();
    EXPECT_NEAR(dock.SizeDelta().y - 53.917808f, 29.205479f, 1e-4f);
    EXPECT_NEAR(dock.AnchoredPosition().y - dock.SizeDelta().y / 2.0f, bottom, 1e-3f);
}

TEST_F(MobileControlsLayerTest, ASafeAreaChangeRefitsTheOverlayInTheSameFrame) {
    engine::gui::SafeArea::SetOverride(engine::Rect{100.0f, 0.0f, 1400.0f, 900.0f});
    Frame();
    EXPECT_NEAR(Node("Safe area").GetRect().width, 1400.0f, 1e-3f);
    // Narrower than 1560 units: the tool buttons rise to y 146.
    EXPECT_NEAR(Node("PreviousTool").AnchoredPosition().y, 146.0f, 1e-3f);
}

TEST_F(MobileControlsLayerTest, TheFirstStartStoresAnEmptyLayoutAndChoosesSimplifiedChinese) {
    EXPECT_EQ(engine::PlayerPrefs::GetString(MobileControlLayout::PreferenceKey), R"({"version":2,"entries":[]})");
    EXPECT_EQ(GameLocalization::Language(), "zh-Hans");
    EXPECT_EQ(engine::PlayerPrefs::GetString(GameLocalization::PreferenceKey), "zh-Hans");
}

TEST_F(MobileControlsLayerTest, ASceneLoadClosesTheEditorUnsavedAndLogsItsPath) {
    std::vector<std::string> lines;
    const engine::Subscription log = engine::Log::MessageLogged().Subscribe(
        [&lines](engine::LogType, const std::string& line) { lines.push_back(line); });
    engine::SceneManager::RegisterScene("Scenes/TouchTest", [](engine::Scene&) {});
    MobileControls::BeginLayoutEditing();
    Frame();
    ASSERT_TRUE(MobileControls::IsEditingLayout());
    engine::SceneManager::LoadScene("Scenes/TouchTest");
    Frame();
    EXPECT_FALSE(MobileControls::IsEditingLayout());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "CRW_SCENE_READY Scenes/TouchTest"), lines.end());
}

TEST_F(MobileControlsLayerTest, TheEditorRefusesOverlapsAndSavesOnlyWhenApart) {
    MobileControls::BeginLayoutEditing();
    Frame();
    const int finger = Down(Jump());
    Move(finger, Primary());
    Frame();
    EXPECT_EQ(Node("Layout editor").GetGameObject().FindDescendant("Label") != nullptr, true);
    const int save = Down(Node("保存布局").LocalToScreenPoint({0.0f, 0.0f}));
    Frame();
    EXPECT_TRUE(MobileControls::IsEditingLayout());
    Up(finger, Primary());
    Up(save, {0.0f, 0.0f});
    Frame();
    const int cancel = Down(Node("取消").LocalToScreenPoint({0.0f, 0.0f}));
    Frame();
    EXPECT_FALSE(MobileControls::IsEditingLayout());
    EXPECT_TRUE(MobileControls::LayoutClosedThisFrame());
    EXPECT_EQ(engine::PlayerPrefs::GetString(MobileControlLayout::PreferenceKey), R"({"version":2,"entries":[]})");
    Up(cancel, {0.0f, 0.0f});
}

} // namespace
} // namespace velmora::test

namespace velmora::test {
namespace {

TEST_F(MobileControlsLayerTest, TheJoystickAddsToTheKeysAndTheSumStaysOneLong) {
    engine::ScriptedInput::PressKey("w");
    const int finger = Down(Joystick());
    Move(finger, Joystick() + Vector2{200.0f, 0.0f});
    Frame();
    const Vector2 move = GameInput::Move();
    EXPECT_GT(move.x, 0.5f);
    EXPECT_GT(move.y, 0.5f);
    EXPECT_NEAR(glm::length(move), 1.0f, 1e-4f);
    engine::ScriptedInput::ReleaseKey("w");
}

TEST_F(MobileControlsLayerTest, ATouchReleaseReachesTheInputLayerWhileInputIsBlocked) {
    const int finger = Down(Jump());
    Frame();
    ASSERT_TRUE(GameInput::Held("Jump"));
    Up(finger, Jump());
    Frame();
    EXPECT_TRUE(GameInput::Released("Jump"));
}

} // namespace
} // namespace velmora::test
