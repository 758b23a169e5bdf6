#include "presentation/text/LocalizedGUI.h"

#include "presentation/text/GameLocalization.h"
#include "presentation/text/LocalizationFonts.h"

#include "engine/gui/Event.h"
#include "engine/gui/GUI.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <utility>

namespace velmora {

namespace {

using engine::gui::GUIContent;
using engine::gui::GUIStyle;

/// Wrapping labels this many font sizes tall wrap rather than shrink.
constexpr float WrappingHeightInFontSizes = 1.7f;
/// Room kept free above and below a substitute font's line, in interface units.
constexpr float VerticalMargin = 2.0f;

struct FittedState {
    /// Clones by (font-matched style, its font, fitted size); shared so a clone a caller still draws with outlives a
    /// clear. The font is part of the key because a font-matched clone's address may be reused by another clone.
    std::map<std::tuple<const GUIStyle*, const engine::gui::Font*, int>, std::shared_ptr<GUIStyle>> styles;
    GUIContent measurement;
};

FittedState& State() {
    static FittedState state;
    return state;
}

// Labels and button faces draw only in the painting pass, so their translation and fit are skipped in the others.
bool IsRepaint() {
    const engine::gui::Event* event = engine::gui::Event::Current();
    return event != nullptr && event->Type() == engine::gui::EventType::Repaint;
}

} // namespace

GUIContent LocalizedGUI::Content(std::string_view text) {
    return GUIContent(GameLocalization::Text(text));
}

GUIContent LocalizedGUI::Content(std::string_view text, std::string_view tooltip) {
    return GUIContent(GameLocalization::Text(text), nullptr, GameLocalization::Text(tooltip));
}

float LocalizedGUI::Height(const GUIStyle& style, const std::string& text, float width) {
    return Height(style, Content(text), width);
}

float LocalizedGUI::Height(const GUIStyle& style, const GUIContent& content, float width) {
    return LocalizationFonts::Style(style, content.text)->CalcHeight(content, width);
}

engine::Vector2 LocalizedGUI::Size(const GUIStyle& style, const std::string& text) {
    return Size(style, Content(text));
}

engine::Vector2 LocalizedGUI::Size(const GUIStyle& style, const GUIContent& content) {
    return LocalizationFonts::Style(style, content.text)->CalcSize(content);
}

void LocalizedGUI::Label(const engine::Rect& rect, const std::string& text, const GUIStyle& style) {
    if (!IsRepaint()) {
        return;
    }
    const GUIContent content(GameLocalization::Text(text));
    engine::gui::GUI::Label(rect, content, *Fit(rect, content.text, style));
}

void LocalizedGUI::Label(const engine::Rect& rect, const GUIContent& content, const GUIStyle& style) {
    if (!IsRepaint()) {
        return;
    }
    engine::gui::GUI::Label(rect, content, *Fit(rect, content.text, style));
}

bool LocalizedGUI::Button(const engine::Rect& rect, const std::string& text, const GUIStyle& style) {
    if (!IsRepaint()) {
        // Clicks depend on the rectangle alone; the text and its style are only painted.
        return engine::gui::GUI::Button(rect, GUIContent::None(), style);
    }
    const GUIContent content(GameLocalization::Text(text));
    return engine::gui::GUI::Button(rect, content, *Fit(rect, content.text, style));
}

std::shared_ptr<const GUIStyle> LocalizedGUI::Fit(const engine::Rect& rect, std::string_view display,
                                                  const GUIStyle& style) {
    std::shared_ptr<const GUIStyle> matched = LocalizationFonts::Style(style, display);
    const int size = matched->fontSize;
    if (GameLocalization::CurrentLanguage().Id() == "en" || size <= MinimumFittedSize || display.empty() ||
        (matched->wordWrap && rect.height >= WrappingHeightInFontSizes * static_cast<float>(size))) {
        return matched;
    }
    FittedState& state = State();
    state.measurement.text.assign(display);
    const engine::Vector2 measured = matched->CalcSize(state.measurement);
    // The padding keeps its width at every size: only the text between it shrinks. In double precision a text of
    // exactly twice (or four times) the room gives exactly half (or a quarter of) the size.
    const float horizontal = static_cast<float>(matched->padding.left + matched->padding.right);
    double exact = size;
    if (rect.width > 0.0f && rect.width < measured.x) {
        exact = std::max(0.0, static_cast<double>(rect.width - horizontal)) * size /
                std::max(1.0, static_cast<double>(measured.x - horizontal));
    }
    // A substitute font with a taller line than the style's own keeps a margin above and below in its rectangle:
    // its line may take the rectangle less the margins, or the line the style's own font needs, whichever is more.
    const float vertical = static_cast<float>(matched->padding.top + matched->padding.bottom);
    const float line = measured.y - vertical;
    if (rect.height > 0.0f && line > rect.height - vertical - 2.0f * VerticalMargin && matched.get() != &style) {
        const float own = style.CalcSize(state.measurement).y - vertical;
        const float room = std::max(rect.height - vertical - 2.0f * VerticalMargin, own);
        if (line > room) {
            exact = std::min(exact, static_cast<double>(room) * size / static_cast<double>(line));
        }
    }
    if (exact >= size) {
        return matched;
    }
    int fitted = std::clamp(static_cast<int>(std::floor(exact)), MinimumFittedSize, size);
    std::shared_ptr<const GUIStyle> clone = Sized(*matched, fitted);
    // Glyph widths round to whole pixels, so a size can still come out a little wide: the next smaller one fits.
    while (fitted > MinimumFittedSize && rect.width > 0.0f && clone->CalcSize(state.measurement).x > rect.width) {
        clone = Sized(*matched, --fitted);
    }
    return clone;
}

std::shared_ptr<const GUIStyle> LocalizedGUI::Sized(const GUIStyle& matched, int size) {
    FittedState& state = State();
    const auto key = std::make_tuple(&matched, matched.font.get(), size);
    auto found = state.styles.find(key);
    if (found == state.styles.end()) {
        if (state.styles.size() >= FittedCacheCapacity) {
            state.styles.clear();
        }
        auto clone = std::make_shared<GUIStyle>(matched);
        clone->fontSize = size;
        found = state.styles.emplace(key, std::move(clone)).first;
    }
    GUIStyle& clone = *found->second;
    clone.normal.textColor = matched.normal.textColor;
    clone.alignment = matched.alignment;
    return found->second;
}

} // namespace velmora
