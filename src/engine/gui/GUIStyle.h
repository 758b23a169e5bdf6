#pragma once

#include "engine/gui/FontStyle.h"
#include "engine/gui/GUIContent.h"
#include "engine/gui/GUIStyleState.h"
#include "engine/gui/ImagePosition.h"
#include "engine/gui/RectOffset.h"
#include "engine/gui/TextAnchor.h"
#include "engine/gui/TextClipping.h"
#include "engine/math/Rect.h"

#include <memory>
#include <string>

namespace engine::gui {

class Font;
struct TextLayout;

/// How a control looks: a background face per state drawn nine-slice, text settings and spacing. Plain data;
/// copying a style copies every setting (the faces' textures and the font are shared). Sizes are GUI units.
///
/// Drawing (`Draw`) paints only in the Repaint pass: the background of the chosen face over the rectangle grown by
/// `overflow`, then the content inside the rectangle less `padding`, moved by `contentOffset`, placed by
/// `alignment`, its text in the face's text colour. `CalcSize` and `CalcHeight` measure with the very layout that
/// drawing uses, so a rectangle of the measured size holds exactly the drawn text.
class GUIStyle {
public:
    GUIStyle() = default;
    explicit GUIStyle(std::string styleName) : name(std::move(styleName)) {}

    std::string name;

    GUIStyleState normal;
    GUIStyleState hover;
    /// The face while the control is pressed.
    GUIStyleState active;
    GUIStyleState focused;
    GUIStyleState onNormal;
    GUIStyleState onHover;
    GUIStyleState onActive;
    GUIStyleState onFocused;

    /// Nine-slice border of the background textures, in texels: the corners keep their size, the edges stretch
    /// along one axis and the middle along both.
    RectOffset border;
    /// Spacing around the control, for callers that lay controls out.
    RectOffset margin;
    /// Spacing between the rectangle and its content.
    RectOffset padding;
    /// How far the background reaches past the rectangle.
    RectOffset overflow;

    /// Null: the skin's font, else the default font.
    std::shared_ptr<Font> font;
    /// 0: the default size (13).
    int fontSize = 0;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wordWrap = false;
    /// Text markup "<b>", "<i>", "<color=...>", "<size=...>" is read rather than shown.
    bool richText = true;
    TextClipping clipping = TextClipping::Overflow;
    ImagePosition imagePosition = ImagePosition::ImageLeft;
    Vector2 contentOffset{0.0f};
    /// Non-zero: the measured width or height is this, whatever the content.
    float fixedWidth = 0.0f;
    float fixedHeight = 0.0f;
    /// For callers that lay controls out: whether the control takes the room left over.
    bool stretchWidth = true;
    bool stretchHeight = false;

    /// The size the content needs on one line (explicit line breaks still break), padding included.
    Vector2 CalcSize(const GUIContent& content) const;
    /// The height the content needs when wrapped to `width` (padding included in both).
    float CalcHeight(const GUIContent& content, float width) const;
    /// Font size actually used (the default size for 0).
    int EffectiveFontSize() const;
    /// Font actually used: the style's, the current skin's, or the default font; may be null when none exists.
    std::shared_ptr<Font> EffectiveFont() const;

    /// Draws in the Repaint pass (nothing otherwise) with explicit states.
    void Draw(const Rect& position, const GUIContent& content, bool isHover, bool isActive, bool on,
              bool hasKeyboardFocus) const;
    /// Draws the background only.
    void Draw(const Rect& position, bool isHover, bool isActive, bool on, bool hasKeyboardFocus) const;
    /// Draws for the control `controlId`: hover when the pointer is inside and no other control is hot, active
    /// while it is the hot control, focused while it has keyboard focus.
    void Draw(const Rect& position, const GUIContent& content, int controlId, bool on = false) const;

    /// The face drawn for these states: pressed while active over the control, else focused, else hover, else
    /// normal (the "on" faces when `on`); a face without a background falls back to the next.
    const GUIStyleState& StateFor(bool isHover, bool isActive, bool on, bool hasKeyboardFocus) const;

    /// The empty style: no background, no padding.
    static const GUIStyle& None();

    /// Engine: the text layout this style gives `text` inside a content area `width` wide (wrapping when the style
    /// wraps), or null without a font.
    std::shared_ptr<const TextLayout> Layout(const std::string& text, float width) const;
};

} // namespace engine::gui
