/*
 * Checks what the display lays over the game: time texts, pickup counter, hints, toasts, the bag
 * dock, denial flashes and the interaction prompt. The small helpers are called directly with
 * explicit times, so their fades and limits can be tested at exact moments. Display tests open a
 * level and either run frames or paint a single pass into a list of their own with PaintGameplay.
 * FindText and KeyBeside then read positions and labels from that list, which has to stay alive as
 * long as the items they point to.
 */
#include "HudTestFixture.h"

#include "screens/hud/HudCanvas.h"
#include "screens/hud/HudPickupCounter.h"
#include "screens/hud/HudTexts.h"
#include "screens/hud/QolHintQueue.h"
#include "screens/hud/SkillResourceShortfall.h"

#include "input/InputPrompts.h"
#include "run/RunSkillNodes.h"

#include "engine/input/ScriptedInput.h"
#include "engine/io/InvariantFormat.h"
#include "engine/render/Texture2D.h"

#include <cmath>
#include <limits>

namespace velmora::test {
namespace {

class HudOverlayTests : public HudTest {
protected:
    /// Learns `node` and every skill on its way.
    void Learn(std::int32_t node) {
        // The skills already held are kept in the list, because restoring is given the whole set
        // and not just the additions.
        std::vector<SkillId> skills = run->CaptureSkills();
        const std::vector<SkillId> way = run->SkillLearningQueue(ToSkillId(node));
        skills.insert(skills.end(), way.begin(), way.end());
        // Restoring puts the skills in directly, so a test needs no coins or points first.
        run->RestoreSkills(skills, true, true);
        // A fatal failure in a helper leaves just the helper; the calling test goes on.
        ASSERT_TRUE(run->HasSkill(ToSkillId(node)));
    }
    /// How often the bag-full hint came on screen over `seconds` of frames.
    static int HintsShown(const VelmoraHUD& display, double seconds) {
        int shown = 0;
        bool showing = false;
        // Measured in unscaled time, so the loop still ends when the game is paused and its time
        // scale is 0.
        const double end = engine::Time::unscaledTime() + seconds;
        while (engine::Time::unscaledTime() < end) {
            Frame();
            const bool now = display.Hints().Active() && display.Hints().Active()->Text() == "Deposit gold at a hopper";
            // Counts the change from hidden to shown, not the frames. A hint that stays up for 300
            // frames adds 1, and one already active at the first frame is counted too, since
            // showing starts as false.
            shown += now && !showing ? 1 : 0;
            showing = now;
        }
        return shown;
    }
};

// Fractions are dropped, so 3723.9 still reads 01:02:03, and hours run past 99: 360000 / 3600
// gives 100. The last time shown is 2147483.647 seconds, the largest signed 32-bit count of
// milliseconds, which is 596 hours, 31 minutes and 23 seconds. One millisecond more gives the
// "Over 24 days" text.
TEST(HudTexts, TheRunTimerCountsWholeSecondsWithUncappedHours) {
    const std::vector<std::pair<double, std::string>> cases{
        {std::numeric_limits<double>::quiet_NaN(), "Unavailable"},
        {std::numeric_limits<double>::infinity(), "Unavailable"},
        {-1.0, "Unavailable"},
        {0.0, "00:00:00"},
        {3723.9, "01:02:03"},
        {360000.0, "100:00:00"},
        {2147483.647, "596:31:23"},
        {2147483.648, "Over 24 days"},
    };
    for (const auto& [seconds, text] : cases) {
        EXPECT_EQ(HudTexts::RunTimer(seconds), text) << seconds;
    }
}

// Unlike the run timer this keeps milliseconds and rounds them up: 3723000.4 ms become 3723001.
// Three million seconds lie past the same upper limit the run timer has.
TEST(HudTexts, TheCompletionTimeRoundsMillisecondsUp) {
    EXPECT_EQ(HudTexts::CompletionTime(3723.0004), "01:02:03.001");
    EXPECT_EQ(HudTexts::CompletionTime(std::numeric_limits<double>::quiet_NaN()), "Unavailable");
    EXPECT_EQ(HudTexts::CompletionTime(3000000.0), "Over 24 days");
}

// Seventy is seven pickups of ten, after which the count has to begin again even though the coins
// never pause. Thirty pickups hold four full groups of seven, and the check asks for at least
// three restarts.
TEST(HudPickupCounter, AStreamOfTenCoinsEveryTenthOfASecondPeaksAtSeventyAndRestarts) {
    HudPickupCounter counter;
    int peak = 0;
    int restarts = 0;
    int previous = 0;
    for (int i = 0; i < 30; ++i) {
        const double now = i / 10.0;
        counter.Add(10, now);
        const int shown = counter.Shown(now);
        peak = std::max(peak, shown);
        // A shown value below the one before it can only mean that the count began anew, as each
        // step adds ten.
        restarts += shown < previous ? 1 : 0;
        previous = shown;
    }
    EXPECT_EQ(peak, 70);
    EXPECT_GE(restarts, 3);
}

// An empty pickup is reported as not counted, and it must not start the kick animation.
TEST(HudPickupCounter, NothingCountsOrKicksForNoCoins) {
    HudPickupCounter counter;
    EXPECT_FALSE(counter.Add(0, 1.0));
    EXPECT_EQ(counter.Shown(1.0), 0);
    EXPECT_EQ(counter.Kick(1.0), 0.0f);
}

// The value for 9 coins fits 0.7 + 1.3 · log10(9 + 1) / 3, about 1.13. On the same curve 9999
// coins would give about 2.43, so the limit of 2 takes effect.
TEST(HudPickupCounter, TheKickGrowsWithTheLogarithmOfTheAmountUpToTwo) {
    EXPECT_FLOAT_EQ(HudPickupCounter::KickStrength(9999), 2.0f);
    EXPECT_NEAR(HudPickupCounter::KickStrength(9), 0.7f + 1.3f / 3.0f, 1e-5f);
    HudPickupCounter counter;
    counter.Add(9999, 5.0);
    EXPECT_FLOAT_EQ(counter.Kick(5.0), 2.0f);
    // The kick has fallen to half after 0.08 seconds and is gone by 0.2.
    EXPECT_NEAR(counter.Kick(5.08), 1.0f, 1e-4f);
    EXPECT_EQ(counter.Kick(5.2), 0.0f);
}

// Both fades take 0.3 seconds. The first hint fades in from 10.0 to 10.3, holds for 2 seconds
// until 12.3 and fades out until 12.6, so 10.15 and 12.45 are the middles of its fades. The second
// starts at 12.6 and needs 0.3 + 1 + 0.3 seconds, which empties the queue at 14.2.
TEST(QolHintQueue, TheNextHintStartsOnlyAfterHoldAndBothFades) {
    QolHintQueue hints;
    hints.Queue(QolHint("First", std::nullopt, 2.0f), 10.0);
    hints.Queue(QolHint("Second", std::nullopt, 1.0f), 10.0);
    EXPECT_NEAR(*hints.Advance(10.15), 0.5f, 1e-4f);
    EXPECT_EQ(*hints.Advance(11.0), 1.0f);
    EXPECT_NEAR(*hints.Advance(12.45), 0.5f, 1e-4f);
    EXPECT_EQ(hints.Active()->Text(), "First");
    // Zero and not empty: the second hint has just become active and stands at the start of its
    // fade-in.
    EXPECT_EQ(*hints.Advance(12.6), 0.0f);
    EXPECT_EQ(hints.Active()->Text(), "Second");
    EXPECT_FALSE(hints.Advance(14.2).has_value());
}

TEST(QolHint, ANegativeHoldIsStoredAsZero) {
    EXPECT_EQ(QolHint("x", std::nullopt, -3.0f).HoldDuration(), 0.0f);
}

// The canvas is 800 units high, so 1080 pixels give a scale of 1080 / 800 = 1.35 and a width of
// 1920 / 1.35, about 1422.2. A 2240 by 1600 screen has scale 2 and a width of 1120. A screen of
// size zero gets the smallest scale, 0.01, which keeps later divisions by the scale finite.
TEST(HudCanvas, AFullHdScreenScalesByItsHeight) {
    const HudCanvas canvas = HudCanvas::ForScreen(1920.0f, 1080.0f);
    EXPECT_FLOAT_EQ(canvas.scale, 1.35f);
    EXPECT_NEAR(canvas.width, 1422.2f, 0.05f);
    EXPECT_FLOAT_EQ(canvas.height, 800.0f);
    EXPECT_FLOAT_EQ(HudCanvas::ForScreen(2240.0f, 1600.0f).width, 1120.0f);
    EXPECT_FLOAT_EQ(HudCanvas::ForScreen(0.0f, 0.0f).scale, 0.01f);
}

TEST_F(HudOverlayTests, ADrawOfAFullHdScreenSetsTheCanvas) {
    VelmoraHUD& display = OpenLevel();
    // The pointer lies outside the screen, so nothing is drawn as hovered.
    engine::gui::Event repaint = engine::gui::Event::Repaint(engine::Vector2{-1.0f, -1.0f});
    engine::gui::GuiSystem::RunPass(
        repaint, [&] { display.DrawGameplayInterface(1920.0f, 1080.0f); }, nullptr);
    EXPECT_NEAR(VelmoraHUD::UiWidth(), 1422.2f, 0.05f);
    EXPECT_FLOAT_EQ(VelmoraHUD::UiHeight(), 800.0f);
}

// The first half reports two pickups with the same full bag and expects one hint. The second half
// banks coins before filling the bag: a player who has already found a hopper needs no hint.
TEST_F(HudOverlayTests, TheBagFullHintShowsOnceAndNeverAfterADeposit) {
    VelmoraHUD& display = OpenLevel();
    const int capacity = run->CarryCapacity();
    ASSERT_EQ(run->CollectCoinsImmediately(capacity), capacity);
    display.ShowPickup(capacity);
    display.ShowPickup(1);
    EXPECT_EQ(HintsShown(display, 12.0), 1);

    // Begins a new case inside the same test. The display of the first half must not be used after
    // this, so the new one gets its own name.
    FreshCase();
    VelmoraHUD& banked = OpenLevel();
    ASSERT_EQ(run->CollectCoinsImmediately(10), 10);
    ASSERT_EQ(run->DepositCoins(10, true), 10);
    ASSERT_EQ(run->CollectCoinsImmediately(run->CarryCapacity()), run->CarryCapacity());
    banked.ShowPickup(5);
    EXPECT_EQ(HintsShown(banked, 12.0), 0);
}

// Here the second pickup comes after the first hint has run its course, so it is the display's
// memory and not a hint still in the queue that holds it back.
TEST_F(HudOverlayTests, TheBagFullHintIsQueuedOnlyOnceInTheDisplaysLife) {
    VelmoraHUD& display = OpenLevel();
    ASSERT_EQ(run->CollectCoinsImmediately(run->CarryCapacity()), run->CarryCapacity());
    display.ShowPickup(1);
    EXPECT_EQ(HintsShown(display, 12.0), 1);
    display.ShowPickup(1);
    EXPECT_EQ(HintsShown(display, 12.0), 0);
}

// The pump readout needs both the skill and a pump: the skill alone leaves the dock at 48, and the
// pump then adds 26 to make 74. Spilled coins add another 22, giving 96.
TEST_F(HudOverlayTests, TheDockIsTallerWithThePumpReadoutAndSpilledCoins) {
    VelmoraHUD& display = OpenLevel();
    EXPECT_EQ(display.MobileBagDockHeight(), 48.0f);
    Learn(RunSkillNodes::BagPump);
    EXPECT_EQ(display.MobileBagDockHeight(), 48.0f);
    FakePump pump;
    display.SetSalvageAutomation(&pump);
    EXPECT_EQ(display.MobileBagDockHeight(), 74.0f);
    ASSERT_EQ(run->CollectCoinsImmediately(20), 20);
    ASSERT_GT(run->SpillCarriedCoins(engine::Vector3{0.0f, 0.0f, 0.0f}), 0);
    EXPECT_EQ(display.MobileBagDockHeight(), 96.0f);
}

TEST_F(HudOverlayTests, ToastsKeepTheirWidthWithinTwoHundredAndFourHundredForty) {
    VelmoraHUD& display = OpenLevel();
    EXPECT_EQ(display.ToastSize("Hi", 1280.0f).x, 200.0f);
    const std::string longText(400, 'W');
    EXPECT_EQ(display.ToastSize(longText, 1280.0f).x, 440.0f);
    // On a narrow screen the width is bounded by the screen less 48 units, so 400 gives 352
    // instead of 440.
    EXPECT_EQ(display.ToastSize(longText, 400.0f).x, 352.0f);
    EXPECT_GE(display.ToastSize("Hi", 1280.0f).y, 44.0f);
}

TEST_F(HudOverlayTests, AToastEndsAfterItsDurationOfUnscaledTime) {
    VelmoraHUD& display = OpenLevel();
    display.ShowNotification("Hello", 0.5f);
    // With the game clock stopped, the toast can only run out if it is measured in unscaled time.
    // Otherwise messages shown during a pause would stay up.
    engine::Time::setTimeScale(0.0f);
    EXPECT_EQ(display.Notification(), std::optional<std::string>("Hello"));
    Frames(31);
    EXPECT_FALSE(display.Notification().has_value());
}

// The flash falls evenly from 1 to 0, so half of the 0.42 seconds leaves half the strength. The
// shovel lies on slot 1, and a slot that was not denied stays at 0.
TEST_F(HudOverlayTests, ADeniedShortcutFlashesForFortyTwoHundredthsOfASecond) {
    VelmoraHUD& display = OpenLevel();
    const double now = engine::Time::unscaledTime();
    display.ShowToolUnavailable(ToolId::Shovel);
    EXPECT_FLOAT_EQ(display.DenialFlash(1, now), 1.0f);
    EXPECT_NEAR(display.DenialFlash(1, now + 0.21), 0.5f, 1e-5f);
    EXPECT_EQ(display.DenialFlash(1, now + 0.42), 0.0f);
    EXPECT_EQ(display.DenialFlash(0, now), 0.0f);
    display.ShowToolUnavailable(ToolId::Vacuum);
    // After the vacuum's denial slot 1 must still be the only one lit of the four.
    for (int slot = 0; slot < 4; ++slot) {
        EXPECT_EQ(display.DenialFlash(slot, now), slot == 1 ? 1.0f : 0.0f) << slot;
    }
}

TEST_F(HudOverlayTests, TheFirstProficiencyPointsOfTheRunQueueTheirHint) {
    VelmoraHUD& display = OpenLevel();
    // Stops at the first points earned, because the hint belongs to that moment. No frame is run
    // afterwards, so it has to be active as soon as the deposit has been made.
    for (int i = 0; i < 200 && run->EarnedSkillPoints() == 0; ++i) {
        const int taken = run->CollectCoinsImmediately(run->CarryCapacity());
        run->DepositCoins(taken, true);
    }
    ASSERT_GT(run->EarnedSkillPoints(), 0);
    ASSERT_TRUE(display.Hints().Active().has_value());
    EXPECT_EQ(display.Hints().Active()->Text(), "Spend your proficiency point");
    EXPECT_EQ(display.Hints().Active()->InputKey(), std::optional<std::string>("Q"));
    EXPECT_EQ(display.Hints().Active()->HoldDuration(), 5.0f);
}

TEST_F(HudOverlayTests, TheShortfallNamesMissingCoinsAndPointsOnSeparateLines) {
    OpenLevel();
    const SkillDefinition* costly = nullptr;
    for (const auto& skill : run->SkillTree().All()) {
        // Looks for a skill that lacks both resources, so that both lines appear. Of those the one
        // with the highest cost wins, and the first one found is kept on a tie.
        if (skill.MinimumCoins() > 0 && skill.Cost() > 0 && (costly == nullptr || skill.Cost() > costly->Cost())) {
            costly = &skill;
        }
    }
    ASSERT_NE(costly, nullptr);
    // The run is new, with no coins collected and no points, so the shortfall equals the skill's
    // full requirements. N0 groups the thousands, as in 1,000.
    const std::string expected = engine::Invariant::Format(
        "Need {0:N0} more collected coins\nNeed {1} more proficiency points", costly->MinimumCoins(), costly->Cost());
    EXPECT_EQ(SkillResourceShortfall(*run, *costly), std::optional<std::string>(expected));
}

TEST_F(HudOverlayTests, ThePromptKeyIsKeptOnlyWithAPrompt) {
    VelmoraHUD& display = OpenLevel();
    display.SetInteractionPrompt(std::string("Hold [Interact] to bank"), std::string("E"));
    EXPECT_EQ(display.InteractionPrompt(), std::optional<std::string>("Hold [Interact] to bank"));
    Frame();
    // Passing a key without a prompt must clear the prompt and not leave a key label standing
    // alone.
    display.SetInteractionPrompt(std::nullopt, std::string("E"));
    EXPECT_FALSE(display.InteractionPrompt().has_value());
}

/// One painted pass of the gameplay interface on the 1280 × 800 screen.
engine::gui::GuiDrawList PaintGameplay(VelmoraHUD& display) {
    engine::gui::GuiDrawList painted;
    engine::gui::Event repaint = engine::gui::Event::Repaint(engine::Vector2{-1.0f, -1.0f});
    engine::gui::GuiSystem::RunPass(
        repaint, [&] { display.DrawGameplayInterface(1280.0f, 800.0f); }, &painted);
    return painted;
}

// Returns the first text item that matches exactly, or null. The pointer leads into the painted
// list: a temporary list may be searched for a mere null check, but it must be stored before the
// item is read.
const engine::gui::GuiDrawnItem* FindText(const engine::gui::GuiDrawList& painted, std::string_view text) {
    for (const auto& item : painted.Items()) {
        if (item.kind == engine::gui::GuiDrawnKind::Text && item.text == text) {
            return &item;
        }
    }
    return nullptr;
}

/// The glyph the prompts draw for Interact on the device in use.
const engine::Texture* InteractGlyph() {
    // Null when there is no picture for the glyph; the tests then expect the letter of the control
    // instead.
    return InputPrompts::Get("e").get();
}

// The comparisons are strict, so boxes that only touch don't overlap: one from x = 0 to 10 and
// another starting at x = 10 give 10 < 10, which is false.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST_F(HudOverlayTests, APromptStacksAboveTheFlowAndMasterGripPlates) {
    VelmoraHUD& display = OpenLevel();
    Learn(RunSkillNodes::FlowState);
    // The part before the bullet stands for the key and is drawn apart, so the caption has to be
    // searched for without it.
    display.SetInteractionPrompt(std::string("E  \u2022  Take the final coin"), std::nullopt);
    const engine::gui::GuiDrawList painted = PaintGameplay(display);
    const auto* flow = FindText(painted, "FLOW");
    const auto* prompt = FindText(painted, "Take the final coin");
    ASSERT_NE(flow, nullptr);
    ASSERT_NE(prompt, nullptr);
    // The flow plate reaches 5 units above its label; the prompt's plate 9 below its text.
    const engine::Rect plate{flow->guiRect.x - 12.0f, flow->guiRect.y - 5.0f, 224.0f, 46.0f};
    const engine::Rect box{prompt->guiRect.x - 16.0f, prompt->guiRect.y - 9.0f, prompt->guiRect.width + 32.0f,
                           prompt->guiRect.height + 18.0f};
    EXPECT_FALSE(Overlap(plate, box)) << "prompt bottom " << box.y + box.height << ", plate top " << plate.y;
    // Stricter than having no overlap: the prompt must end at least 10 units above the plate, with
    // 0.01 allowed for rounding.
    EXPECT_LE(box.y + box.height, plate.y - 10.0f + 0.01f);
}

TEST_F(HudOverlayTests, TheBagReadoutCountsDownTheBoundStationsDeposit) {
    VelmoraHUD& display = OpenLevel();
    FakeStation& station = engine::GameObject::Create("Deposit station").AddComponent<FakeStation>();
    display.SetActiveDeposit(&station);
    EXPECT_NE(FindText(PaintGameplay(display), "Banking · 2.5s"), nullptr);
    // The station stays bound and merely stops depositing, which has to be enough to bring the
    // plain bag label back.
    station.depositing = false;
    const engine::gui::GuiDrawList idle = PaintGameplay(display);
    EXPECT_EQ(FindText(idle, "Banking · 2.5s"), nullptr);
    EXPECT_NE(FindText(idle, "Bag"), nullptr);
}

/// What stands to the left of the caption `caption`, level with it: the text of a key label, "glyph" for the
/// Interact glyph of the device in use, or empty.
std::string KeyBeside(const engine::gui::GuiDrawList& painted, std::string_view caption) {
    const auto* text = FindText(painted, caption);
    if (text == nullptr) {
        return {};
    }
    const float middle = text->guiRect.y + text->guiRect.height / 2.0f;
    for (const auto& item : painted.Items()) {
        // Level means that the vertical centres differ by less than 1 unit, so a label of another
        // height still counts as being on the same line.
        const bool level = std::abs(item.guiRect.y + item.guiRect.height / 2.0f - middle) < 1.0f;
        // The item must end before the caption begins, give or take 1 unit. With a caption at x =
        // 100, a label from 80 to 95 is accepted and a plate reaching to 300 behind the text is
        // skipped. Comparing addresses excludes the caption because both come from the same list.
        if (&item == text || !level || item.guiRect.x + item.guiRect.width > text->guiRect.x + 1.0f) {
            continue;
        }
        if (item.kind == engine::gui::GuiDrawnKind::Text) {
            return item.text;
        }
        if (item.kind == engine::gui::GuiDrawnKind::Texture && item.texture.get() == InteractGlyph()) {
            return "glyph";
        }
    }
    return {};
}

// The "E" written in a prompt names the action's default key, not the key to show. The display has
// to replace it with the control bound now, on the device in use.
TEST_F(HudOverlayTests, ThePodiumsPromptsShowTheBoundInteractControlOnThePadAndAfterARebinding) {
    VelmoraHUD& display = OpenLevel();
    // Without glyph pictures the label of the control stands in front of the caption.
    for (const char* prompt : {"E  \u2022  Open the final coin lid", "E  \u2022  Take the final coin"}) {
        const std::string caption = *InputPrompts::GetActionCaption(prompt);
        display.SetInteractionPrompt(std::string(prompt), std::nullopt);
        EXPECT_EQ(KeyBeside(PaintGameplay(display), caption), InteractGlyph() != nullptr ? "glyph" : "E") << prompt;
        EXPECT_EQ(FindText(PaintGameplay(display), prompt), nullptr) << "the key letter is not written out";
        // The prompt is not set again after the rebinding, so the label must be looked up anew on
        // each pass for H to appear.
        ASSERT_TRUE(GameInput::SetBinding(GameInput::FindBinding("Interact", false), "<Keyboard>/h", false));
        EXPECT_EQ(KeyBeside(PaintGameplay(display), caption), InteractGlyph() != nullptr ? "glyph" : "H") << prompt;
        // Restores E, which the next prompt in the loop expects at its start.
        GameInput::ResetBindings();
    }
    engine::InputDevice& pad = engine::ScriptedInput::ConnectGamepad("XboxGamepad");
    // A press is what makes the pad the device in use. The north button is not the one bound to
    // Interact, so the switch of device is tested without triggering the action.
    engine::ScriptedInput::PressButton(pad, "buttonNorth");
    Frame();
    engine::ScriptedInput::ReleaseButton(pad, "buttonNorth");
    Frame();
    ASSERT_TRUE(GameInput::UsesController());
    ASSERT_EQ(InputPrompts::Label("e"), "X") << "the pad's Interact button";
    display.SetInteractionPrompt(std::string("E  \u2022  Take the final coin"), std::nullopt);
    EXPECT_EQ(KeyBeside(PaintGameplay(display), "Take the final coin"), InteractGlyph() != nullptr ? "glyph" : "X");
}

} // namespace
} // namespace velmora::test
