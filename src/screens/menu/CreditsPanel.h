#pragma once

#include "engine/gui/GUIStyle.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

#include <array>
#include <memory>
#include <string>

namespace velmora {

class VaultTheme;

/// The main menu's credits dialog: a scrolling list of credit records, each a heading and a text and, for a record
/// with a source, two buttons that open the source and the licence in the system's browser; under the list a
/// thank-you line and Back. Static; the menu opens it, draws it while it is open and closes it when `Draw` returns
/// true or Back is pressed. Interface drawing only.
class CreditsPanel {
public:
    /// One credit record. A record without `Source` shows no link buttons.
    struct Credit {
        std::string Title;
        std::string Text;
        std::string SourceLabel;
        std::string Source;
        std::string LicenseLabel;
        std::string License;
    };

    static constexpr const char* NavigationScope = "main-menu-credits";
    /// Units between a record's heading and its text, after the text, before the links and after a record.
    static constexpr float HeadingGap = 6.0f;
    static constexpr float TextGap = 10.0f;
    static constexpr float LinkRow = 44.0f;
    static constexpr float RecordGap = 22.0f;

    /// The seven records, in order: the game, its libraries, then the five font families it ships.
    static const std::array<Credit, 7>& Credits();

    /// Starts the list at the top (each opening of the dialog).
    static void Open();
    /// Draws the dialog in `panel`; true in the pass in which Back was clicked.
    static bool Draw(const engine::Rect& panel, VaultTheme& theme);
    /// The content height of the list at `width`: what `Draw` lays out.
    static float ContentHeight(float width, VaultTheme& theme);

private:
    static void EnsureStyles(VaultTheme& theme);
    /// Lays the records out from y = 0 at `width` and returns the content height; draws only with `draw`.
    static float DrawCredits(float width, bool draw);

    static inline engine::Vector2 _scroll{0.0f, 0.0f};
    static inline std::unique_ptr<engine::gui::GUIStyle> _body;
    static inline std::unique_ptr<engine::gui::GUIStyle> _heading;
    static inline std::unique_ptr<engine::gui::GUIStyle> _link;
};

} // namespace velmora
