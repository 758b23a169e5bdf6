/*
 * Runs frames through PlayerLoop::RunFrame with a headless GuiSystem and checks the order in which
 * passes, pointer events and drawing happen. Small components append a word to one shared journal
 * from their callbacks, and a test compares that journal with the expected sequence once the frame
 * is over. Input has to be queued before RunFrame, since the frame is what delivers it. Drawing
 * order is read from the recorder instead, and the depth test skips the frame and goes through
 * Paint.
 */
#include "GuiTestSupport.h"

#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/gui/GUI.h"
#include "engine/gui/RecordingGuiRenderer.h"
#include "engine/gui/canvas/Canvas.h"
#include "engine/gui/canvas/CanvasEventSystem.h"
#include "engine/gui/canvas/Image.h"
#include "engine/gui/canvas/PointerHandlers.h"
#include "engine/gui/canvas/RectTransform.h"
#include "engine/render/Texture2D.h"

#include <string>
#include <vector>

namespace {

using engine::Rect;
using engine::gui::Event;
using engine::gui::EventType;
using engine::gui::GUI;
using engine::gui::GuiDrawnKind;
using engine::gui::GuiSystem;

// Shared by the components below; SetUp empties it, and a test that looks at a second frame on its
// own clears it in between.
std::vector<std::string> journal;

// An event type without a case becomes "other", so an unexpected pass still adds an entry and
// breaks the comparison.
std::string Name(EventType type) {
    switch (type) {
    case EventType::MouseDown:
        return "MouseDown";
    case EventType::KeyDown:
        return "KeyDown";
    case EventType::Layout:
        return "Layout";
    case EventType::Repaint:
        return "Repaint";
    default:
        return "other";
    }
}

class Screen : public engine::Component {
public:
    void OnGUI() override {
        journal.push_back(Name(Event::Current()->Type()));
        GUI::DrawTexture(Rect{0.0f, 0.0f, 64.0f, 64.0f}, engine::Texture2D::White());
    }
};

class PositionWatcher : public engine::Component {
public:
    void OnGUI() override {
        const engine::Vector2 at = Event::Current()->ScreenPosition();
        journal.push_back(std::to_string(static_cast<int>(at.x)) + "," + std::to_string(static_cast<int>(at.y)));
    }
};

class TouchButton : public engine::Component, public engine::gui::IPointerDownHandler {
public:
    void OnPointerDown(engine::gui::PointerEventData&) override { journal.push_back("pointer down"); }
    void Update() override { journal.push_back("update"); }
};

class GuiSystemTest : public velmora::test::GuiTest {
protected:
    // The base SetUp resets the GuiSystem, so the headless start has to come after it.
    void SetUp() override {
        GuiTest::SetUp();
        engine::SceneManager::Reset();
        engine::Time::Reset();
        journal.clear();
        GuiSystem::StartHeadless();
    }
    // The scene's objects go first, while the GuiSystem they draw through is still started; the
    // base class then resets it.
    void TearDown() override {
        engine::SceneManager::Reset();
        GuiTest::TearDown();
    }
};

TEST_F(GuiSystemTest, EachFrameRunsOnePassPerInputEventThenLayoutAndRepaint) {
    engine::GameObject::Create("Menu").AddComponent<Screen>();
    GuiSystem::QueueEvent(Event::MouseDown({10.0f, 10.0f}, 0));
    GuiSystem::QueueEvent(Event::KeyDown(engine::gui::KeyCode::Escape));
    engine::PlayerLoop::RunFrame(0.016);
    // Two queued events give two passes in queue order, then come Layout and Repaint: four calls
    // of OnGUI in one frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"MouseDown", "KeyDown", "Layout", "Repaint"}));
    journal.clear();
    engine::PlayerLoop::RunFrame(0.016);
    // The first frame used up the queue, so only the two closing passes remain.
    EXPECT_EQ(journal, (std::vector<std::string>{"Layout", "Repaint"}));
    ASSERT_NE(GuiSystem::Recorder(), nullptr);
    EXPECT_EQ(GuiSystem::Recorder()->FrameCount(), 2);
    // Screen calls DrawTexture in both passes of the second frame, yet one texture is recorded:
    // Layout draws nothing.
    EXPECT_EQ(GuiSystem::Recorder()->Items(GuiDrawnKind::Texture).size(), 1u);
}

TEST_F(GuiSystemTest, KeyEventsAndPassesTakeTheLastPointerPosition) {
    engine::GameObject::Create("Field").AddComponent<PositionWatcher>();
    GuiSystem::QueueEvent(Event::MouseMove({40.0f, 30.0f}, {1.0f, 1.0f}));
    GuiSystem::QueueEvent(Event::KeyDown(engine::gui::KeyCode::Return));
    engine::PlayerLoop::RunFrame(0.016);
    // The four entries are the move, the key, Layout and Repaint. The key event was made without a
    // position and still reports 40,30 from the move before it.
    EXPECT_EQ(journal, (std::vector<std::string>{"40,30", "40,30", "40,30", "40,30"}));
}

TEST_F(GuiSystemTest, CanvasesAreDrawnUnderTheImmediateModeInterface) {
    engine::GameObject& canvas = engine::GameObject::Create("Touch canvas");
    canvas.AddComponent<engine::gui::Canvas>();
    canvas.CreateChild("Plate").AddComponent<engine::gui::Image>();
    engine::GameObject::Create("HUD").AddComponent<Screen>();
    engine::PlayerLoop::RunFrame(0.016);
    // Items stand in painting order, so index 0 lies underneath: first the Image's mesh, then the
    // texture from Screen.
    const auto& items = GuiSystem::Recorder()->LastFrame().Items();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].kind, GuiDrawnKind::Mesh);
    EXPECT_EQ(items[1].kind, GuiDrawnKind::Texture);
}

TEST_F(GuiSystemTest, PointerEventsReachTheCanvasesBeforeTheFrameUpdates) {
    engine::GameObject& canvas = engine::GameObject::Create("Touch canvas");
    canvas.AddComponent<engine::gui::Canvas>();
    engine::GameObject& button = canvas.CreateChild("Jump");
    // With both anchors at zero the anchored position counts from that corner of the canvas, which
    // puts the button where the pointer goes down below.
    engine::gui::RectTransform::Of(button).SetAnchors({0.0f, 0.0f});
    engine::gui::RectTransform::Of(button).SetAnchoredPosition({100.0f, 100.0f});
    button.AddComponent<engine::gui::Image>();
    button.AddComponent<TouchButton>();
    engine::gui::CanvasEventSystem::QueuePointer({0, engine::gui::PointerPhase::Down, {100.0f, 100.0f}});
    engine::PlayerLoop::RunFrame(0.016);
    EXPECT_EQ(journal, (std::vector<std::string>{"pointer down", "update"}));
}

TEST_F(GuiSystemTest, DeeperDrawingIsPaintedBehind) {
    const auto& list = Paint([] {
        GUI::setDepth(0);
        GUI::DrawTexture(Rect{0.0f, 0.0f, 10.0f, 10.0f}, engine::Texture2D::White());
        GUI::setDepth(5);
        GUI::DrawTexture(Rect{0.0f, 0.0f, 20.0f, 20.0f}, engine::Texture2D::Black());
    });
    // Paint returns a const reference to the fixture's list, so sorting needs a copy. Before the
    // sort White comes first, in call order; afterwards depth 5 precedes depth 0.
    engine::gui::GuiDrawList sorted = list;
    sorted.SortByDepth();
    ASSERT_EQ(sorted.Commands().size(), 2u);
    EXPECT_EQ(sorted.Commands()[0].texture, engine::Texture2D::Black());
    EXPECT_EQ(sorted.Commands()[1].texture, engine::Texture2D::White());
}

} // namespace
