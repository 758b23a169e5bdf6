// The touch layer's overlay: canvas, safe area, look region, joystick, buttons, bag dock and the layout editor.
#include "input/touch/IMobileControlsHud.h"
#include "input/touch/MobileControls.h"
#include "input/touch/MobilePointer.h"
#include "input/touch/art/MobileControlArt.h"
#include "input/touch/art/NativePixelText.h"
#include "input/touch/art/VaultControlGraphic.h"
#include "input/touch/art/VaultRadialGraphic.h"

#include "engine/core/GameObject.h"
#include "engine/gui/canvas/Canvas.h"
#include "engine/gui/canvas/CanvasScaler.h"
#include "engine/gui/canvas/Image.h"
#include "engine/gui/canvas/RectTransform.h"

namespace velmora {

namespace {

using engine::Color;
using engine::Vector2;
using engine::gui::RectTransform;

constexpr Vector2 Centre{0.5f, 0.5f};
constexpr float JoystickSize = 224.0f;
constexpr float DockWidth = 328.0f;
constexpr float DockHeight = 53.917808f;
constexpr int CanvasSortingOrder = 1000;

RectTransform& Node(RectTransform& parent, const char* name) {
    return RectTransform::Of(parent.GetGameObject().CreateChild(name));
}

RectTransform& Filling(RectTransform& parent, const char* name) {
    RectTransform& node = Node(parent, name);
    node.Stretch();
    return node;
}

RectTransform& Placed(RectTransform& parent, const char* name, Vector2 anchor, Vector2 position, Vector2 size) {
    RectTransform& node = Node(parent, name);
    node.SetAnchors(anchor);
    node.SetAnchoredPosition(position);
    node.SetSizeDelta(size);
    return node;
}

/// An untouchable disc or ring of `diameter` units centred in `parent`.
VaultRadialGraphic& Decoration(RectTransform& parent, const char* name, bool ring, float diameter,
                               const Color& colour) {
    RectTransform& node = Placed(parent, name, Centre, {0.0f, 0.0f}, {diameter, diameter});
    VaultRadialGraphic& graphic = node.GetGameObject().AddComponent<VaultRadialGraphic>();
    graphic.outline = ring;
    graphic.SetColor(colour);
    graphic.SetRaycastTarget(false);
    return graphic;
}

MobilePointer& Pointer(RectTransform& node, MobilePointer::Mode mode, std::string_view action) {
    MobilePointer& pointer = node.GetGameObject().AddComponent<MobilePointer>();
    pointer.mode = mode;
    pointer.action = std::string(action);
    return pointer;
}

struct ButtonRow {
    const char* action;
    const char* label;
    Vector2 anchor;
    Vector2 position;
    Vector2 size;
};

/// The buttons in drawing order; the locker button comes last, above the dock.
constexpr ButtonRow Buttons[] = {
    {"Primary", "使用", {1, 0}, {-135, 225}, {148, 148}},
    {"Secondary", "工具技能", {1, 0}, {-135, 390}, {104, 104}},
    {"Interact", "存钱", {1, 0}, {-300, 365}, {104, 104}},
    {"Jump", "跳跃", {1, 0}, {-310, 220}, {108, 108}},
    {"QuickBuy", "快捷购买", {1, 0}, {-135, 555}, {100, 100}},
    {"Relocate", "收回", {1, 0}, {-300, 530}, {100, 100}},
    {"Grenade", "手雷", {1, 0}, {-455, 365}, {96, 96}},
    {"Overdrive", "超载", {1, 0}, {-455, 530}, {96, 96}},
    {"Proficiencies", "技能", {0, 1}, {100, -108}, {96, 96}},
    {"Pause", "暂停", {1, 1}, {-88, -90}, {88, 88}},
    {"PreviousTool", "上一件", {0, 0}, {432, 104}, {100, 80}},
    {"NextTool", "下一件", {0, 0}, {548, 104}, {100, 80}},
};
constexpr ButtonRow InventoryButton{"Inventory", "装备", {0, 1}, {220, -108}, {96, 96}};

} // namespace

void MobileControls::Build() {
    engine::GameObject& canvasObject = GetGameObject().CreateChild("Touch canvas");
    engine::gui::Canvas& canvas = canvasObject.AddComponent<engine::gui::Canvas>();
    canvas.SetSortingOrder(CanvasSortingOrder);
    canvas.SetPixelPerfect(true);
    engine::gui::CanvasScaler& scaler = canvasObject.AddComponent<engine::gui::CanvasScaler>();
    scaler.SetUiScaleMode(engine::gui::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution({1600.0f, 900.0f});
    scaler.SetMatchWidthOrHeight(1.0f);
    RectTransform& canvasRect = RectTransform::Of(canvasObject);

    _safeRoot = &Filling(canvasRect, "Safe area");
    _lookRoot = &Filling(*_safeRoot, "Look region");
    _lookRoot->GetGameObject().AddComponent<engine::gui::Image>().SetColor(Color{0.0f, 0.0f, 0.0f, 0.0f});
    Pointer(*_lookRoot, MobilePointer::Mode::Look, "Look");
    // The editor's shade takes the touches that miss the controls; it sits between the look region and them.
    _editorShade = &Filling(*_safeRoot, "Layout editor shade");
    _editorShade->GetGameObject().AddComponent<engine::gui::Image>().SetColor(Color{0.0f, 0.0f, 0.0f, 0.3f});
    _editorShade->GetGameObject().SetActive(false);
    _worldRoot = &Filling(*_safeRoot, "World controls");

    BuildJoystick();
    for (const ButtonRow& row : Buttons) {
        MakeButton(row.action, row.label, row.anchor, row.position, row.size);
    }
    BuildDock();
    MakeButton(InventoryButton.action, InventoryButton.label, InventoryButton.anchor, InventoryButton.position,
               InventoryButton.size);
}

void MobileControls::BuildJoystick() {
    RectTransform& joystick = Placed(*_worldRoot, "Move", {0.0f, 0.0f}, MobileControlLayout::DefaultMovePosition,
                                     {JoystickSize, JoystickSize});
    joystick.SetLocalScale(Vector2{MobileControlLayout::DefaultMoveScale});
    joystick.GetGameObject().AddComponent<VaultRadialGraphic>().SetColor(Color{0.055f, 0.09f, 0.1f, 0.48f});
    _outerRim =
        &Decoration(joystick, "Outer rim", true, JoystickSize, Color{0.88f, 0.77f, 0.45f, 0.55f}).GetRectTransform();
    Decoration(joystick, "Travel ring", true, 146.0f, Color{0.91f, 0.84f, 0.62f, 0.22f});
    const Color notch{0.9f, 0.78f, 0.46f, 0.8f};
    const struct {
        Vector2 position;
        Vector2 size;
    } notches[] = {{{0, 104}, {10, 3}}, {{0, -104}, {10, 3}}, {{104, 0}, {3, 10}}, {{-104, 0}, {3, 10}}};
    for (const auto& mark : notches) {
        engine::gui::Image& bar = Placed(joystick, "Machined notch", Centre, mark.position, mark.size)
                                      .GetGameObject()
                                      .AddComponent<engine::gui::Image>();
        bar.SetColor(notch);
        bar.SetRaycastTarget(false);
    }
    VaultRadialGraphic& thumb = Decoration(joystick, "Joystick thumb", false, 92.0f, Color{0.77f, 0.65f, 0.35f, 0.86f});
    _joystickThumb = &thumb.GetRectTransform();
    Decoration(*_joystickThumb, "Thumb rim", true, 92.0f, Color{1.0f, 0.9f, 0.57f, 0.9f});
    Decoration(*_joystickThumb, "Thumb centre", false, 22.0f, Color{0.96f, 0.89f, 0.65f, 0.45f});
    Pointer(joystick, MobilePointer::Mode::Joystick, "Move");
    _controls.emplace_back("Move", &joystick);
}

void MobileControls::MakeButton(std::string_view action, std::string label, Vector2 anchor, Vector2 position,
                                Vector2 size) {
    const bool cycling = action == "PreviousTool" || action == "NextTool";
    RectTransform& node =
        Placed(*_worldRoot, std::string(action).c_str(), anchor, position, cycling ? Vector2{80.0f, 80.0f} : size);
    VaultControlGraphic& plate = MobileControlArt::Button(node, action, std::move(label), _font, false);
    node.SetSizeDelta(size);
    MobilePointer& pointer = Pointer(node, MobilePointer::Mode::Action, action);
    if (action == "Inventory") {
        pointer.onTap = [this] {
            Clear();
            if (_hud != nullptr) {
                _hud->OpenInventory();
            }
        };
    }
    _controls.emplace_back(std::string(action), &node);
    _plates.emplace_back(std::string(action), &plate);
}

void MobileControls::BuildDock() {
    RectTransform& dock = Placed(*_worldRoot, "Backpack dock", {0.5f, 0.0f},
                                 {0.0f, MobileControlLayout::DefaultBagCenterY}, {DockWidth, DockHeight});
    _toolDock = &dock;
    _dockFrame = &dock.GetGameObject().AddComponent<VaultControlGraphic>();
    _dockFrame->SetEnabled(false);
    Pointer(dock, MobilePointer::Mode::Action, "BagDock");
    _bagPreview = &Placed(dock, "Bag preview", Centre, {0.0f, 0.0f}, {DockWidth, DockHeight});
    MobileControlArt::Label(*_bagPreview, "背包", _font, 23, {0.0f, 0.0f}, {53.0f, 27.0f}, {82.0f, 38.0f});
    _bagPreviewCount =
        &MobileControlArt::Label(*_bagPreview, "— / —", _font, 23, {1.0f, 1.0f}, {-69.0f, -27.0f}, {124.0f, 38.0f});
    _bagPreview->GetGameObject().SetActive(false);
}

void MobileControls::BuildEditor() {
    RectTransform& panel = Placed(*_safeRoot, "Layout editor", {0.5f, 1.0f}, {0.0f, -84.0f}, {880.0f, 158.0f});
    panel.GetGameObject().AddComponent<VaultControlGraphic>();
    _editorRoot = &panel;
    _editorInfo = &MobileControlArt::Label(panel, "", _font, 21, {0.5f, 1.0f}, {0.0f, -23.0f}, {850.0f, 32.0f});
    const struct {
        const char* label;
        float x;
        float width;
        std::function<void()> action;
    } buttons[] = {
        {"缩小", -318.0f, 96.0f, [this] { ResizeSelected(-0.05f); }},
        {"放大", -210.0f, 96.0f, [this] { ResizeSelected(0.05f); }},
        {"恢复默认", -68.0f, 164.0f, [this] { ResetDraft(); }},
        {"取消", 98.0f, 144.0f, [this] { EndEditor(false); }},
        {"保存布局", 274.0f, 184.0f,
         [this] {
             if (LayoutConflict().empty()) {
                 EndEditor(true);
             }
         }},
    };
    for (const auto& button : buttons) {
        RectTransform& node = Placed(panel, button.label, Centre, {button.x, -22.0f}, {button.width, 84.0f});
        VaultControlGraphic& plate = MobileControlArt::Button(node, button.label, button.label, _font, true);
        Pointer(node, MobilePointer::Mode::EditorButton, button.label).onTap = button.action;
        if (std::string_view(button.label) == "保存布局") {
            _editorSavePlate = &plate;
        }
    }
    _editorError = &MobileControlArt::Label(panel, "", _font, 20, {0.5f, 0.0f}, {0.0f, -22.0f}, {1020.0f, 32.0f});
    _editorError->SetColor(Color{1.0f, 0.85f, 0.55f, 1.0f});
    panel.GetGameObject().SetActive(false);
}

} // namespace velmora
