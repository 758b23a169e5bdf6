/*
 * Builds touch buttons as small node trees: the plate goes on the button's own node, and the
 * symbol, label and key badge become children placed by Child. The plate of a button is the one
 * graphic that takes raycasts; the parts on top of it have them turned off, so a finger landing on
 * the symbol or the text still presses the button. Offsets are fixed canvas units chosen by action
 * name, while label boxes are cut from the button's size at the time of the call.
 */
#include "input/touch/art/MobileControlArt.h"

#include "engine/core/GameObject.h"
#include "engine/gui/canvas/RectTransform.h"
#include "input/touch/art/NativePixelText.h"
#include "input/touch/art/VaultControlGlyph.h"
#include "input/touch/art/VaultControlGraphic.h"

namespace velmora {

namespace {

constexpr engine::Vector2 Centre{0.5f, 0.5f};
const engine::Color GlyphColour{0.92f, 0.79f, 0.48f, 1.0f};
const engine::Color LabelColour{0.97f, 0.93f, 0.79f, 1.0f};

engine::gui::RectTransform& Child(engine::gui::RectTransform& parent, const char* name, engine::Vector2 anchor,
                                  engine::Vector2 position, engine::Vector2 size) {
    engine::gui::RectTransform& node = engine::gui::RectTransform::Of(parent.GetGameObject().CreateChild(name));
    node.SetAnchors(anchor);
    node.SetAnchoredPosition(position);
    node.SetSizeDelta(size);
    return node;
}

/// The small plate in the button's top-right corner naming its keyboard twin.
void KeyBadge(engine::gui::RectTransform& button, bool interact, const std::shared_ptr<engine::gui::Font>& font) {
    // Both plates end about 5 units inside the button's right edge: -17 with a width of 25 reaches
    // -4.5, and -28 with a width of 46 reaches -5.
    engine::gui::RectTransform& badge = Child(
        button, "E key", {1.0f, 1.0f}, interact ? engine::Vector2{-17.0f, -15.0f} : engine::Vector2{-28.0f, -15.0f},
        interact ? engine::Vector2{25.0f, 23.0f} : engine::Vector2{46.0f, 23.0f});
    VaultControlGraphic& plate = badge.GetGameObject().AddComponent<VaultControlGraphic>();
    plate.badge = true;
    plate.SetRaycastTarget(false);
    if (interact) {
        MobileControlArt::Label(badge, "E", font, 18, Centre, {0.0f, 0.0f}, {23.0f, 23.0f});
    } else {
        MobileControlArt::Label(badge, "长按", font, 14, Centre, {0.0f, 0.0f}, {44.0f, 23.0f});
    }
}

} // namespace

VaultControlGraphic& MobileControlArt::Button(engine::gui::RectTransform& rect, std::string_view action,
                                              std::string label, const std::shared_ptr<engine::gui::Font>& font,
                                              bool compact) {
    VaultControlGraphic& plate = rect.GetGameObject().AddComponent<VaultControlGraphic>();
    plate.primary = action == "Primary";
    plate.SetRaycastTarget(true);
    // The caller must have sized `rect` already, because the label box is computed once from this
    // value and isn't fitted again here.
    const engine::Vector2 size = rect.SizeDelta();
    if (compact) {
        // The label takes the middle of the plate, less a margin: a 120 by 40 button gets a box of
        // 104 by 30.
        Label(rect, std::move(label), font, 22, Centre, {0.0f, 0.0f}, {size.x - 16.0f, size.y - 10.0f});
        return plate;
    }
    const bool primary = plate.primary;
    const bool cycling = action == "PreviousTool" || action == "NextTool";
    const float iconSize = primary ? 46.0f : 34.0f;
    engine::gui::RectTransform& icon =
        Child(rect, "Engraved icon", Centre, {0.0f, cycling ? 15.0f : 12.0f}, {iconSize, iconSize});
    VaultControlGlyph& glyph = icon.GetGameObject().AddComponent<VaultControlGlyph>();
    // Copied into a string the glyph owns, since the view may not outlive this call and the mesh
    // is filled later.
    glyph.symbol = std::string(action);
    glyph.SetColor(GlyphColour);
    glyph.SetRaycastTarget(false);

    // The label drops further below the larger primary symbol, and sits closer for the two
    // tool-cycling buttons, whose symbol is also raised by 3 units.
    const float labelY = primary ? -40.0f : cycling ? -23.0f : -29.0f;
    Label(rect, std::move(label), font, primary ? 28 : 22, Centre, {0.0f, labelY},
          {size.x - 12.0f, primary ? 44.0f : 34.0f});
    if (action == "Interact" || action == "Relocate") {
        KeyBadge(rect, action == "Interact", font);
    }
    return plate;
}

NativePixelText& MobileControlArt::Label(engine::gui::RectTransform& parent, std::string text,
                                         const std::shared_ptr<engine::gui::Font>& font, int size,
                                         engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 dimensions) {
    engine::gui::RectTransform& node = Child(parent, "Label", anchor, position, dimensions);
    NativePixelText& label = node.GetGameObject().AddComponent<NativePixelText>();
    label.SetFont(font);
    label.SetText(std::move(text));
    label.SetFontSize(size);
    label.SetAlignment(engine::gui::TextAnchor::MiddleCenter);
    label.SetColor(LabelColour);
    label.SetRaycastTarget(false);
    // Text too long for `dimensions` runs past the box instead of being wrapped or cut, so the box
    // mainly sets where the text is centred.
    label.SetHorizontalOverflow(engine::gui::HorizontalWrapMode::Overflow);
    label.SetVerticalOverflow(engine::gui::VerticalWrapMode::Overflow);
    label.SetAlignByGeometry(true);
    return label;
}

} // namespace velmora
