/*
 * Paints a style: background first, then image, then text, so each lies over the one before. The
 * other overloads end in the one that takes explicit states; the control id form first derives
 * those states from GuiState and the current event. The image takes its room out of the content
 * area before the text is laid out in the rest.
 */
#include "engine/gui/GUIStyle.h"

#include "engine/gui/Event.h"
#include "engine/gui/GUI.h"
#include "engine/gui/GuiPainter.h"
#include "engine/gui/GuiState.h"
#include "engine/gui/text/Font.h"
#include "engine/gui/text/TextLayout.h"
#include "engine/render/Texture.h"

#include <algorithm>

namespace engine::gui {
namespace {

// Halves the alpha while the GUI is disabled; background and content both pass through here, so
// they fade alike.
Color Faded(Color color) {
    if (!GUI::enabled()) {
        color.a *= 0.5f;
    }
    return color;
}

// The image of `content` fitted (never enlarged) into `area`, placed by `alignment`.
Rect ImageRect(const Texture& image, const Rect& area, TextAnchor alignment) {
    const float width = static_cast<float>(image.Width());
    const float height = static_cast<float>(image.Height());
    // The limit of 1 stops small images growing, and the inner max avoids dividing by a zero size.
    // A 64 by 32 image in a 32 by 32 area gets scale 0.5 and is drawn 32 by 16.
    const float scale = std::min({1.0f, area.width / std::max(width, 1.0f), area.height / std::max(height, 1.0f)});
    const Vector2 size{width * scale, height * scale};
    const Vector2 fraction = AnchorFraction(alignment);
    return {area.x + (area.width - size.x) * fraction.x, area.y + (area.height - size.y) * fraction.y, size.x, size.y};
}

} // namespace

void GUIStyle::Draw(const Rect& position, bool isHover, bool isActive, bool on, bool hasKeyboardFocus) const {
    Draw(position, GUIContent::None(), isHover, isActive, on, hasKeyboardFocus);
}

void GUIStyle::Draw(const Rect& position, const GUIContent& content, int controlId, bool on) const {
    const Event* event = Event::Current();
    if (event == nullptr) {
        return;
    }
    const GuiState& state = GuiState::Get();
    // While another control is hot this one shows no hover. Its own hot state is let through
    // because StateFor shows the pressed face only with hover set as well.
    const bool isHover = state.enabled && (state.hotControl == 0 || state.hotControl == controlId) &&
                         position.Contains(event->MousePosition());
    Draw(position, content, isHover, state.hotControl == controlId, on, state.keyboardControl == controlId);
}

void GUIStyle::Draw(const Rect& position, const GUIContent& content, bool isHover, bool isActive, bool on,
                    bool hasKeyboardFocus) const {
    if (!GuiPainter::IsPainting()) {
        return;
    }
    const GUIStyleState& face = StateFor(isHover, isActive, on, hasKeyboardFocus);
    if (face.background != nullptr) {
        // Overflow widens the background alone; the content below starts again from position.
        GuiPainter::NineSlice(overflow.Add(position), face.background, border,
                              Faded(GUI::color() * GUI::backgroundColor()));
    }
    Rect area = padding.Remove(position);
    area.x += contentOffset.x;
    area.y += contentOffset.y;
    const Color contentTint = Faded(GUI::color() * GUI::contentColor());
    const bool showsImage = content.image != nullptr && imagePosition != ImagePosition::TextOnly;
    // The image-only setting hides the text just when there is an image to show, in line with
    // ShowsText in measuring.
    const bool showsText = !content.text.empty() && (imagePosition != ImagePosition::ImageOnly || !showsImage);
    if (showsImage) {
        // Beside text the image keeps to the left middle; alone it follows the style's alignment.
        const TextAnchor imageAlignment = showsText ? TextAnchor::MiddleLeft : alignment;
        const Rect image = ImageRect(*content.image, area, imageAlignment);
        GuiPainter::Quad(image, contentTint, content.image, GuiPainter::FullTexture, 0.0f, GuiDrawnKind::Texture);
        if (showsText && imagePosition == ImagePosition::ImageLeft) {
            // Uses the fitted width, not the texture's, so the text begins where the drawn image
            // ends: an area of 100 with an image drawn 16 wide leaves 84.
            area.x += image.width;
            area.width -= image.width;
        } else if (showsText && imagePosition == ImagePosition::ImageAbove) {
            area.y += image.height;
            area.height -= image.height;
        }
    }
    if (!showsText) {
        return;
    }
    // Layout resolves the font for itself, but the painter needs it too, and this pointer holds it
    // through the Text call.
    const std::shared_ptr<Font> shownFont = EffectiveFont();
    const std::shared_ptr<const TextLayout> layout = Layout(content.text, area.width);
    if (shownFont == nullptr || layout == nullptr) {
        return;
    }
    GuiPainter::Text(*layout, *shownFont, area, alignment, face.textColor, contentTint, clipping == TextClipping::Clip,
                     position);
}

} // namespace engine::gui
