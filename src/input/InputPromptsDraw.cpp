// Drawing prompts in the immediate-mode interface: the glyph cache, glyphs with their labels, the controller hint
// row, and interaction texts with the Interact glyph in front.
#include "input/InputPrompts.h"

#include "input/GameInput.h"
#include "presentation/text/GameLocalization.h"
#include "presentation/text/LocalizedGUI.h"
#include "presentation/ui/VaultUI.h"

#include "engine/gui/GUI.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"

#include <algorithm>
#include <map>

namespace velmora {
namespace {

using engine::Rect;
using engine::gui::GUI;
using engine::gui::GUIStyle;

/// Glyph pictures by resource path; a missing one is kept as null so it is not looked up again.
std::map<std::string, std::shared_ptr<engine::Texture2D>, std::less<>>& Icons() {
    static std::map<std::string, std::shared_ptr<engine::Texture2D>, std::less<>> icons;
    return icons;
}

std::shared_ptr<engine::Texture2D> Load(const std::optional<std::string>& path) {
    if (!path) {
        return nullptr;
    }
    auto& icons = Icons();
    if (const auto found = icons.find(*path); found != icons.end()) {
        return found->second;
    }
    std::shared_ptr<engine::Texture2D> picture = engine::Resources::Load<engine::Texture2D>(*path);
    icons.emplace(*path, picture);
    return picture;
}

/// A centred, word-wrapped label style of `size` points in `color`.
GUIStyle LabelStyle(int size, const engine::Color& color) {
    GUIStyle style = VaultUI::Center();
    style.fontSize = size;
    style.wordWrap = true;
    style.normal.textColor = color;
    return style;
}

/// Draws `picture` fitted into `rect`, tinted cream for this draw only.
void DrawGlyph(const Rect& rect, const std::shared_ptr<engine::Texture2D>& picture) {
    const engine::Color previous = GUI::color();
    GUI::setColor(previous * VaultUI::Cream);
    GUI::DrawTexture(rect, picture, engine::gui::ScaleMode::ScaleToFit);
    GUI::setColor(previous);
}

void DrawPrompt(const Rect& rect, const std::shared_ptr<engine::Texture2D>& picture, bool labelOnGlyph,
                const std::string& label, const GUIStyle& bareStyle) {
    if (picture == nullptr) {
        LocalizedGUI::Label(rect, label, bareStyle);
        return;
    }
    DrawGlyph(rect, picture);
    if (labelOnGlyph) {
        LocalizedGUI::Label(rect, label, LabelStyle(10, VaultUI::Ink));
    }
}

bool GenericPad() {
    return GameInput::UsesController() && InputPrompts::ControllerFamily() == "Generic";
}

std::string TrimStart(std::string_view text) {
    const std::size_t start = text.find_first_not_of(' ');
    return start == std::string_view::npos ? std::string() : std::string(text.substr(start));
}

std::string Trim(std::string_view text) {
    std::string trimmed = TrimStart(text);
    trimmed.erase(trimmed.find_last_not_of(' ') + 1);
    return trimmed;
}

/// The caption to show for `text`: that of its translation when it has one, else its own.
std::optional<std::string> ShownCaption(const std::string& text) {
    const std::optional<std::string> caption = InputPrompts::GetActionCaption(text);
    if (!caption) {
        return std::nullopt;
    }
    const std::optional<std::string> translated = InputPrompts::GetActionCaption(GameLocalization::Text(text));
    return translated ? translated : caption;
}

constexpr float CaptionGlyph = 38.0f;
constexpr float CaptionIndent = 42.0f;

} // namespace

std::shared_ptr<engine::Texture2D> InputPrompts::Get(std::string_view key) {
    return Load(ResourcePath(key));
}

bool InputPrompts::IsCached(std::string_view key) {
    const std::optional<std::string> path = ResourcePath(key);
    return !path || Icons().contains(*path);
}

void InputPrompts::CachePath(const std::string& path, std::shared_ptr<engine::Texture2D> icon) {
    if (icon != nullptr) {
        Icons().insert_or_assign(path, std::move(icon));
    }
}

void InputPrompts::Draw(const Rect& rect, std::string_view key) {
    DrawPrompt(rect, Get(key), GenericPad(), Label(key), LabelStyle(12, VaultUI::Cream));
}

void InputPrompts::DrawBinding(const Rect& rect, std::string_view path) {
    const bool padPath = !path.empty() && path.starts_with("<Gamepad>");
    DrawPrompt(rect, Load(BindingResourcePath(path)), padPath && ControllerFamily() == "Generic", BindingLabel(path),
               VaultUI::Small());
}

void InputPrompts::MenuHints(float x, float y, bool scroll) {
    if (!GameInput::UsesController()) {
        return;
    }
    constexpr float glyph = 30.0f;
    const GUIStyle& small = VaultUI::Small();
    Draw(Rect{x, y, glyph, glyph}, "submit");
    LocalizedGUI::Label(Rect{x + 36.0f, y, 72.0f, glyph}, "Select", small);
    Draw(Rect{x + 112.0f, y, glyph, glyph}, "Esc");
    LocalizedGUI::Label(Rect{x + 148.0f, y, 72.0f, glyph}, "Back", small);
    Draw(Rect{x + 224.0f, y, glyph, glyph}, "navigate");
    LocalizedGUI::Label(Rect{x + 260.0f, y, 100.0f, glyph}, "Navigate", small);
    if (scroll) {
        Draw(Rect{x + 364.0f, y, glyph, glyph}, "detail_scroll");
        LocalizedGUI::Label(Rect{x + 400.0f, y, 100.0f, glyph}, "Scroll", small);
    }
}

std::optional<std::string> InputPrompts::GetActionCaption(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    if (text.starts_with("[E]")) {
        return TrimStart(text.substr(3));
    }
    static constexpr std::string_view bullet = "\u2022";
    const std::size_t at = text.find(bullet);
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string key = Trim(text.substr(0, at));
    const std::string rest = TrimStart(text.substr(at + bullet.size()));
    if (key == "E") {
        return rest;
    }
    if (key == "HOLD E") {
        return "Hold · " + rest;
    }
    return std::nullopt;
}

void InputPrompts::ActionLabel(const Rect& rect, const std::string& text, const GUIStyle& style) {
    const std::optional<std::string> caption = ShownCaption(text);
    if (!caption) {
        LocalizedGUI::Label(rect, FormatText(text), style);
        return;
    }
    Draw(Rect{rect.x, rect.y + rect.height / 2.0f - CaptionGlyph / 2.0f, CaptionGlyph, CaptionGlyph}, "E");
    const Rect textRect{rect.x + CaptionIndent, rect.y, rect.width - CaptionIndent, rect.height};
    LocalizedGUI::Label(textRect, FormatText(*caption), style);
}

float InputPrompts::ActionLabelHeight(float width, const std::string& text, const GUIStyle& style) {
    const std::optional<std::string> caption = ShownCaption(text);
    if (!caption) {
        return LocalizedGUI::Height(style, FormatText(text), width);
    }
    const float height = LocalizedGUI::Height(style, FormatText(*caption), std::max(width - CaptionIndent, 1.0f));
    return std::max(height, CaptionGlyph);
}

} // namespace velmora
