/*
 * Pins the look of the vault interface to literal numbers: first the fields of its text, button,
 * slider and panel styles, then what its drawing calls put on screen. The style tests read the
 * style objects directly. The drawing tests run a call inside Paint and then search the recorded
 * items by rectangle, by colour or by position in the list. Expected rectangles are worked out by
 * hand from the arguments, so a changed offset shows up as an item not found at its place. Each
 * Paint starts a new recording, which is why one test can count the items of several calls in
 * turn.
 */
#include "presentation/ui/VaultUITestSupport.h"

#include "engine/gui/GUI.h"
#include "engine/gui/text/Font.h"

namespace velmora::test {
namespace {

using engine::Color;
using engine::Rect;
using engine::gui::GUI;
using engine::gui::GuiDrawnKind;
using engine::gui::GUIStyle;
using engine::gui::RectOffset;
using engine::gui::TextAnchor;

using VaultThemeTest = VaultUITest;

std::string FontName(const GUIStyle& style) {
    // A style without a font gives "(none)", so a missing font fails as a readable name mismatch
    // instead of a null dereference.
    return style.font ? style.font->Name() : std::string("(none)");
}

TEST_F(VaultThemeTest, TheKitTextStylesFollowTheirTable) {
    const struct {
        const char* name;
        // Held by reference, so each row reads the very object the accessor returns and not a copy
        // taken for the table.
        const GUIStyle& style;
        int size;
        const char* font;
        Color color;
        TextAnchor alignment;
    } rows[] = {
        {"Title", VaultUI::Title(), 32, "Bangers-Regular", VaultTheme::Text, TextAnchor::MiddleLeft},
        {"Heading", VaultUI::Heading(), 22, "Bangers-Regular", VaultTheme::Text, TextAnchor::MiddleLeft},
        {"Body", VaultUI::Body(), 19, "Rajdhani-SemiBold", VaultTheme::Text, TextAnchor::MiddleLeft},
        {"Small", VaultUI::Small(), 16, "Rajdhani-SemiBold", VaultTheme::Muted, TextAnchor::MiddleLeft},
        {"Caption", VaultUI::Caption(), 16, "Bangers-Regular", VaultTheme::Gold, TextAnchor::MiddleLeft},
        {"Center", VaultUI::Center(), 20, "Rajdhani-SemiBold", VaultTheme::Text, TextAnchor::MiddleCenter},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.style.fontSize, row.size) << row.name;
        EXPECT_EQ(FontName(row.style), row.font) << row.name;
        EXPECT_TRUE(Near(row.style.normal.textColor, row.color)) << row.name;
        EXPECT_EQ(row.style.alignment, row.alignment) << row.name;
        EXPECT_TRUE(row.style.wordWrap) << row.name;
        EXPECT_EQ(row.style.clipping, engine::gui::TextClipping::Clip) << row.name;
    }
}

// The theme starts from the kit's text styles and changes some of them. Center goes from size 20
// in the Text colour to 18 in Muted, and Caption and Heading stop wrapping, while Title still
// wraps and Body and Small keep their sizes of 19 and 16.
TEST_F(VaultThemeTest, TheThemeTextStylesAreCopiesWithTheirChanges) {
    const VaultTheme& theme = VaultUI::Theme();
    EXPECT_EQ(theme.Center().fontSize, 18);
    EXPECT_TRUE(Near(theme.Center().normal.textColor, VaultTheme::Muted));
    EXPECT_EQ(theme.Center().alignment, TextAnchor::MiddleCenter);
    EXPECT_FALSE(theme.Caption().wordWrap);
    EXPECT_FALSE(theme.Heading().wordWrap);
    EXPECT_TRUE(theme.Title().wordWrap);
    EXPECT_EQ(theme.Body().fontSize, 19);
    EXPECT_EQ(theme.Small().fontSize, 16);
    // Body has the same size in both places, so only the address can show that a change to the
    // theme's style leaves the kit's alone.
    EXPECT_NE(&theme.Body(), &VaultUI::Body()) << "a copy, not the kit's own style";
}

TEST_F(VaultThemeTest, ButtonsUseTheDisplayFontTheirFacesAndTextColours) {
    const VaultTheme& theme = VaultUI::Theme();
    const Color white{1.0f, 1.0f, 1.0f, 1.0f};
    const struct {
        const char* name;
        const GUIStyle& style;
        int size;
        TextAnchor alignment;
        int padding;
        // Faces for normal, hover and active, in that order. Focused needs no entry because it
        // must share the hover face.
        const char* faces[3];
        // Text colours for normal, hover, active and focused, in the same order as the shown array
        // in the loop below.
        Color text[4];
    } rows[] = {
        {"Button",
         theme.Button(),
         26,
         TextAnchor::MiddleLeft,
         26,
         {"Steel", "SteelHover", "SteelPressed"},
         {VaultTheme::Text, white, VaultTheme::Text, white}},
        {"Primary",
         theme.Primary(),
         26,
         TextAnchor::MiddleLeft,
         26,
         {"Gold", "GoldHover", "GoldPressed"},
         {VaultTheme::Ink, VaultTheme::Ink, VaultTheme::Ink, VaultTheme::Ink}},
        {"Compact",
         theme.Compact(),
         20,
         TextAnchor::MiddleCenter,
         14,
         {"Steel", "SteelHover", "SteelPressed"},
         {VaultTheme::Text, white, VaultTheme::Text, white}},
        {"CompactPrimary",
         theme.CompactPrimary(),
         20,
         TextAnchor::MiddleCenter,
         14,
         {"Gold", "GoldHover", "GoldPressed"},
         {VaultTheme::Ink, VaultTheme::Ink, VaultTheme::Ink, VaultTheme::Ink}},
        {"ToggleOn",
         theme.ToggleOn(),
         20,
         TextAnchor::MiddleCenter,
         14,
         {"Selected", "SelectedHover", "SelectedPressed"},
         {VaultTheme::Text, VaultTheme::Text, VaultTheme::Text, white}},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.style.fontSize, row.size) << row.name;
        EXPECT_EQ(FontName(row.style), "Bangers-Regular") << row.name;
        EXPECT_EQ(row.style.alignment, row.alignment) << row.name;
        EXPECT_FALSE(row.style.wordWrap) << row.name;
        EXPECT_EQ(row.style.padding, RectOffset(row.padding, row.padding, 0, 0)) << row.name;
        EXPECT_EQ(row.style.border, RectOffset::All(14)) << row.name;
        EXPECT_TRUE(IsFace(row.style.normal.background, row.faces[0])) << row.name;
        EXPECT_TRUE(IsFace(row.style.hover.background, row.faces[1])) << row.name;
        EXPECT_TRUE(IsFace(row.style.active.background, row.faces[2])) << row.name;
        // This compares the texture pointers, so focus has to use the same texture object as
        // hover, not just one that looks alike.
        EXPECT_EQ(row.style.focused.background, row.style.hover.background) << row.name << ": focus shows hover";
        const Color shown[] = {row.style.normal.textColor, row.style.hover.textColor, row.style.active.textColor,
                               row.style.focused.textColor};
        for (int state = 0; state < 4; ++state) {
            EXPECT_TRUE(Near(shown[state], row.text[state])) << row.name << " state " << state;
        }
    }
}

// These accessors must return one shared object, so a change made through the kit's Button is also
// seen in the theme's Compact. Comparing addresses catches an accessor that starts to return a
// copy with equal values.
TEST_F(VaultThemeTest, TheKitSharesTheThemesButtonSliderAndKnobObjects) {
    EXPECT_EQ(&VaultUI::Button(), &VaultUI::Theme().Compact());
    EXPECT_EQ(&VaultUI::Slider(), &VaultUI::Theme().Slider());
    EXPECT_EQ(&VaultUI::Thumb(), &VaultUI::Theme().Thumb());
    EXPECT_EQ(&VaultUI::Theme(), &VaultUI::Theme()) << "built once";
    EXPECT_EQ(&VaultUI::Title(), &VaultUI::Title());
}

TEST_F(VaultThemeTest, PanelSliderAndKnobStylesHaveTheirFacesAndSizes) {
    const VaultTheme& theme = VaultUI::Theme();
    EXPECT_TRUE(IsFace(theme.PanelStyle().normal.background, "Inset"));
    EXPECT_EQ(theme.PanelStyle().border, RectOffset::All(14));
    // A panel does not react to the pointer, so it has no hover face.
    EXPECT_EQ(theme.PanelStyle().hover.background, nullptr);
    EXPECT_FLOAT_EQ(theme.Slider().fixedHeight, 8.0f);
    EXPECT_EQ(theme.Slider().margin, RectOffset(0, 0, 9, 0));
    // The style has no picture of its own. The rim, track and fill are separate items drawn by
    // SliderControl, and DisabledStyle relies on the missing face to hand this style back
    // unchanged.
    EXPECT_EQ(theme.Slider().normal.background, nullptr);
    EXPECT_FLOAT_EQ(theme.Thumb().fixedWidth, 28.0f);
    EXPECT_FLOAT_EQ(theme.Thumb().fixedHeight, 28.0f);
    EXPECT_TRUE(IsFace(theme.Thumb().normal.background, "Knob"));
    EXPECT_TRUE(IsFace(theme.Thumb().hover.background, "KnobHover"));
    EXPECT_TRUE(IsFace(theme.Thumb().active.background, "KnobPressed"));
}

TEST_F(VaultThemeTest, APanelCastsItsShadowAndAnEmphasisedOneAnAccentLine) {
    const Rect rect{100.0f, 80.0f, 400.0f, 300.0f};
    Paint([&] { VaultTheme::DrawPanel(rect, VaultTheme::Danger, true); });

    // The shadow is the panel's rectangle moved by (3, 4) at the same size: 100 + 3 = 103 and 80 +
    // 4 = 84.
    const auto shadow = PaintedAt(Rect{103.0f, 84.0f, 400.0f, 300.0f});
    ASSERT_EQ(shadow.size(), 1u);
    EXPECT_TRUE(Near(shadow[0].color, Color{0.015f, 0.02f, 0.024f, 0.8f}));
    const auto housing = PaintedAt(rect);
    ASSERT_EQ(housing.size(), 1u);
    EXPECT_TRUE(IsFace(housing[0].texture, "Panel"));
    // Surface (0.185, 0.21, 0.195) moved 65% of the way to Danger (1, 0.36, 0.32).
    const auto accent = PaintedAt(Rect{120.0f, 85.0f, 360.0f, 2.0f});
    // The accent line is inset 20 on both sides and lies 5 below the top: 100 + 20 = 120, 400 - 40
    // = 360 and 80 + 5 = 85. Its red works out as 0.185 + 0.65 * (1 - 0.185) = 0.71475.
    ASSERT_EQ(accent.size(), 1u);
    EXPECT_TRUE(Near(accent[0].color, Color{0.71475f, 0.3075f, 0.27625f, 1.0f}));

    Paint([&] { VaultTheme::DrawPanel(rect, VaultTheme::Danger); });
    EXPECT_EQ(_painted.Items().size(), 2u) << "no accent line unless emphasised";
}

TEST_F(VaultThemeTest, APanelDrawsItsHeaderRuleOnlyForAPositiveHeaderHeight) {
    const Rect rect{100.0f, 80.0f, 400.0f, 300.0f};
    Paint([&] { VaultUI::Theme().Panel(rect); });
    // Without a header argument the rule is 68 below the top and 24 in from both sides: 80 + 68 =
    // 148, 100 + 24 = 124 and 400 - 48 = 352.
    const auto rule = PaintedAt(Rect{124.0f, 148.0f, 352.0f, 1.0f});
    ASSERT_EQ(rule.size(), 1u);
    EXPECT_TRUE(Near(rule[0].color, VaultTheme::Line));

    // Zero and negative heights both mean a panel without a header, so no rule may appear, not
    // even one above the panel's top edge.
    for (float header : {0.0f, -5.0f}) {
        Paint([&] { VaultUI::Theme().Panel(rect, header); });
        EXPECT_EQ(_painted.Items().size(), 2u) << "shadow and housing only, header " << header;
    }
}

TEST_F(VaultThemeTest, TheSliderFillShowsTheValueWithinItsTrack) {
    // Knob 28: the track runs from x + 14 over w - 28, 6 high about the centre line.
    const Rect rect{100.0f, 200.0f, 428.0f, 40.0f};
    // The fill is the value's share of the 400-unit track: 25 in 0 to 100 gives 0.25 * 400 = 100.
    // Values outside the range are clamped, so 7 in 0 to 1 gives 400 and -1 gives 0. An empty
    // range, 3 to 3, has to give 0 and not the result of a division by zero.
    const struct {
        float value;
        float minimum;
        float maximum;
        float fillWidth;
    } cases[] = {
        {0.5f, 0.0f, 1.0f, 200.0f}, {25.0f, 0.0f, 100.0f, 100.0f}, {3.0f, 3.0f, 3.0f, 0.0f},
        {-1.0f, 0.0f, 1.0f, 0.0f},  {0.0f, 0.0f, 1.0f, 0.0f},      {7.0f, 0.0f, 1.0f, 400.0f},
    };
    for (const auto& c : cases) {
        Paint([&] { VaultUI::Theme().SliderControl(rect, c.value, c.minimum, c.maximum); });
        // The rim surrounds the track by 2 on every side: 114 - 2 = 112, 217 - 2 = 215, 400 + 4 =
        // 404 and 6 + 4 = 10.
        ASSERT_EQ(PaintedAt(Rect{112.0f, 215.0f, 404.0f, 10.0f}).size(), 1u) << "rim";
        const auto track = PaintedAt(Rect{114.0f, 217.0f, 400.0f, 6.0f});
        // A full fill has exactly the track's rectangle, so two items can be found here. The track
        // is drawn first and is therefore item 0.
        ASSERT_FALSE(track.empty());
        EXPECT_TRUE(Near(track[0].color, VaultTheme::Line));
        // The fill is looked up by colour because its width differs from case to case. This works
        // only while no other part of the slider is drawn in Gold.
        const auto fills = PaintedIn(VaultTheme::Gold);
        // At zero width the fill must be left out altogether, not drawn as an empty rectangle.
        if (c.fillWidth == 0.0f) {
            EXPECT_TRUE(fills.empty()) << "value " << c.value;
        } else {
            ASSERT_EQ(fills.size(), 1u) << "value " << c.value;
            EXPECT_TRUE(Near(fills[0].guiRect, Rect{114.0f, 217.0f, c.fillWidth, 6.0f})) << "value " << c.value;
        }
    }
}

TEST_F(VaultThemeTest, AHudPlateIsDrawnSlightlyTranslucentAndLeavesTheTintAsFound) {
    const Rect rect{10.0f, 10.0f, 200.0f, 60.0f};
    const Color tint{0.5f, 0.6f, 0.7f, 0.8f};
    Color after;
    // The tint is read back inside the callback, straight after HudPlate, so it shows what the
    // plate left behind before the pass ends.
    Paint([&] {
        GUI::setColor(tint);
        VaultUI::Theme().HudPlate(rect, true);
        after = GUI::color();
    });
    EXPECT_TRUE(Near(after, tint));
    const auto plate = PaintedAt(rect);
    ASSERT_EQ(plate.size(), 1u);
    EXPECT_TRUE(IsFace(plate[0].texture, "HudSelected"));
    // The plate multiplies the caller's alpha by 0.94 instead of replacing it: 0.8 * 0.94 = 0.752.
    EXPECT_NEAR(plate[0].color.a, 0.8f * 0.94f, 2e-3f);

    // A layout pass takes a different way through HudPlate than drawing does, so the tint is
    // checked there separately.
    engine::gui::Event layout = engine::gui::Event::Layout(engine::Vector2{0.0f, 0.0f});
    Pass(layout, [&] {
        GUI::setColor(tint);
        VaultUI::Theme().HudPlate(rect);
        after = GUI::color();
    });
    EXPECT_TRUE(Near(after, tint)) << "outside the drawing pass nothing changes";
}

TEST_F(VaultThemeTest, ASelectedCardShowsTheChosenFaceAndItsAccentBarEvenWhenHovered) {
    const Rect rect{50.0f, 50.0f, 300.0f, 90.0f};
    Paint([&] { VaultUI::Theme().Selection(rect, VaultTheme::Requirement, true, true); });
    const auto card = PaintedAt(rect);
    ASSERT_EQ(card.size(), 1u);
    EXPECT_TRUE(IsFace(card[0].texture, "SelectedHover"));
    // The bar is 6 in from the left and 10 in from the top and bottom: 50 + 6 = 56, 50 + 10 = 60
    // and 90 - 20 = 70.
    const auto bar = PaintedAt(Rect{56.0f, 60.0f, 3.0f, 70.0f});
    ASSERT_EQ(bar.size(), 1u);
    EXPECT_TRUE(Near(bar[0].color, VaultTheme::Requirement));

    Paint([&] { VaultUI::Theme().Selection(rect, VaultTheme::Requirement, false); });
    // A single item means that an unselected card has no accent bar, although an accent colour was
    // passed.
    ASSERT_EQ(_painted.Items().size(), 1u);
    EXPECT_TRUE(IsFace(_painted.Items()[0].texture, "Inset"));
}

TEST_F(VaultThemeTest, TheBackdropLaysTheDarkenedVaultOverItsColourUnlessPlanning) {
    const Rect screen{0.0f, 0.0f, 1280.0f, 800.0f};
    // Ink (0.043, 0.043, 0.033) moved 65% of the way to Navigation (0.105, 0.125, 0.115).
    const Color backdrop{0.0833f, 0.0963f, 0.0863f, 1.0f};
    Paint([&] { VaultTheme::DrawBackdrop(screen, true); });
    ASSERT_EQ(_painted.Items().size(), 1u);
    EXPECT_TRUE(Near(_painted.Items()[0].color, backdrop));

    Paint([&] { VaultTheme::DrawBackdrop(screen); });
    ASSERT_EQ(_painted.Items().size(), 2u);
    // The picture is the second item, so it lies over the plain colour. Its tint of 0.28 in each
    // channel is what darkens it.
    const auto& picture = _painted.Items()[1];
    ASSERT_NE(picture.texture, nullptr);
    EXPECT_EQ(picture.texture->Width(), 1920);
    EXPECT_EQ(picture.texture->Height(), 1080);
    EXPECT_TRUE(Near(picture.color, Color{0.28f, 0.28f, 0.28f, 1.0f}));
}

TEST_F(VaultThemeTest, ADisabledCopyIsMadeOncePerStyleAndOnlyForStylesWithAFace) {
    VaultTheme& theme = VaultUI::Theme();
    // The reference is kept across the next call, so the copy has to stay at its address once it
    // is made.
    const GUIStyle& disabled = theme.DisabledStyle(theme.Primary());
    EXPECT_EQ(&theme.DisabledStyle(theme.Primary()), &disabled);
    EXPECT_TRUE(IsFace(disabled.normal.background, "Disabled"));
    EXPECT_TRUE(Near(disabled.normal.textColor, VaultTheme::Muted));
    EXPECT_TRUE(IsFace(disabled.hover.background, "GoldHover")) << "only the normal face changes";
    // Slider has no normal face to replace, so the style itself comes back and no copy is made.
    EXPECT_EQ(&theme.DisabledStyle(theme.Slider()), &theme.Slider());
}

TEST_F(VaultThemeTest, TheScrollSkinReplacesOnlyTheVerticalBarPartsAndIsMadeOnce) {
    VaultTheme& theme = VaultUI::Theme();
    const engine::gui::GUISkin& skin = theme.ScrollSkin();
    EXPECT_EQ(&theme.ScrollSkin(), &skin);
    EXPECT_FLOAT_EQ(skin.verticalScrollbar.fixedWidth, 14.0f);
    EXPECT_EQ(skin.verticalScrollbar.margin, RectOffset(4, 0, 0, 0));
    EXPECT_TRUE(IsFace(skin.verticalScrollbar.normal.background, "ScrollTrack"));
    EXPECT_EQ(skin.verticalScrollbarThumb.padding, RectOffset(0, 0, 14, 14));
    EXPECT_TRUE(IsFace(skin.verticalScrollbarThumb.active.background, "ScrollActive"));
    // The arrow buttons are shrunk to almost nothing, here to a height of 1, and the up button's
    // picture is only one pixel wide.
    EXPECT_FLOAT_EQ(skin.verticalScrollbarDownButton.fixedHeight, 1.0f);
    EXPECT_FLOAT_EQ(skin.verticalScrollbarUpButton.fixedWidth, 10.0f);
    EXPECT_EQ(skin.verticalScrollbarUpButton.normal.background->Width(), 1);
    // The button style stands for the parts of the default skin that must come through unchanged.
    EXPECT_EQ(skin.button.fontSize, engine::gui::GUISkin::Default().button.fontSize);
}

} // namespace
} // namespace velmora::test
