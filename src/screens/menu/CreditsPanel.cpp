#include "screens/menu/CreditsPanel.h"

#include "screens/menu/ThemedScrollView.h"

#include "presentation/text/LocalizedGUI.h"
#include "presentation/ui/MenuNavigation.h"
#include "presentation/ui/VaultTheme.h"
#include "presentation/ui/VaultUI.h"

#include "engine/core/Application.h"

namespace velmora {
namespace {

using engine::Rect;

constexpr const char* OpenFontLicence = "https://openfontlicense.org/open-font-license-official-text/";

} // namespace

const std::array<CreditsPanel::Credit, 7>& CreditsPanel::Credits() {
    static const std::array<Credit, 7> credits{{
        {"Velmora",
         "Designed, written and built by the Velmora team. Every sound, picture, coin and tune in the game is made "
         "in code.",
         "", "", "", ""},
        {"Built with",
         "SDL2 and Bullet Physics (zlib licence), OpenAL Soft and libsndfile (LGPL 2.1), FreeType (FreeType "
         "licence), HarfBuzz, libepoxy, GLM, nlohmann/json and libdeflate (MIT), PCRE2 (BSD), zlib (zlib licence), "
         "OpenSSL (Apache 2.0) and stb (public domain).",
         "", "", "", ""},
        {"Rajdhani", "Interface text. Font family by the Indian Type Foundry, under the SIL Open Font License 1.1.",
         "Font source", "https://fonts.google.com/specimen/Rajdhani", "Licence", OpenFontLicence},
        {"Bangers", "Titles and buttons. Font family by Vernon Adams, under the SIL Open Font License 1.1.",
         "Font source", "https://fonts.google.com/specimen/Bangers", "Licence", OpenFontLicence},
        {"Oswald", "Cyrillic text. Font family by Vernon Adams and contributors, under the SIL Open Font License 1.1.",
         "Font source", "https://fonts.google.com/specimen/Oswald", "Licence", OpenFontLicence},
        {"Noto Sans SC", "Chinese text. Font family by Google and Adobe, under the SIL Open Font License 1.1.",
         "Font source", "https://fonts.google.com/noto/specimen/Noto+Sans+SC", "Licence", OpenFontLicence},
        {"DejaVu", "Symbols and fallback text. Font family by the DejaVu fonts team, based on Bitstream Vera.",
         "Font source", "https://dejavu-fonts.github.io/", "Licence", "https://dejavu-fonts.github.io/License.html"},
    }};
    return credits;
}

void CreditsPanel::Open() {
    _scroll = engine::Vector2{0.0f, 0.0f};
}

void CreditsPanel::EnsureStyles(VaultTheme& theme) {
    if (_body != nullptr) {
        return;
    }
    _body = std::make_unique<engine::gui::GUIStyle>(theme.Body());
    _body->fontSize = 17;
    _body->richText = false;
    _body->wordWrap = true;
    _heading = std::make_unique<engine::gui::GUIStyle>(theme.Heading());
    _heading->fontSize = 22;
    _heading->wordWrap = true;
    _link = std::make_unique<engine::gui::GUIStyle>(theme.Compact());
    _link->fontSize = 16;
}

float CreditsPanel::ContentHeight(float width, VaultTheme& theme) {
    EnsureStyles(theme);
    return DrawCredits(width, false);
}

bool CreditsPanel::Draw(const Rect& panel, VaultTheme& theme) {
    MenuNavigation::Begin(NavigationScope, true);
    EnsureStyles(theme);
    const float x = panel.x;
    const float y = panel.y;
    const float w = panel.width;
    const float h = panel.height;
    theme.Panel(panel, 64.0f);
    LocalizedGUI::Label(Rect{x + 30.0f, y + 18.0f, w - 60.0f, 40.0f}, "Credits", theme.Title());

    const float contentWidth = w - 84.0f;
    const float contentHeight = DrawCredits(contentWidth, false);
    const Rect viewport{x + 30.0f, y + 84.0f, w - 60.0f, h - 166.0f};
    _scroll = MenuNavigation::ScrollButtons(viewport, _scroll, contentHeight);
    {
        ThemedScrollView view(theme, viewport, _scroll, contentWidth, contentHeight);
        MenuNavigation::BeginScrollButtons(viewport, _scroll);
        DrawCredits(contentWidth, true);
        MenuNavigation::EndScrollButtons();
    }

    VaultUI::Rule(x + 30.0f, y + h - 70.0f, w - 60.0f);
    LocalizedGUI::Label(Rect{x + 30.0f, y + h - 57.0f, w - 210.0f, 30.0f},
                        "Thank you to the creators whose work is included here.", theme.Small());
    const bool back = VaultUI::ActionButton(Rect{x + w - 166.0f, y + h - 58.0f, 136.0f, 36.0f}, "Back  [Esc]",
                                            theme.Compact(), true, true);
    MenuNavigation::End();
    return back;
}

float CreditsPanel::DrawCredits(float width, bool draw) {
    float y = 0.0f;
    for (const Credit& credit : Credits()) {
        const float headingHeight = LocalizedGUI::Height(*_heading, credit.Title, width);
        const float bodyHeight = LocalizedGUI::Height(*_body, credit.Text, width);
        float bottom = y + headingHeight + HeadingGap + bodyHeight + TextGap;
        if (draw) {
            LocalizedGUI::Label(Rect{0.0f, y, width, headingHeight}, credit.Title, *_heading);
            LocalizedGUI::Label(Rect{0.0f, y + headingHeight + HeadingGap, width, bodyHeight}, credit.Text, *_body);
        }
        if (!credit.Source.empty()) {
            if (draw) {
                if (VaultUI::ActionButton(Rect{0.0f, bottom, 184.0f, 32.0f}, credit.SourceLabel, *_link, true, false)) {
                    engine::Application::OpenURL(credit.Source);
                }
                if (VaultUI::ActionButton(Rect{196.0f, bottom, 152.0f, 32.0f}, credit.LicenseLabel, *_link, true,
                                          false)) {
                    engine::Application::OpenURL(credit.License);
                }
            }
            bottom += LinkRow;
        }
        y = bottom + RecordGap;
    }
    return y;
}

} // namespace velmora
