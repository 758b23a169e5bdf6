#pragma once

#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

#include <string>

namespace velmora {

class VaultTheme;

/// The control that picks the interface language: a selector button showing the current language's own name and,
/// while open, a popup list of the supported languages drawn over the screen. Choosing a row sets
/// `GameLocalization`'s language. Owned by its screen, which draws the selector in its pass and the popup after
/// everything else (so it lies on top), then ends its focus-navigation pass. Rectangles in interface units.
class LanguageDropdown {
public:
    /// Rows of the popup list are this far apart, in interface units.
    static constexpr float RowSpacing = 38.0f;

    /// Closed, scrolled to the top; `navigationScope` names the popup's focus scope ("settings-language").
    explicit LanguageDropdown(std::string navigationScope);

    bool IsOpen() const { return _isOpen; }
    const std::string& NavigationScope() const { return _navigationScope; }

    void Close() { _isOpen = false; }
    /// Closes an open popup and returns true, so the screen's back action is spent on it; false when closed.
    bool HandleBack();

    /// The selector button in `header`; pressing it opens the popup. Nothing while open: the popup's header takes
    /// its place.
    void DrawSelector(const engine::Rect& header, VaultTheme& theme);
    /// While open, the popup for the selector at `header`, below it or, when it would end lower than 12 units
    /// above `screenHeight`, above it. Escape or a press outside the selector and the popup closes it.
    void DrawPopup(const engine::Rect& header, float screenHeight, VaultTheme& theme);

private:
    engine::Vector2 _scroll{0.0f, 0.0f};
    bool _isOpen = false;
    std::string _navigationScope;
};

} // namespace velmora
