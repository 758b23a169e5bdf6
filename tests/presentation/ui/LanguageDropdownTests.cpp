#include "presentation/ui/VaultUITestSupport.h"

#include "presentation/text/GameLocalization.h"
#include "presentation/text/LocalizationFonts.h"
#include "presentation/ui/LanguageDropdown.h"

#include "engine/core/Application.h"
#include "engine/io/PlayerPrefs.h"

#include <filesystem>

namespace velmora::test {
namespace {

using engine::Rect;
using engine::Vector2;
using engine::gui::Event;

constexpr float ScreenHeight = 800.0f;
constexpr engine::Color PopupFill{0.1f, 0.13f, 0.12f, 1.0f};

class LanguageDropdownTest : public VaultUITest {
protected:
    void SetUp() override {
        VaultUITest::SetUp();
        Clean();
    }
    void TearDown() override {
        Clean();
        VaultUITest::TearDown();
    }

    static void Clean() {
        engine::PlayerPrefs::Reset();
        std::error_code ignored;
        std::filesystem::remove(engine::Application::ConfigPath() / "preferences.json", ignored);
        GameLocalization::ResetRuntime();
        LocalizationFonts::ResetRuntime();
    }

    /// A screen with the selector at `header` and its popup on top, as the settings dialog draws them.
    std::function<void()> Screen(const Rect& header) {
        return [this, header] {
            MenuNavigation::Begin(Dropdown.IsOpen() ? Dropdown.NavigationScope() : "settings");
            Dropdown.DrawSelector(header, VaultUI::Theme());
            Dropdown.DrawPopup(header, ScreenHeight, VaultUI::Theme());
            MenuNavigation::End();
        };
    }

    /// A left click at `point`, then the frame's layout and drawing passes.
    void Click(const std::function<void()>& screen, Vector2 point) {
        ++Input.Stamp;
        Pass(Event::MouseDown(point, 0), screen);
        Pass(Event::MouseUp(point, 0), screen);
        Paint(screen, point);
    }

    /// The popup's fill in the last drawing pass, or an empty rectangle.
    Rect PopupDrawn() const {
        for (const auto& item : PaintedIn(PopupFill)) {
            return item.guiRect;
        }
        return Rect{};
    }

    LanguageDropdown Dropdown{"settings-language"};
};

constexpr Rect Header{500.0f, 300.0f, 260.0f, 44.0f};

TEST_F(LanguageDropdownTest, TheSelectorShowsTheCurrentLanguageAndOpensOnAClick) {
    const auto screen = Screen(Header);
    Frame(screen);
    EXPECT_NE(FindText("English   \u25be"), nullptr);
    EXPECT_FALSE(Dropdown.IsOpen());

    Click(screen, Header.Center());
    EXPECT_TRUE(Dropdown.IsOpen());
    EXPECT_EQ(Dropdown.NavigationScope(), "settings-language");
    Frame(screen);
    EXPECT_NE(FindText("English   \u25b4"), nullptr) << "the header turns into the closing button";
    for (const char* name : {"English", "Deutsch", "Русский", "简体中文"}) {
        EXPECT_NE(FindText(name), nullptr) << name;
    }
    EXPECT_TRUE(Near(PopupDrawn(), Rect{500.0f, 348.0f, 260.0f, 164.0f})) << "four rows of 38 and 12 of margin";
}

TEST_F(LanguageDropdownTest, ThePopupOpensUpwardsWhenItWouldEndTooLow) {
    const struct {
        float headerBottom;
        float popupTop;
    } cases[] = {
        {ScreenHeight - 180.0f, ScreenHeight - 176.0f},
        {ScreenHeight - 179.0f, ScreenHeight - 179.0f - 44.0f - 4.0f - 164.0f},
        {ScreenHeight - 100.0f, ScreenHeight - 100.0f - 44.0f - 4.0f - 164.0f},
    };
    for (const auto& c : cases) {
        const Rect header{500.0f, c.headerBottom - 44.0f, 260.0f, 44.0f};
        const auto screen = Screen(header);
        Click(screen, header.Center());
        ASSERT_TRUE(Dropdown.IsOpen());
        Frame(screen);
        EXPECT_NEAR(PopupDrawn().y, c.popupTop, 1e-3f) << "selector ending at " << c.headerBottom;
        Dropdown.Close();
    }
}

TEST_F(LanguageDropdownTest, ChoosingARowSetsTheLanguageAndCloses) {
    const auto screen = Screen(Header);
    Click(screen, Header.Center());
    Frame(screen);
    Click(screen, Vector2{630.0f, 354.0f + 38.0f + 17.0f});
    EXPECT_EQ(GameLocalization::Language(), "de");
    EXPECT_FALSE(Dropdown.IsOpen());
    Frame(screen);
    EXPECT_NE(FindText("Deutsch   \u25be"), nullptr);
}

TEST_F(LanguageDropdownTest, ChoosingTheCurrentLanguageOnlyCloses) {
    const auto screen = Screen(Header);
    Click(screen, Header.Center());
    Frame(screen);
    Click(screen, Vector2{630.0f, 354.0f + 17.0f});
    EXPECT_FALSE(Dropdown.IsOpen());
    EXPECT_EQ(GameLocalization::Language(), "en");
    EXPECT_EQ(GameLocalization::Revision(), 0);
}

TEST_F(LanguageDropdownTest, EscapeClosesWithoutChoosingAndTheKeyGoesNoFurther) {
    const auto screen = Screen(Header);
    Click(screen, Header.Center());
    ASSERT_TRUE(Dropdown.IsOpen());
    Event escape = Event::KeyDown(engine::gui::KeyCode::Escape);
    engine::gui::GuiSystem::RunPass(escape, screen, nullptr);
    EXPECT_FALSE(Dropdown.IsOpen());
    EXPECT_EQ(escape.Type(), engine::gui::EventType::Used);
    EXPECT_EQ(GameLocalization::Revision(), 0);
}

TEST_F(LanguageDropdownTest, APressOutsideClosesItAndOneInsideBetweenRowsKeepsItOpen) {
    const auto screen = Screen(Header);
    Click(screen, Header.Center());
    Frame(screen);
    // The popup's bottom margin, below every row.
    Click(screen, Vector2{505.0f, 348.0f + 160.0f});
    EXPECT_TRUE(Dropdown.IsOpen());

    Event press = Event::MouseDown(Vector2{100.0f, 100.0f}, 0);
    engine::gui::GuiSystem::RunPass(press, screen, nullptr);
    EXPECT_FALSE(Dropdown.IsOpen());
    EXPECT_EQ(press.Type(), engine::gui::EventType::Used);
}

TEST_F(LanguageDropdownTest, TheHeaderInsideThePopupClosesIt) {
    const auto screen = Screen(Header);
    Click(screen, Header.Center());
    Frame(screen);
    Click(screen, Header.Center());
    EXPECT_FALSE(Dropdown.IsOpen());
}

TEST_F(LanguageDropdownTest, AControllerWalksDownTheRowsAndSubmitChoosesOne) {
    const auto screen = Screen(Header);
    Click(screen, Header.Center());
    Input.Controller = true;
    Frame(screen);
    Frame(screen, Down);
    Frame(screen, Down);
    EXPECT_TRUE(Framed(Rect{0.0f, 38.0f, 248.0f, 34.0f})) << "the second row, in the list's content, has the focus";
    Frame(screen, Still, true);
    EXPECT_EQ(GameLocalization::Language(), "de");
    EXPECT_FALSE(Dropdown.IsOpen());
}

TEST_F(LanguageDropdownTest, BackSpendsItselfOnAnOpenPopupOnly) {
    EXPECT_FALSE(Dropdown.HandleBack());
    const auto screen = Screen(Header);
    Click(screen, Header.Center());
    EXPECT_TRUE(Dropdown.HandleBack());
    EXPECT_FALSE(Dropdown.IsOpen());
}

} // namespace
} // namespace velmora::test
