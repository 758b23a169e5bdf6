/*
 * Resolves what a style leaves open, measures content and picks the face for a control's state.
 * Both measuring functions get their text size from Layout, which Draw also uses, so a change to
 * the layout settings affects measuring and drawing together. Font and size fall back step by step
 * when the style sets none.
 */
#include "engine/gui/GUIStyle.h"

#include "engine/gui/GUI.h"
#include "engine/gui/GUISkin.h"
#include "engine/gui/text/Font.h"
#include "engine/gui/text/TextLayout.h"
#include "engine/render/Texture.h"

#include <algorithm>

namespace engine::gui {
namespace {

constexpr int DefaultFontSize = 13;

Vector2 ImageSize(const GUIContent& content, ImagePosition position) {
    if (content.image == nullptr || position == ImagePosition::TextOnly) {
        return Vector2{0.0f};
    }
    return {static_cast<float>(content.image->Width()), static_cast<float>(content.image->Height())};
}

// ImageOnly without an image falls back to the text, so such content still gets a size.
bool ShowsText(const GUIContent& content, ImagePosition position) {
    return position != ImagePosition::ImageOnly || content.image == nullptr;
}

} // namespace

const GUIStyle& GUIStyle::None() {
    static const GUIStyle none("none");
    return none;
}

int GUIStyle::EffectiveFontSize() const {
    return fontSize > 0 ? fontSize : DefaultFontSize;
}

std::shared_ptr<Font> GUIStyle::EffectiveFont() const {
    if (font != nullptr) {
        return font;
    }
    // Looked up on each call, so a style without a font can measure differently under another
    // current skin.
    if (const GUISkin& skin = GUI::skin(); skin.font != nullptr) {
        return skin.font;
    }
    return Font::Default();
}

std::shared_ptr<const TextLayout> GUIStyle::Layout(const std::string& text, float width) const {
    const std::shared_ptr<Font> shownFont = EffectiveFont();
    if (shownFont == nullptr) {
        return nullptr;
    }
    TextLayoutSettings settings;
    // A raw pointer: shownFont has to stay in scope until LayoutText returns.
    settings.font = shownFont.get();
    settings.fontSize = static_cast<float>(EffectiveFontSize());
    settings.fontStyle = fontStyle;
    settings.richText = richText;
    settings.wordWrap = wordWrap;
    settings.wrapWidth = width;
    return LayoutText(text, settings);
}

Vector2 GUIStyle::CalcSize(const GUIContent& content) const {
    Vector2 text{0.0f};
    if (ShowsText(content, imagePosition)) {
        // Width 0 asks for a layout without a wrapping limit.
        if (auto layout = Layout(content.text, 0.0f)) {
            text = {layout->width, layout->height};
        }
    }
    const Vector2 image = ImageSize(content, imagePosition);
    // Text of 40 by 16 with an image of 16 by 16 gives 56 by 16 side by side, or 40 by 32 with the
    // image above.
    Vector2 size = imagePosition == ImagePosition::ImageAbove ? Vector2{std::max(text.x, image.x), text.y + image.y}
                                                              : Vector2{text.x + image.x, std::max(text.y, image.y)};
    size += Vector2{static_cast<float>(padding.Horizontal()), static_cast<float>(padding.Vertical())};
    // Applied after the padding, so a fixed size is the full outer size.
    if (fixedWidth > 0.0f) {
        size.x = fixedWidth;
    }
    if (fixedHeight > 0.0f) {
        size.y = fixedHeight;
    }
    return size;
}

float GUIStyle::CalcHeight(const GUIContent& content, float width) const {
    if (fixedHeight > 0.0f) {
        return fixedHeight;
    }
    const Vector2 image = ImageSize(content, imagePosition);
    float text = 0.0f;
    if (ShowsText(content, imagePosition)) {
        // Wrapping happens in what is left for text: a width of 100 with padding 2 and 2 and a
        // left image of 16 leaves 80. An image above takes no width.
        const float textWidth = width - static_cast<float>(padding.Horizontal()) -
                                (imagePosition == ImagePosition::ImageLeft ? image.x : 0.0f);
        if (auto layout = Layout(content.text, textWidth)) {
            text = layout->height;
        }
    }
    const float contentHeight = imagePosition == ImagePosition::ImageAbove ? text + image.y : std::max(text, image.y);
    return contentHeight + static_cast<float>(padding.Vertical());
}

const GUIStyleState& GUIStyle::StateFor(bool isHover, bool isActive, bool on, bool hasKeyboardFocus) const {
    const GUIStyleState* face = on ? &onNormal : &normal;
    // A later accepted candidate replaces an earlier one, so the order of the calls below is the
    // priority. A face without a background is skipped whole, its text colour included.
    auto prefer = [&face](const GUIStyleState& candidate) {
        if (candidate.background != nullptr) {
            face = &candidate;
        }
    };
    if (isHover) {
        prefer(on ? onHover : hover);
    }
    if (hasKeyboardFocus) {
        prefer(on ? onFocused : focused);
    }
    // Needs both flags: dragging off a pressed control drops the pressed face while the control
    // stays active.
    if (isActive && isHover) {
        prefer(on ? onActive : active);
    }
    return *face;
}

} // namespace engine::gui
