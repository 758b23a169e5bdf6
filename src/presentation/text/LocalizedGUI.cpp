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
    const float width = matched->CalcSize(state.measurement).x;
    if (rect.width <= 0.0f || rect.width >= width) {
        return matched;
    }
    // In double precision a rectangle of exactly half (or a quarter) of the width gives exactly half the size.
    const double exact = static_cast<double>(rect.width) * size / static_cast<double>(width);
    const int fitted = std::clamp(static_cast<int>(std::floor(exact)), MinimumFittedSize, size);
    const auto key = std::make_tuple(matched.get(), matched->font.get(), fitted);
    auto found = state.styles.find(key);
    if (found == state.styles.end()) {
        if (state.styles.size() >= FittedCacheCapacity) {
            state.styles.clear();
        }
        auto clone = std::make_shared<GUIStyle>(*matched);
        clone->fontSize = fitted;
        found = state.styles.emplace(key, std::move(clone)).first;
    }
    GUIStyle& clone = *found->second;
    clone.normal.textColor = matched->normal.textColor;
    clone.alignment = matched->alignment;
    return found->second;
}

} // namespace velmora
