#include "presentation/ui/VaultUI.h"

#include "presentation/PresentationServices.h"
#include "presentation/audio/MenuAudio.h"
#include "presentation/text/GameLocalization.h"
#include "presentation/text/LocalizedGUI.h"
#include "presentation/ui/MenuNavigation.h"

#include "engine/gui/Event.h"
#include "engine/gui/GUI.h"
#include "engine/gui/GUIUtility.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string_view>

namespace velmora {

namespace {

using engine::Rect;
using engine::gui::Event;
using engine::gui::GUI;
using engine::gui::KeyCode;

// A label split into what the button shows and, when the trailing "[Action]" becomes a glyph, the prompt key.
struct ShownLabel {
    std::string text;
    std::optional<std::string> promptKey;
};

ShownLabel SplitPrompt(const std::string& label, bool inputHint) {
    if (!inputHint || label.empty() || label.back() != ']') {
        return {label, std::nullopt};
    }
    const std::size_t open = label.rfind('[');
    if (open == std::string::npos) {
        return {label, std::nullopt};
    }
    std::string key = label.substr(open + 1, label.size() - open - 2);
    IPromptGlyphs* glyphs = PresentationServices::PromptGlyphs();
    const bool hasGlyph = glyphs != nullptr && glyphs->Get(key) != nullptr;
    if (!hasGlyph && !PresentationServices::MenuInput().UsesController()) {
        return {label, std::nullopt};
    }
    std::string_view before(label.data(), open);
    while (!before.empty() && (before.back() == ' ' || before.back() == '\t')) {
        before.remove_suffix(1);
    }
    return {std::string(before), std::move(key)};
}

bool Inside(const Rect& rect, engine::Vector2 point) {
    return point.x >= rect.x && point.x < rect.x + rect.width && point.y >= rect.y && point.y < rect.y + rect.height;
}

// The display-mode shortcut, held or carried by the event being handled.
bool DisplayModeShortcut(const Event* event) {
    if (PresentationServices::MenuInput().DisplayModeShortcutActive()) {
        return true;
    }
    return event != nullptr && event->Alt() &&
           (event->Key() == KeyCode::Return || event->Key() == KeyCode::KeypadEnter);
}

// Width a prompt glyph takes at the right end of a button (its 32-unit box 6 units in, and a gap before it).
constexpr int PromptRoom = 40;

// `style` with room for the prompt glyph kept clear of the label, so a label shrinks to fit beside the glyph rather
// than running under it. One copy per source style, refreshed from it on every use.
const engine::gui::GUIStyle& WithPromptRoom(const engine::gui::GUIStyle& style) {
    static std::map<const engine::gui::GUIStyle*, std::unique_ptr<engine::gui::GUIStyle>> copies;
    std::unique_ptr<engine::gui::GUIStyle>& copy = copies[&style];
    if (copy == nullptr) {
        copy = std::make_unique<engine::gui::GUIStyle>(style);
    } else {
        *copy = style;
    }
    copy->padding.right = std::max(copy->padding.right, PromptRoom);
    return *copy;
}

void DrawPrompt(const Rect& rect, const std::string& key) {
    const float x = rect.x + rect.width - 38.0f;
    const float y = rect.y + rect.height * 0.5f - 16.0f;
    VaultUI::Fill(Rect{x + 6.0f, y + 6.0f, 20.0f, 20.0f}, VaultUI::Ink, 3.0f);
    if (IPromptGlyphs* glyphs = PresentationServices::PromptGlyphs()) {
        glyphs->Draw(Rect{x, y, 32.0f, 32.0f}, key);
    }
}

} // namespace

bool VaultUI::ActionButton(const Rect& rect, const std::string& label, const engine::gui::GUIStyle& style,
                           bool playClick, bool inputHint) {
    const Event* event = Event::Current();
    const int control = engine::gui::GUIUtility::GetControlID(engine::gui::FocusType::Passive, rect);
    MenuAudio::Hover(control, event != nullptr && Inside(rect, event->MousePosition()));

    const ShownLabel shown = SplitPrompt(label, inputHint);
    const engine::gui::GUIStyle& textStyle = shown.promptKey ? WithPromptRoom(style) : style;
    const bool enabled = GUI::enabled();
    const bool focusActivated = MenuNavigation::Button(rect);
    const bool shortcut = DisplayModeShortcut(event);

    GUI::setEnabled(enabled && !shortcut);
    bool clicked = false;
    if (enabled) {
        clicked = LocalizedGUI::Button(rect, shown.text, textStyle);
    } else {
        GUI::Button(rect, engine::gui::GUIContent::None(), engine::gui::GUIStyle::None());
    }
    GUI::setEnabled(enabled);

    const bool drawing = event != nullptr && event->Type() == engine::gui::EventType::Repaint;
    if (!enabled && drawing && &style != &engine::gui::GUIStyle::None()) {
        GUI::setEnabled(true);
        const engine::gui::GUIContent content(GameLocalization::Text(shown.text));
        const engine::gui::GUIStyle& disabled = Theme().DisabledStyle(style);
        GUI::Label(rect, content,
                   *LocalizedGUI::Fit(rect, content.text, shown.promptKey ? WithPromptRoom(disabled) : disabled));
        GUI::setEnabled(false);
    }

    const bool activated = (focusActivated || clicked) && !shortcut;
    if (shown.promptKey) {
        DrawPrompt(rect, *shown.promptKey);
    }
    if (activated && playClick) {
        MenuAudio::Click();
    }
    return activated;
}

} // namespace velmora
