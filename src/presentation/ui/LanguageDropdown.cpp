#include "presentation/ui/LanguageDropdown.h"

#include "presentation/text/GameLocalization.h"
#include "presentation/ui/MenuNavigation.h"
#include "presentation/ui/VaultUI.h"

#include "engine/gui/Event.h"
#include "engine/gui/GUI.h"

#include <algorithm>

namespace velmora {

namespace {

using engine::Rect;
using engine::gui::Event;
using engine::gui::EventType;

constexpr const char* OpenArrow = "   \u25be";
constexpr const char* CloseArrow = "   \u25b4";
constexpr std::size_t VisibleRows = 6;
constexpr engine::Color PopupFill{0.1f, 0.13f, 0.12f, 1.0f};

bool Inside(const Rect& rect, engine::Vector2 point) {
    return point.x >= rect.x && point.x < rect.x + rect.width && point.y >= rect.y && point.y < rect.y + rect.height;
}

Rect PopupRect(const Rect& header, float screenHeight) {
    const std::size_t languages = GameLocalization::SupportedLanguages().size();
    const float height = static_cast<float>(std::min(languages, VisibleRows)) * LanguageDropdown::RowSpacing + 12.0f;
    const float below = header.y + header.height + 4.0f;
    const float top = below + height > screenHeight - 12.0f ? header.y - 4.0f - height : below;
    return Rect{header.x, top, header.width, height};
}

} // namespace

LanguageDropdown::LanguageDropdown(std::string navigationScope) : _navigationScope(std::move(navigationScope)) {}

bool LanguageDropdown::HandleBack() {
    if (!_isOpen) {
        return false;
    }
    _isOpen = false;
    return true;
}

void LanguageDropdown::DrawSelector(const Rect& header, VaultTheme& theme) {
    // While open, the popup draws the header as its closing button; a second button at the same place would take
    // the press (and the focus activation) first and open the popup again.
    if (_isOpen) {
        return;
    }
    if (VaultUI::ActionButton(header, GameLocalization::CurrentLanguage().NativeName() + OpenArrow, theme.Compact())) {
        _isOpen = true;
        _scroll = engine::Vector2{0.0f, 0.0f};
    }
}

void LanguageDropdown::DrawPopup(const Rect& header, float screenHeight, VaultTheme& theme) {
    if (!_isOpen) {
        return;
    }
    const Rect popup = PopupRect(header, screenHeight);
    if (Event* event = Event::Current()) {
        const bool escape = event->Type() == EventType::KeyDown && event->Key() == engine::gui::KeyCode::Escape;
        const bool pressedOutside = event->Type() == EventType::MouseDown && !Inside(header, event->MousePosition()) &&
                                    !Inside(popup, event->MousePosition());
        if (escape || pressedOutside) {
            _isOpen = false;
            event->Use();
            return;
        }
    }

    MenuNavigation::Begin(_navigationScope, true);
    if (VaultUI::ActionButton(header, GameLocalization::CurrentLanguage().NativeName() + CloseArrow,
                              theme.CompactPrimary())) {
        _isOpen = false;
        return;
    }
    VaultUI::Fill(popup, PopupFill, 6.0f);
    theme.Panel(popup, 0.0f);

    const auto& languages = GameLocalization::SupportedLanguages();
    const Rect list{popup.x + 6.0f, popup.y + 6.0f, popup.width - 12.0f, popup.height - 12.0f};
    const float contentHeight = static_cast<float>(languages.size()) * RowSpacing;
    const float contentWidth = list.width - (contentHeight > list.height ? 18.0f : 0.0f);
    _scroll = MenuNavigation::ScrollButtons(list, _scroll, contentHeight);
    _scroll = engine::gui::GUI::BeginScrollView(list, _scroll, Rect{0.0f, 0.0f, contentWidth, contentHeight});
    MenuNavigation::BeginScrollButtons(list, _scroll);
    for (std::size_t i = 0; i < languages.size(); ++i) {
        const GameLocalization::LanguageOption& language = languages[i];
        const bool current = language.Id() == GameLocalization::Language();
        const Rect row{0.0f, static_cast<float>(i) * RowSpacing, contentWidth, 34.0f};
        if (VaultUI::ActionButton(row, language.NativeName(), current ? theme.CompactPrimary() : theme.Compact())) {
            GameLocalization::SetLanguage(language.Id());
            _isOpen = false;
        }
    }
    MenuNavigation::EndScrollButtons();
    engine::gui::GUI::EndScrollView();
}

} // namespace velmora
