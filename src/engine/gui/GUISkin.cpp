/*
 * Paints small rounded faces texel by texel, wraps them in styles and gathers the styles into one
 * skin. Several styles start as copies of earlier ones and then override a few fields, so the
 * order of the assignments matters: a change to the button reaches the toggle, and a change to the
 * vertical scroll bar parts reaches the horizontal ones. The finished skin sits in a
 * function-local static, so the first call of Default builds the textures and later calls return
 * the same object.
 */
#include "engine/gui/GUISkin.h"

#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine::gui {
namespace {

// The border must be at least the corner radius, so that the rounding stays inside the unstretched
// corner slices. With 12 texels and a border of 4, the middle 4 texels stretch.
constexpr int FaceSize = 12;
constexpr int FaceBorder = 4;
constexpr float FaceRadius = 3.0f;

// A rounded face with a one-texel edge, drawn nine-slice by a border of FaceBorder.
std::shared_ptr<Texture> MakeFace(const Color& fill, const Color& edge) {
    auto texture = std::make_shared<Texture2D>(FaceSize, FaceSize, TextureFormat::RGBA32, false);
    std::vector<Color> pixels;
    pixels.reserve(FaceSize * FaceSize);
    const float half = FaceSize * 0.5f;
    for (int y = 0; y < FaceSize; ++y) {
        for (int x = 0; x < FaceSize; ++x) {
            // Distance outside the rounded rectangle inset by the radius, measured from texel centres.
            const float dx = std::max(std::abs(static_cast<float>(x) + 0.5f - half) - (half - FaceRadius), 0.0f);
            // With half = 6 and radius 3 the inner rectangle reaches 3 from the centre. The corner
            // texel has dx = dy = 2.5, so outside is about 0.54 and coverage 0; its neighbour
            // along the edge has 1.5 and 2.5, which gives about -0.09 and coverage 0.59.
            const float dy = std::max(std::abs(static_cast<float>(y) + 0.5f - half) - (half - FaceRadius), 0.0f);
            const float outside = std::sqrt(dx * dx + dy * dy) - FaceRadius;
            const float coverage = std::clamp(0.5f - outside, 0.0f, 1.0f);
            // Mid-side, the outermost texels have outside = -0.5 and take the edge colour, while
            // the next row in has -1.5 and takes the fill.
            Color color = outside > -1.0f ? edge : fill;
            // Multiplied rather than assigned, so a translucent face such as the box keeps its own
            // alpha where coverage is 1.
            color.a *= coverage;
            pixels.push_back(color);
        }
    }
    texture->SetPixels(pixels);
    texture->SetWrapMode(TextureWrapMode::Clamp);
    texture->SetName("Default skin face");
    texture->Apply(false);
    return texture;
}

// Fills the normal face alone. The other faces stay without a background, and GUIStyle::StateFor
// passes over those, so a style left like this looks the same in every state.
GUIStyle FacedStyle(const char* name, std::shared_ptr<Texture> normal, const Color& text) {
    GUIStyle style(name);
    style.normal = {std::move(normal), text};
    style.border = RectOffset::All(FaceBorder);
    return style;
}

GUISkin BuildDefaultSkin() {
    const Color text{0.9f, 0.9f, 0.9f, 1.0f};
    const Color edge{0.45f, 0.45f, 0.45f, 1.0f};
    // The styles below share these textures by pointer: buttonFace serves the button, the toggle
    // and the thumbs, so repainting it would alter them all.
    const auto boxFace = MakeFace({0.2f, 0.2f, 0.2f, 0.85f}, {0.32f, 0.32f, 0.32f, 0.9f});
    const auto buttonFace = MakeFace({0.33f, 0.33f, 0.33f, 1.0f}, edge);
    const auto buttonHover = MakeFace({0.4f, 0.4f, 0.4f, 1.0f}, {0.6f, 0.6f, 0.6f, 1.0f});
    const auto buttonActive = MakeFace({0.22f, 0.22f, 0.22f, 1.0f}, edge);
    const auto onFace = MakeFace({0.26f, 0.42f, 0.66f, 1.0f}, {0.45f, 0.6f, 0.85f, 1.0f});
    const auto fieldFace = MakeFace({0.1f, 0.1f, 0.1f, 1.0f}, edge);
    const auto fieldFocus = MakeFace({0.1f, 0.1f, 0.1f, 1.0f}, {0.45f, 0.6f, 0.85f, 1.0f});
    const auto trackFace = MakeFace({0.14f, 0.14f, 0.14f, 1.0f}, {0.25f, 0.25f, 0.25f, 1.0f});

    GUISkin skin;
    skin.box = FacedStyle("box", boxFace, text);
    skin.box.padding = RectOffset::All(4);
    skin.box.alignment = TextAnchor::UpperCenter;

    skin.button = FacedStyle("button", buttonFace, text);
    skin.button.hover = {buttonHover, Color::White};
    skin.button.focused = skin.button.hover;
    skin.button.active = {buttonActive, text};
    skin.button.padding = RectOffset(6, 6, 3, 3);
    skin.button.alignment = TextAnchor::MiddleCenter;

    // Copied once the button is complete; the assignments below add the "on" faces. onFocused
    // keeps no background, so a focused toggle that is on still shows its onNormal or onHover
    // face.
    skin.toggle = skin.button;
    skin.toggle.name = "toggle";
    skin.toggle.onNormal = {onFace, Color::White};
    skin.toggle.onHover = {onFace, Color::White};
    skin.toggle.onActive = {buttonActive, Color::White};

    skin.label = GUIStyle("label");
    // Set by hand because a GUIStyleState starts with black text and FacedStyle is not used here.
    skin.label.normal.textColor = text;
    skin.label.padding = RectOffset::All(2);
    skin.label.wordWrap = true;

    skin.textField = FacedStyle("textfield", fieldFace, text);
    skin.textField.focused = {fieldFocus, Color::White};
    skin.textField.padding = RectOffset(4, 4, 3, 3);
    skin.textField.alignment = TextAnchor::MiddleLeft;
    skin.textField.clipping = TextClipping::Clip;
    // Typed markup has to stay visible, and the caret is placed by measuring the text before it,
    // which a half-typed tag would upset.
    skin.textField.richText = false;

    skin.horizontalSlider = FacedStyle("horizontalslider", trackFace, text);
    skin.horizontalSlider.fixedHeight = 12.0f;
    skin.horizontalSliderThumb = FacedStyle("horizontalsliderthumb", buttonFace, text);
    skin.horizontalSliderThumb.hover = {buttonHover, text};
    skin.horizontalSliderThumb.active = {buttonActive, text};
    // ThumbLength reads this as the thumb's length along a horizontal slider.
    skin.horizontalSliderThumb.fixedWidth = 12.0f;
    skin.verticalSlider = skin.horizontalSlider;
    skin.verticalSlider.name = "verticalslider";
    // Clears the copied 12, which CalcHeight would otherwise return as the height of a vertical
    // slider.
    skin.verticalSlider.fixedHeight = 0.0f;
    skin.verticalSlider.fixedWidth = 12.0f;
    skin.verticalSliderThumb = skin.horizontalSliderThumb;
    skin.verticalSliderThumb.name = "verticalsliderthumb";
    skin.verticalSliderThumb.fixedWidth = 0.0f;
    skin.verticalSliderThumb.fixedHeight = 12.0f;

    skin.verticalScrollbar = FacedStyle("verticalscrollbar", trackFace, text);
    skin.verticalScrollbar.fixedWidth = 12.0f;
    skin.verticalScrollbar.margin = RectOffset(2, 0, 0, 0);
    skin.verticalScrollbarThumb = FacedStyle("verticalscrollbarthumb", buttonFace, text);
    skin.verticalScrollbarThumb.hover = {buttonHover, text};
    skin.verticalScrollbarThumb.active = {buttonActive, text};
    skin.verticalScrollbarThumb.fixedWidth = 12.0f;
    // The fixed height is 0, so ThumbLength falls back to this padding: 8 + 8 = 16 is the shortest
    // the thumb gets while the track has room.
    skin.verticalScrollbarThumb.padding = RectOffset(0, 0, 8, 8);
    // Without a fixed size the arrow buttons have length 0 and the track fills the whole bar; a
    // skin that sizes them gets room for arrows.
    skin.verticalScrollbarUpButton = GUIStyle("verticalscrollbarupbutton");
    skin.verticalScrollbarDownButton = GUIStyle("verticalscrollbardownbutton");
    skin.horizontalScrollbar = skin.verticalScrollbar;
    skin.horizontalScrollbar.name = "horizontalscrollbar";
    skin.horizontalScrollbar.fixedWidth = 0.0f;
    skin.horizontalScrollbar.fixedHeight = 12.0f;
    skin.horizontalScrollbar.margin = RectOffset(0, 0, 2, 0);
    skin.horizontalScrollbarThumb = skin.verticalScrollbarThumb;
    skin.horizontalScrollbarThumb.name = "horizontalscrollbarthumb";
    skin.horizontalScrollbarThumb.fixedWidth = 0.0f;
    skin.horizontalScrollbarThumb.fixedHeight = 12.0f;
    // The 8 + 8 moves to the horizontal sides, because the minimum length is now read along x.
    skin.horizontalScrollbarThumb.padding = RectOffset(8, 8, 0, 0);
    skin.horizontalScrollbarLeftButton = GUIStyle("horizontalscrollbarleftbutton");
    skin.horizontalScrollbarRightButton = GUIStyle("horizontalscrollbarrightbutton");
    skin.scrollView = GUIStyle("scrollview");
    return skin;
}

} // namespace

const GUISkin& GUISkin::Default() {
    static const GUISkin skin = BuildDefaultSkin();
    return skin;
}

} // namespace engine::gui
