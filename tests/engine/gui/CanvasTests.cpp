#include "GuiTestSupport.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/gui/canvas/Canvas.h"
#include "engine/gui/canvas/CanvasEventSystem.h"
#include "engine/gui/canvas/CanvasScaler.h"
#include "engine/gui/canvas/Image.h"
#include "engine/gui/canvas/PointerHandlers.h"
#include "engine/gui/canvas/RectTransform.h"
#include "engine/gui/canvas/SafeArea.h"
#include "engine/gui/canvas/Shadow.h"
#include "engine/gui/canvas/Text.h"
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using engine::GameObject;
using engine::Rect;
using engine::Vector2;
using engine::gui::Canvas;
using engine::gui::CanvasEventSystem;
using engine::gui::CanvasScaler;
using engine::gui::Image;
using engine::gui::PointerEventData;
using engine::gui::PointerInput;
using engine::gui::PointerPhase;
using engine::gui::RectTransform;

std::vector<std::string> journal;

// Writes every pointer event it gets, with the pointer id.
class PointerProbe : public engine::Component,
                     public engine::gui::IPointerDownHandler,
                     public engine::gui::IPointerUpHandler,
                     public engine::gui::IPointerEnterHandler,
                     public engine::gui::IPointerExitHandler,
                     public engine::gui::IBeginDragHandler,
                     public engine::gui::IDragHandler {
public:
    explicit PointerProbe(std::string name) : _name(std::move(name)) {}
    void OnPointerDown(PointerEventData& data) override { Note("down", data); }
    void OnPointerUp(PointerEventData& data) override { Note("up", data); }
    void OnPointerEnter(PointerEventData& data) override { Note("enter", data); }
    void OnPointerExit(PointerEventData& data) override { Note("exit", data); }
    void OnBeginDrag(PointerEventData& data) override { Note("begin", data); }
    void OnDrag(PointerEventData& data) override { Note("drag", data); }

private:
    void Note(const char* what, const PointerEventData& data) {
        journal.push_back(_name + " " + what + " " + std::to_string(data.pointerId));
    }
    std::string _name;
};

class CanvasTest : public velmora::test::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        engine::SceneManager::Reset();
        journal.clear();
        SetScreen(1600, 900);
    }
    void TearDown() override {
        engine::SceneManager::Reset();
        GuiTest::TearDown();
    }

    static GameObject& MakeCanvas(const char* name, int sortingOrder = 0) {
        GameObject& root = GameObject::Create(name);
        Canvas& canvas = root.AddComponent<Canvas>();
        canvas.SetSortingOrder(sortingOrder);
        return root;
    }

    // A square target of `size` centred at `position` from an anchor point of its parent.
    static GameObject& MakeTarget(GameObject& parent, const char* name, Vector2 anchor, Vector2 position, float size) {
        GameObject& node = parent.CreateChild(name);
        RectTransform& rect = RectTransform::Of(node);
        rect.SetAnchors(anchor);
        rect.SetAnchoredPosition(position);
        rect.SetSizeDelta({size, size});
        node.AddComponent<Image>();
        node.AddComponent<PointerProbe>(name);
        return node;
    }
};

struct ScalerCase {
    const char* name;
    engine::gui::ScreenMatchMode mode;
    float match;
    Vector2 reference;
    Vector2 screen;
    float scale;
};

class ScalerTable : public CanvasTest, public ::testing::WithParamInterface<ScalerCase> {};

TEST_P(ScalerTable, TheCanvasFollowsTheScreenFromItsReferenceResolution) {
    const ScalerCase& sample = GetParam();
    CanvasScaler scaler;
    scaler.SetReferenceResolution(sample.reference);
    scaler.SetMatchMode(sample.mode);
    scaler.SetMatchWidthOrHeight(sample.match);
    EXPECT_NEAR(scaler.ScaleFor(sample.screen), sample.scale, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Screens, ScalerTable,
                         ::testing::Values(ScalerCase{"TouchLayerMatchesHeight",
                                                      engine::gui::ScreenMatchMode::MatchWidthOrHeight,
                                                      1.0f,
                                                      {1600.0f, 900.0f},
                                                      {1920.0f, 1080.0f},
                                                      1.2f},
                                           ScalerCase{"TouchLayerOnATallPhone",
                                                      engine::gui::ScreenMatchMode::MatchWidthOrHeight,
                                                      1.0f,
                                                      {1600.0f, 900.0f},
                                                      {2400.0f, 1080.0f},
                                                      1.2f},
                                           ScalerCase{"MatchingWidth",
                                                      engine::gui::ScreenMatchMode::MatchWidthOrHeight,
                                                      0.0f,
                                                      {1600.0f, 900.0f},
                                                      {800.0f, 900.0f},
                                                      0.5f},
                                           ScalerCase{"HalfwayBlendsInLogSpace",
                                                      engine::gui::ScreenMatchMode::MatchWidthOrHeight,
                                                      0.5f,
                                                      {1000.0f, 1000.0f},
                                                      {4000.0f, 1000.0f},
                                                      2.0f},
                                           ScalerCase{"PopUpLabelsExpandOnFullHd",
                                                      engine::gui::ScreenMatchMode::Expand,
                                                      0.0f,
                                                      {1120.0f, 800.0f},
                                                      {1920.0f, 1080.0f},
                                                      1.35f},
                                           ScalerCase{"ShrinkTakesTheLargerRatio",
                                                      engine::gui::ScreenMatchMode::Shrink,
                                                      0.0f,
                                                      {1120.0f, 800.0f},
                                                      {1920.0f, 1080.0f},
                                                      1920.0f / 1120.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CanvasTest, AnchorsAndOffsetsPlaceANodeOnTheScreen) {
    GameObject& root = MakeCanvas("Touch canvas");
    GameObject& primary = MakeTarget(root, "Primary", {1.0f, 0.0f}, {-135.0f, 225.0f}, 148.0f);
    const RectTransform& rect = RectTransform::Of(primary);
    EXPECT_EQ(rect.LocalToScreenPoint({0.0f, 0.0f}), (Vector2{1465.0f, 225.0f}));
    const auto corners = rect.ScreenCorners();
    EXPECT_EQ(corners[0], (Vector2{1391.0f, 151.0f}));
    EXPECT_EQ(corners[2], (Vector2{1539.0f, 299.0f}));
    Vector2 local;
    ASSERT_TRUE(rect.ScreenPointToLocalPoint({1475.0f, 215.0f}, local));
    EXPECT_EQ(local, (Vector2{10.0f, -10.0f}));
    EXPECT_TRUE(rect.ContainsScreenPoint({1391.0f, 151.0f}));
    EXPECT_FALSE(rect.ContainsScreenPoint({1390.0f, 151.0f}));
}

TEST_F(CanvasTest, ScalesMultiplyDownTheHierarchyAboutEachPivot) {
    SetScreen(1920, 1080);
    GameObject& root = MakeCanvas("Touch canvas");
    CanvasScaler& scaler = root.AddComponent<CanvasScaler>();
    scaler.SetReferenceResolution({1600.0f, 900.0f});
    scaler.SetMatchWidthOrHeight(1.0f);
    GameObject& move = root.CreateChild("Move");
    RectTransform& joystick = RectTransform::Of(move);
    joystick.SetAnchors({0.0f, 0.0f});
    joystick.SetAnchoredPosition({222.08333f, 233.75f});
    joystick.SetSizeDelta({224.0f, 224.0f});
    joystick.SetLocalScale({1.3f, 1.3f});
    EXPECT_NEAR(joystick.PixelsPerUnit(), 1.2f * 1.3f, 1e-5f);
    const Vector2 centre = joystick.LocalToScreenPoint({0.0f, 0.0f});
    EXPECT_NEAR(centre.x, 222.08333f * 1.2f, 1e-3f);
    EXPECT_NEAR(centre.y, 233.75f * 1.2f, 1e-3f);
    const Vector2 rim = joystick.LocalToScreenPoint({112.0f, 0.0f});
    EXPECT_NEAR(rim.x - centre.x, 112.0f * 1.3f * 1.2f, 1e-3f);
    EXPECT_NEAR(root.GetComponent<Canvas>()->Size().y, 900.0f, 1e-3f);
}

TEST_F(CanvasTest, ANodeStretchedOverTheSafeAreaCoversItOnScreen) {
    engine::gui::SafeArea::SetOverride(Rect{80.0f, 0.0f, 1440.0f, 860.0f});
    GameObject& root = MakeCanvas("Touch canvas");
    GameObject& safe = root.CreateChild("Safe area");
    engine::gui::SafeArea::Fit(RectTransform::Of(safe));
    const auto corners = RectTransform::Of(safe).ScreenCorners();
    EXPECT_NEAR(corners[0].x, 80.0f, 1e-3f);
    EXPECT_NEAR(corners[0].y, 0.0f, 1e-3f);
    EXPECT_NEAR(corners[2].x, 1520.0f, 1e-3f);
    EXPECT_NEAR(corners[2].y, 860.0f, 1e-3f);
}

TEST_F(CanvasTest, TwoFingersHoldTwoTargetsAndEachDragStaysWithItsOwnTarget) {
    GameObject& root = MakeCanvas("Touch canvas");
    MakeTarget(root, "Jump", {0.0f, 0.0f}, {200.0f, 200.0f}, 100.0f);
    MakeTarget(root, "Fire", {0.0f, 0.0f}, {400.0f, 200.0f}, 100.0f);
    CanvasEventSystem::QueuePointer({0, PointerPhase::Down, {200.0f, 200.0f}});
    CanvasEventSystem::QueuePointer({1, PointerPhase::Down, {400.0f, 200.0f}});
    CanvasEventSystem::QueuePointer({0, PointerPhase::Move, {400.0f, 210.0f}});
    CanvasEventSystem::QueuePointer({0, PointerPhase::Up, {400.0f, 210.0f}});
    CanvasEventSystem::Process();
    EXPECT_EQ(journal,
              (std::vector<std::string>{"Jump enter 0", "Jump down 0", "Fire enter 1", "Fire down 1", "Jump exit 0",
                                        "Fire enter 0", "Jump begin 0", "Jump drag 0", "Jump up 0", "Fire exit 0"}));
    EXPECT_EQ(CanvasEventSystem::PressedPointers(), (std::vector<int>{1}));
}

TEST_F(CanvasTest, LaterSiblingsAndHigherCanvasesAreHitFirst) {
    GameObject& low = MakeCanvas("Low", 0);
    GameObject& high = MakeCanvas("High", 20);
    MakeTarget(high, "Label", {0.0f, 0.0f}, {300.0f, 300.0f}, 100.0f);
    MakeTarget(low, "Under", {0.0f, 0.0f}, {300.0f, 300.0f}, 100.0f);
    MakeTarget(low, "Over", {0.0f, 0.0f}, {500.0f, 300.0f}, 100.0f);
    MakeTarget(low, "Later", {0.0f, 0.0f}, {500.0f, 300.0f}, 100.0f);
    EXPECT_EQ(CanvasEventSystem::Raycast({300.0f, 300.0f})->GetGameObject().Name(), "Label");
    EXPECT_EQ(CanvasEventSystem::Raycast({500.0f, 300.0f})->GetGameObject().Name(), "Later");
    high.FindChild("Label")->GetComponent<Image>()->SetRaycastTarget(false);
    EXPECT_EQ(CanvasEventSystem::Raycast({300.0f, 300.0f})->GetGameObject().Name(), "Under");
    EXPECT_EQ(CanvasEventSystem::Raycast({900.0f, 300.0f}), nullptr);
}

TEST_F(CanvasTest, TheMouseHoversAndPressesAsPointerMinusOne) {
    GameObject& root = MakeCanvas("Menu");
    MakeTarget(root, "Button", {0.5f, 0.5f}, {0.0f, 0.0f}, 100.0f);
    CanvasEventSystem::QueuePointer({-1, PointerPhase::Move, {800.0f, 450.0f}});
    CanvasEventSystem::QueuePointer({-1, PointerPhase::Down, {800.0f, 450.0f}});
    CanvasEventSystem::QueuePointer({-1, PointerPhase::Up, {800.0f, 450.0f}});
    CanvasEventSystem::QueuePointer({-1, PointerPhase::Move, {10.0f, 10.0f}});
    CanvasEventSystem::Process();
    EXPECT_EQ(journal,
              (std::vector<std::string>{"Button enter -1", "Button down -1", "Button up -1", "Button exit -1"}));
}

TEST_F(CanvasTest, AGraphicRebuildsItsMeshOnlyWhenMarkedOrMoved) {
    GameObject& root = MakeCanvas("Overlay");
    GameObject& node = MakeTarget(root, "Plate", {0.0f, 0.0f}, {100.0f, 100.0f}, 50.0f);
    Image& image = *node.GetComponent<Image>();
    const auto* first = &image.BuiltMesh();
    EXPECT_FALSE(image.IsDirty());
    EXPECT_EQ(first->vertices.size(), 4u);
    image.SetColor(engine::Color::Red);
    EXPECT_TRUE(image.IsDirty());
    EXPECT_EQ(image.BuiltMesh().vertices[0].color, (engine::Color32{255, 0, 0, 255}));
    RectTransform::Of(node).SetAnchoredPosition({120.0f, 100.0f});
    EXPECT_EQ(image.BuiltMesh().vertices[0].position.x, -25.0f) << "the mesh stays in local units";
}

TEST_F(CanvasTest, ATextElementGeneratesFourVerticesPerGlyphAtItsPixelDensity) {
    GameObject& root = MakeCanvas("Overlay");
    root.AddComponent<CanvasScaler>().SetReferenceResolution({800.0f, 450.0f});
    GameObject& node = root.CreateChild("Label");
    RectTransform::Of(node).SetSizeDelta({400.0f, 60.0f});
    engine::gui::Text& text = node.AddComponent<engine::gui::Text>();
    text.SetFont(LoadFont("UI/Fonts/NotoSansSC-Bold"));
    text.SetFontSize(22);
    text.SetAlignment(engine::gui::TextAnchor::MiddleCenter);
    text.SetText("使用 Use");
    const engine::gui::CanvasMesh& mesh = text.BuiltMesh();
    EXPECT_EQ(mesh.vertices.size(), 5u * 4u) << "five visible glyphs; the space draws nothing";
    EXPECT_EQ(mesh.texture, text.GetFont()->Texture());
    float top = -1e9f;
    float bottom = 1e9f;
    for (const auto& vertex : mesh.vertices) {
        top = std::max(top, vertex.position.y);
        bottom = std::min(bottom, vertex.position.y);
    }
    EXPECT_LT(top, 30.0f);
    EXPECT_GT(bottom, -30.0f) << "centred in the 60-unit rectangle";
    EXPECT_GT(top - bottom, 15.0f);
}

TEST_F(CanvasTest, AShadowDrawsTheMeshAgainBehindItMovedAndRecoloured) {
    GameObject& root = MakeCanvas("Overlay");
    GameObject& node = MakeTarget(root, "Pop", {0.5f, 0.5f}, {0.0f, 0.0f}, 20.0f);
    engine::gui::Shadow& shadow = node.AddComponent<engine::gui::Shadow>();
    shadow.SetEffectColor({0.035f, 0.045f, 0.04f, 0.9f});
    shadow.SetEffectDistance({1.0f, -1.0f});
    const auto& mesh = node.GetComponent<Image>()->BuiltMesh();
    ASSERT_EQ(mesh.vertices.size(), 8u);
    EXPECT_EQ(mesh.vertices[0].position, (engine::Vector3{-9.0f, -11.0f, 0.0f}));
    EXPECT_EQ(mesh.vertices[0].color, (engine::Color32{9, 11, 10, 230}));
    EXPECT_EQ(mesh.vertices[4].position, (engine::Vector3{-10.0f, -10.0f, 0.0f}));
    EXPECT_EQ(mesh.indices.size(), 12u);
}

} // namespace
