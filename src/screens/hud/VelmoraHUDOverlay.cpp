/*
 * Draws the in-run overlay and the toast on a canvas of `_uiWidth` by `_uiHeight` units.
 * DrawOverlay takes one tool snapshot, draws the corner readouts and the dock, and then stacks
 * messages upward: `_hudMessageBottom` holds the lowest free edge, and each plate that uses it
 * moves it up. The toast reads that edge last, so DrawToast belongs after DrawOverlay in a pass.
 * The drawing methods use the styles without testing them, so EnsureStyles has to run first.
 * Fades, flashes and countdowns are worked out from the current time in each pass.
 */
#include "screens/hud/VelmoraHUD.h"

#include "screens/hud/HudDrawing.h"
#include "screens/hud/HudPalette.h"
#include "screens/hud/HudTexts.h"
#include "screens/hud/IGameplayHudSession.h"
#include "screens/hud/SkillResourceShortfall.h"

#include "input/GameInput.h"
#include "input/InputPrompts.h"
#include "input/touch/MobileControls.h"
#include "presentation/PresentationSettings.h"
#include "presentation/text/LocalizedGUI.h"
#include "presentation/text/LocalizedNumbers.h"
#include "presentation/ui/VaultTheme.h"
#include "presentation/ui/VaultUI.h"
#include "progression/SkillTreeDefinition.h"
#include "run/DepositStation.h"
#include "run/GameProgressManager.h"
#include "vault/ISalvageAutomation.h"
#include "vault/IShopDisplayOffer.h"

#include "engine/core/Time.h"
#include "engine/gui/Event.h"
#include "engine/gui/GUI.h"
#include "engine/io/InvariantFormat.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace velmora {
namespace {

using engine::Color;
using engine::Rect;
using engine::gui::GUI;
using engine::gui::GUIStyle;
using engine::gui::TextAnchor;

constexpr Color CrosshairBacking{0.08f, 0.06f, 0.04f, 0.6f};
constexpr Color DenialFill{0.55f, 0.15f, 0.08f, 0.65f};
constexpr Color OverdriveReady{0.8f, 0.12f, 0.08f, 1.0f};

/// The run timer's characters, prepared once so drawing it makes no strings.
const std::array<std::string, 11>& TimerGlyphs() {
    // Digits sit at their own value and the colon at index 10; DrawRunTimer computes its index
    // from this order.
    static const std::array<std::string, 11> glyphs{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ":"};
    return glyphs;
}

// `t` is not clamped; the caller passes a flash value that already lies in 0 to 1.
Color Lerp(const Color& a, const Color& b, float t) {
    return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

void WithAlpha(float alpha, const auto& draw) {
    const Color previous = GUI::color();
    GUI::setColor(Color{previous.r, previous.g, previous.b, previous.a * alpha});
    draw();
    GUI::setColor(previous);
}

} // namespace

// The address of the shared heading style serves as the cache key: when it changes, all the copies
// are rebuilt, otherwise the call costs one comparison. Order matters within the block, since some
// styles are copied from ones made a few lines earlier.
void VelmoraHUD::EnsureStyles() {
    const GUIStyle* heading = &VaultUI::Heading();
    if (_stylesFor == heading && _promptStyle != nullptr) {
        return;
    }
    _stylesFor = heading;
    _promptStyle = HudDrawing::CopyStyle(VaultUI::Heading(), 20, TextAnchor::MiddleCenter, true);
    _notificationStyle =
        HudDrawing::CopyStyle(VaultUI::Title(), VaultUI::Title().fontSize, TextAnchor::MiddleCenter, false);
    _centerStyle = std::make_unique<GUIStyle>(VaultUI::Center());
    _coinTotalStyle = HudDrawing::CopyStyle(VaultUI::Heading(), 22, TextAnchor::MiddleLeft, false);
    _runTimerStyle = HudDrawing::CopyStyle(VaultUI::Body(), 24, TextAnchor::MiddleCenter, false);
    _hudLabelStyle = HudDrawing::CopyStyle(VaultUI::Heading(), 19, TextAnchor::MiddleLeft, false);
    _hudValueStyle = HudDrawing::CopyStyle(VaultUI::Body(), 18, TextAnchor::MiddleRight, false);
    // A separate copy, because DrawBag changes its font size to fit the count and the proficiency
    // box still needs the value style at 18.
    _bagCountStyle = std::make_unique<GUIStyle>(*_hudValueStyle);
    _bagStatusStyle = HudDrawing::CopyStyle(VaultUI::Small(), 14, TextAnchor::MiddleLeft, false);
    _qolHintStyle = HudDrawing::CopyStyle(VaultUI::Heading(), 20, TextAnchor::MiddleCenter, true);
    _smallLabelStyle = HudDrawing::CopyStyle(*_hudLabelStyle, 13, TextAnchor::MiddleLeft, false);
    _cardNameStyle = HudDrawing::CopyStyle(*_hudLabelStyle, 14, TextAnchor::UpperLeft, true);
    _cardNameStyle->normal.textColor = VaultUI::Cream;
    _cardLineStyle = HudDrawing::CopyStyle(VaultUI::Small(), 12, TextAnchor::UpperLeft, true);
    _resultsTitle = HudDrawing::CopyStyle(VaultUI::Title(), 40, TextAnchor::MiddleCenter, false);
    _resultsBody = HudDrawing::CopyStyle(VaultUI::Body(), VaultUI::Body().fontSize, TextAnchor::MiddleCenter, false);
    _resultsCaption =
        HudDrawing::CopyStyle(VaultUI::Caption(), VaultUI::Caption().fontSize, TextAnchor::MiddleCenter, true);
    _resultsNote = HudDrawing::CopyStyle(VaultUI::Small(), VaultUI::Small().fontSize, TextAnchor::MiddleCenter, true);
    _resultsTime = HudDrawing::CopyStyle(*_resultsTitle, 34, TextAnchor::MiddleCenter, false);
    _resultsTime->normal.textColor = VaultTheme::GoldLight;
    _resultsIssueTitle = HudDrawing::CopyStyle(VaultUI::Heading(), 21, TextAnchor::MiddleCenter, false);
    _resultsIssueTitle->normal.textColor = VaultTheme::Danger;
}

void VelmoraHUD::DrawOverlay() {
    // The methods called below use `_progress` without testing it, so this is their only guard
    // against a HUD without a run state.
    if (_progress == nullptr || _screens.State().upgradeTreeOpen || _screens.BlocksSimulation()) {
        return;
    }
    // Taken before anything is drawn, so the shortcuts, the readouts and the crosshair agree on
    // the same tool state within a pass.
    _toolSnapshot.Take(_tools);
    DrawCoinTotal();
    DrawRunTimer();
    const Rect dock = DrawDock();
    // Starts the message stack 16 units above the dock as actually placed, which may be the touch
    // layout's position.
    _hudMessageBottom = dock.y - 16.0f;
    _readouts.Begin(_uiWidth, _uiHeight);
    _readouts.DrawStack(_toolSnapshot, _progress, _shopPreview != nullptr);
    // The flow and master-grip plates sit above the dock where the prompt would stack: prompts go above them.
    _hudMessageBottom = std::min(_hudMessageBottom, _readouts.PlatesTop() - 10.0f);
    DrawHint();
    _readouts.DrawAimAids(_toolSnapshot);
    DrawCrosshair();
    DrawPickupCounter();
    // Runs after the plates have lowered or kept the free edge, and leaves that edge above its own
    // plates for the toast.
    DrawPromptAndStatus();
}

void VelmoraHUD::DrawCoinTotal() {
    VaultUI::Coin(Rect{26.0f, 28.0f, 22.0f, 22.0f});
    HudDrawing::OutlinedLabel(Rect{56.0f, 23.0f, 230.0f, 32.0f},
                              LocalizedNumbers::Localize(engine::Invariant::Format("{0:N0}", _progress->Money())),
                              *_coinTotalStyle, VaultUI::Cream);
}

// Each character gets a fixed cell 16 wide, so the text does not jitter as digits of different
// widths change. The row is right-aligned: five characters on a canvas 1120 wide start at 1120 -
// 26 - 80 = 1014 and end at 1094.
void VelmoraHUD::DrawRunTimer() {
    if (!PresentationSettings::ShowRunTimer()) {
        return;
    }
    const std::string text = HudTexts::RunTimer(_progress->ExactPlayTimeSeconds());
    const auto n = static_cast<float>(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const Rect cell{_uiWidth - 26.0f - 16.0f * n + 16.0f * static_cast<float>(i), 23.0f, 16.0f, 32.0f};
        const char c = text[i];
        // For a character that is neither a digit nor a colon this value is meaningless; the test
        // below keeps it from being used as an index.
        const std::size_t glyph = c == ':' ? 10 : static_cast<std::size_t>(c - '0');
        if ((c >= '0' && c <= '9') || c == ':') {
            GUI::Label(cell, engine::gui::GUIContent(TimerGlyphs()[glyph]), *_runTimerStyle);
        } else {
            GUI::Label(cell, engine::gui::GUIContent(std::string(1, c)), *_runTimerStyle);
        }
    }
}

// Returns the rectangle where the dock ended up, in canvas units, so messages can stack above it.
// On a 1120 by 800 canvas with a height of 48 the default place is x 414, y 728.
Rect VelmoraHUD::DrawDock() {
    const float height = MobileBagDockHeight();
    Rect dock{_uiWidth / 2.0f - 146.0f, _uiHeight - 24.0f - height, 292.0f, height};
    // Drawn from the default dock even when the touch layout moves the bag, so the shortcut row
    // keeps its place at the bottom left.
    DrawShortcuts(dock);
    Rect touch;
    float scale = 1.0f;
    if (MobileControls::TryBagGuiRect(_uiWidth, _uiHeight, height, touch, scale)) {
        const engine::Matrix4x4 previous = GUI::matrix();
        // Multiplying onto the previous matrix keeps the scaling already in force. The dock is
        // then drawn at its own origin, and a local x of 292 lands at touch.x + 292 * scale.
        GUI::setMatrix(previous *
                       glm::scale(glm::translate(engine::Matrix4x4{1.0f}, engine::Vector3{touch.x, touch.y, 0.0f}),
                                  engine::Vector3{scale, scale, 1.0f}));
        const Rect local{0.0f, 0.0f, 292.0f, height};
        HudDrawing::Plate(local);
        DrawBag(local);
        DrawAutomation(local);
        // Restored before the proficiency box, which is laid out in plain canvas units.
        GUI::setMatrix(previous);
        dock = touch;
    } else {
        HudDrawing::Plate(dock);
        DrawBag(dock);
        DrawAutomation(dock);
    }
    DrawProficiencyBox();
    return dock;
}

void VelmoraHUD::DrawBag(const Rect& dock) {
    const int carried = _progress->CarriedCoins();
    const int capacity = _progress->CarryCapacity();
    // A capacity of zero gives an empty meter instead of a division by zero, and an overfull bag
    // stops at 1. With 30 of 120 coins the fill is 0.25, or 67 of the 268 units.
    const float fill =
        capacity > 0 ? std::clamp(static_cast<float>(carried) / static_cast<float>(capacity), 0.0f, 1.0f) : 0.0f;
    const bool full = _progress->IsBagFull();
    const Color color = full ? HudPalette::Warning : VaultUI::Gold;
    const Rect meter{dock.x + 12.0f, dock.y + 36.0f, dock.width - 24.0f, 3.0f};
    VaultUI::Fill(meter, HudPalette::Track, 1.5f);
    if (fill > 0.0f) {
        VaultUI::Fill(Rect{meter.x, meter.y, meter.width * fill, meter.height}, color, 1.5f);
    }
    if (!_bagIconLoaded) {
        // Set before the load, so a missing icon is looked up once and not again in each pass.
        _bagIconLoaded = true;
        _bagIcon = engine::Resources::Load<engine::Texture2D>(BagIconResource);
    }
    if (_bagIcon != nullptr) {
        const Color tint = full ? color : VaultUI::Cream;
        GUI::DrawTexture(Rect{dock.x + 12.0f, dock.y + 10.0f, 18.0f, 18.0f}, _bagIcon,
                         engine::gui::ScaleMode::ScaleToFit, 0.0f, Color{tint.r, tint.g, tint.b, GUI::color().a});
    }
    std::string status = full ? "Bag full" : "Bag";
    // A running deposit replaces the bag wording, the bound station being asked before the
    // session. The colour still follows whether the bag is full.
    if (_depositStation != nullptr && _depositStation->IsDepositing()) {
        status = LocalizedNumbers::Localize(
            engine::Invariant::Format("Banking · {0:0.0}s", _depositStation->SecondsRemaining()));
    } else if (_session != nullptr && _session->IsDepositing()) {
        status = LocalizedNumbers::Localize(
            engine::Invariant::Format("Banking · {0:0.0}s", _session->DepositSecondsRemaining()));
    }
    const Color textColor = full ? color : VaultUI::Cream;
    // This style is shared with the proficiency box, which therefore sets its own colour before
    // drawing.
    _hudLabelStyle->normal.textColor = textColor;
    LocalizedGUI::Label(Rect{dock.x + 38.0f, dock.y + 7.0f, 112.0f, 25.0f}, status, *_hudLabelStyle);
    const std::string count = HudTexts::BagCount(carried, capacity);
    // Reset each time, so the text grows back when the count gets shorter. The loop shrinks it a
    // point at a time until it fits 126 units; 14 is the smallest size it can reach, even if the
    // text is still wider.
    _bagCountStyle->fontSize = 18;
    while (_bagCountStyle->fontSize >= 15 && _bagCountStyle->CalcSize(engine::gui::GUIContent(count)).x > 126.0f) {
        --_bagCountStyle->fontSize;
    }
    _bagCountStyle->normal.textColor = VaultUI::Cream;
    GUI::Label(Rect{dock.x + dock.width - 138.0f, dock.y + 7.0f, 126.0f, 25.0f}, engine::gui::GUIContent(count),
               *_bagCountStyle);
}

// Up to two rows below the meter: the pump's state with its bar, then the spilled coins. The spill
// row starts at 44, or at 70 when the pump row is above it, which is the space MobileBagDockHeight
// reserves.
void VelmoraHUD::DrawAutomation(const Rect& dock) {
    float y = dock.y + 44.0f;
    const float width = dock.width - 24.0f;
    const float x = dock.x + 12.0f;
    _bagStatusStyle->normal.textColor = VaultUI::Cream;
    if (_progress->BagPumpUnlocked() && _salvageAutomation != nullptr) {
        const ISalvageAutomation& pump = *_salvageAutomation;
        const bool depositActive = _progress->ActiveDeposit() != nullptr;
        const bool hasCoins = _progress->CarriedCoins() > 0;
        std::string line;
        float meter = 0.0f;
        // The first match wins: a connected station hides the cycle, the cycle hides the receipt
        // of the last one, and the countdown shows only when coins are carried.
        if (depositActive) {
            line = "Pump: station connected";
        } else if (pump.PumpCycleActive()) {
            line = LocalizedNumbers::Localize(engine::Invariant::Format("Pumping {0:N0} coins", pump.PumpCycleGoal()));
        } else if (pump.PumpReceiptShowing()) {
            line =
                LocalizedNumbers::Localize(engine::Invariant::Format("Pump banked {0:N0}", pump.LastPumpDeposited()));
        } else if (hasCoins) {
            line =
                LocalizedNumbers::Localize(engine::Invariant::Format("Pump in {0:0.0}s", pump.PumpNextCycleSeconds()));
        } else {
            line = "Pump: bag empty";
        }
        // Chosen apart from the text, so a cycle still running shows its progress even while the
        // line reports a connected station.
        if (pump.PumpCycleActive()) {
            meter = pump.PumpCycleProgress();
        } else if (hasCoins && !depositActive) {
            // Fills up as the next cycle nears: with an interval of 10 s and 2.5 s to go it stands
            // at 0.75.
            meter = 1.0f - pump.PumpNextCycleSeconds() / _progress->BagPumpInterval();
        }
        LocalizedGUI::Label(Rect{x, y, width, 20.0f}, line, *_bagStatusStyle);
        VaultUI::Progress(Rect{x, y + 21.0f, width, 2.0f}, meter, VaultUI::Mint);
        y += 26.0f;
    }
    if (const int spilled = _progress->SpilledCoins(); spilled > 0) {
        LocalizedGUI::Label(
            Rect{x, y, width, 20.0f},
            LocalizedNumbers::Localize(engine::Invariant::Format("{0:N0} spilled · walk over to recover", spilled)),
            *_bagStatusStyle);
    }
}

void VelmoraHUD::DrawShortcuts(const Rect& dock) {
    // The dock's bottom edge stays 24 above the canvas bottom whatever its height, so the row does
    // not move when dock rows appear: 776 - 36 = 740 on a canvas 800 high.
    const float rowY = dock.y + dock.height - 36.0f;
    const double now = Now();
    const bool controller = GameInput::UsesController();
    // The cast relies on tools and items sharing their numbering. Hands is only a fallback here;
    // `known` decides whether it may be marked as equipped.
    const ToolId equipped = _toolSnapshot.Readout ? static_cast<ToolId>(_toolSnapshot.Readout->Item) : ToolId::Hands;
    // A level session without the tool controller (the mine) digs by hand: its hands are the equipped tool.
    const bool known = _toolSnapshot.Readout.has_value() || _session != nullptr;
    int visible = 0;
    for (std::size_t slot = 0; slot < ShortcutTools.size(); ++slot) {
        const ToolId tool = ShortcutTools[slot];
        const bool unlocked = _progress->IsToolUnlocked(tool);
        // A locked Cyclone leaves no gap, while the other locked tools stay visible but dimmed.
        // Hence `visible` places the plates, and `slot` picks the key and the denial time.
        if (tool == ToolId::Cyclone && !unlocked) {
            continue;
        }
        const bool available = unlocked && !(tool == ToolId::Cyclone && _progress->StationDeployed());
        const bool selected = available && known && equipped == tool;
        // A tool that has become available drops its flash at once, even if its denial time has
        // not run out.
        const float flash = available ? 0.0f : DenialFlash(static_cast<int>(slot), now);
        // As the flash falls from 1 to 0 the sine runs through three full swings while its reach
        // shrinks from 2 units to nothing. At a flash of 0.75 the offset is 1.5 * sin(1.5 pi) =
        // -1.5; at both ends it is 0, so the plate starts and stops in place.
        const float shake = 2.0f * flash * std::sin(6.0f * std::numbers::pi_v<float> * (1.0f - flash));
        const Rect plate{24.0f + 52.0f * static_cast<float>(visible) + shake, rowY, 52.0f, 36.0f};
        HudDrawing::Plate(plate, selected);
        if (flash > 0.0f) {
            VaultUI::Fill(Rect{plate.x + 5.0f, plate.y + 5.0f, 42.0f, 26.0f},
                          Color{DenialFill.r, DenialFill.g, DenialFill.b, DenialFill.a * flash}, 3.0f);
            VaultUI::Fill(Rect{plate.x + 8.0f, plate.y + 34.0f, 36.0f, 2.0f},
                          Lerp(VaultUI::Gold, HudPalette::Warning, flash), 1.0f);
        }
        // A refused tool brightens from 0.28 to at most 0.68, so it stays dimmer than an available
        // one at 0.72.
        const float alpha = !available ? 0.28f + 0.4f * flash : selected ? 1.0f : 0.72f;
        WithAlpha(alpha, [&] {
            VaultUI::Icon(Rect{plate.x + 5.0f, plate.y + 5.0f, 25.0f, 25.0f}, static_cast<ItemId>(tool));
        });
        if (!controller) {
            InputPrompts::Draw(Rect{plate.x + 30.0f, plate.y + 5.0f, 21.0f, 25.0f}, ShortcutKeys[slot]);
        }
        ++visible;
    }
    DrawOverdriveSlot(dock, visible, rowY);
    if (controller) {
        const float y = rowY - 32.0f;
        InputPrompts::Draw(Rect{24.0f, y, 28.0f, 28.0f}, "tools_previous");
        InputPrompts::Draw(Rect{58.0f, y, 28.0f, 28.0f}, "tools_next");
        LocalizedGUI::Label(Rect{94.0f, y, 170.0f, 28.0f}, "Switch tool", VaultUI::Small());
    }
}

// Follows the last shortcut plate and moves to a row of its own, 40 higher, when it would come
// within 12 units of the dock. With four plates it needs 24 + 208 + 52 + 12 = 296 units: the dock
// starts at 414 on a canvas 1120 wide, but at 254 on one 800 wide, where it wraps.
void VelmoraHUD::DrawOverdriveSlot(const Rect& dock, int visibleSlots, float rowY) {
    if (!_progress->ChuteOverdriveUnlocked()) {
        return;
    }
    float x = 24.0f + 52.0f * static_cast<float>(visibleSlots);
    float y = rowY;
    if (x + 52.0f + 12.0f > dock.x) {
        x = 24.0f;
        y -= 40.0f;
    }
    const bool active = _progress->ChuteOverdriveActive();
    const bool ready = _progress->ChuteOverdriveReady();
    HudDrawing::Plate(Rect{x, y, 52.0f, 36.0f}, active);
    WithAlpha(active || ready ? 1.0f : 0.42f, [&] {
        // The overdrive picture arrives with the proficiency icons; until then its dot stands in.
        VaultUI::Fill(Rect{x + 10.0f, y + 11.0f, 14.0f, 14.0f}, HudPalette::Warning, 7.0f);
    });
    if (!GameInput::UsesController()) {
        InputPrompts::Draw(Rect{x + 30.0f, y + 5.0f, 21.0f, 25.0f}, "R");
    }
    // While overdrive is neither active nor ready, the bar is left out and the dot is dimmed.
    if (active || ready) {
        VaultUI::Fill(Rect{x + 7.0f, y + 33.0f, 38.0f, 2.0f}, active ? HudPalette::Warning : OverdriveReady, 1.0f);
    }
}

void VelmoraHUD::DrawProficiencyBox() {
    const Rect box{_uiWidth - 240.0f, _uiHeight - 68.0f, 216.0f, 44.0f};
    HudDrawing::Plate(box);
    InputPrompts::Draw(Rect{box.x + 9.0f, box.y + 5.0f, 26.0f, 26.0f}, "Q");
    const Rect label{box.x + 41.0f, box.y + 5.0f, 123.0f, 26.0f};
    // DrawBag may have left the warning colour in this shared style, so it is set again here.
    _hudLabelStyle->normal.textColor = VaultUI::Cream;
    if (_progress->SkillPointsMaxed()) {
        _smallLabelStyle->normal.textColor = VaultUI::Cream;
        LocalizedGUI::Label(label, "Proficiency MAX", *_smallLabelStyle);
    } else {
        LocalizedGUI::Label(label, "Proficiencies", *_hudLabelStyle);
    }
    if (const int points = _progress->AvailableSkillPoints(); points > 0) {
        _hudValueStyle->normal.textColor = VaultUI::Gold;
        GUI::Label(Rect{box.x + 216.0f - 49.0f, box.y + 5.0f, 37.0f, 26.0f},
                   engine::gui::GUIContent(engine::Invariant::ToString(points)), *_hudValueStyle);
    }
    // An interface pass can run several times a frame for different events. Moving the bar only on
    // repaint ties its speed to time, not to the number of input events.
    if (engine::gui::Event* event = engine::gui::Event::Current();
        event != nullptr && event->Type() == engine::gui::EventType::Repaint) {
        const float target = _progress->SkillPointProgress();
        const float step = 1.5f * engine::Time::unscaledDeltaTime();
        // Moves at most 1.5 per unscaled second, so a full sweep takes two thirds of a second.
        // When the rest is smaller than a step it jumps to the target, which keeps it from
        // overshooting and trembling around it.
        _displayedSkillProgress = std::abs(target - _displayedSkillProgress) < step
                                      ? target
                                      : _displayedSkillProgress + std::copysign(step, target - _displayedSkillProgress);
    }
    VaultUI::Progress(Rect{box.x + 12.0f, box.y + 36.0f, 192.0f, 2.0f}, _displayedSkillProgress, VaultUI::Gold);
    DrawQuickBuyCard(box);
}

// Shows the front of the quick-buy queue, not the pinned skill directly. Nothing is drawn without
// a pin, with an empty queue or with an id the tree does not know.
void VelmoraHUD::DrawQuickBuyCard(const Rect& box) {
    if (!_progress->PinnedSkill()) {
        return;
    }
    const std::vector<SkillId> queue = _progress->QuickBuyQueue();
    if (queue.empty()) {
        return;
    }
    const SkillDefinition* skill = _progress->SkillTree().Get(queue.front());
    if (skill == nullptr) {
        return;
    }
    std::string line;
    const std::optional<std::string> reason = _progress->SkillLockReason(skill->Id());
    if (!reason) {
        line = engine::Invariant::Format("Learn · {0} point{1}", skill->Cost(), skill->Cost() == 1 ? "" : "s");
        _cardLineStyle->normal.textColor = VaultUI::Mint;
    } else {
        // A resource shortfall is preferred as the more specific text; the general lock reason is
        // used when there is none.
        line = SkillResourceShortfall(*_progress, *skill).value_or(*reason);
        _cardLineStyle->normal.textColor = VaultUI::Muted;
    }
    const float nameHeight = LocalizedGUI::Height(*_cardNameStyle, skill->Name(), 168.0f);
    const float lineHeight = LocalizedGUI::Height(*_cardLineStyle, line, 168.0f);
    // The 18 units are 7 above the name, 3 between the texts and 8 below. The card's lower edge
    // stays 6 above the box, so longer texts make it grow upward, and its right edge lines up with
    // the box.
    const float height = nameHeight + lineHeight + 18.0f;
    const Rect card{box.x - 28.0f, box.y - 6.0f - height, 244.0f, height};
    HudDrawing::QuietPlate(card);
    const float middle = card.y + height / 2.0f;
    if (GameInput::UsesController()) {
        InputPrompts::Draw(Rect{card.x + 18.0f, middle - 14.0f, 28.0f, 28.0f}, "quick_buy");
    } else {
        InputPrompts::Draw(Rect{card.x + 7.0f, middle - 13.5f, 27.0f, 27.0f}, "shift");
        InputPrompts::Draw(Rect{card.x + 35.0f, middle - 11.0f, 22.0f, 22.0f}, "quick_buy_key");
    }
    LocalizedGUI::Label(Rect{card.x + 66.0f, card.y + 7.0f, 168.0f, nameHeight}, skill->Name(), *_cardNameStyle);
    LocalizedGUI::Label(Rect{card.x + 66.0f, card.y + 10.0f + nameHeight, 168.0f, lineHeight}, line, *_cardLineStyle);
}

void VelmoraHUD::DrawCrosshair() {
    const float cx = _uiWidth / 2.0f;
    const float cy = _uiHeight / 2.0f;
    VaultUI::Fill(Rect{cx - 3.0f, cy - 3.0f, 6.0f, 6.0f}, CrosshairBacking, 3.0f);
    // With a session bound, its answer replaces the tool snapshot's entirely.
    const bool target = _session != nullptr ? _session->CoinTargetInRange() : _toolSnapshot.CoinTargetInRange;
    // A preview counts even when its offer is not available, so the crosshair can be marked while
    // the offer panel is not shown.
    const bool prompt = _shopPreview != nullptr || (_interactionPrompt && !_interactionPrompt->empty());
    // The dot is 3 units wide, or 5 with coins in range, and the pickup kick is added on top. Half
    // the size is the corner radius, which keeps it round at any size.
    const float size = (target ? 5.0f : 3.0f) + _pickups.Kick(Now());
    VaultUI::Fill(Rect{cx - size / 2.0f, cy - size / 2.0f, size, size},
                  target || prompt ? VaultUI::Gold : VaultUI::Cream, size / 2.0f);
    if (prompt) {
        VaultUI::Fill(Rect{cx - 10.0f, cy - 3.0f, 2.0f, 6.0f}, VaultUI::Gold, 1.0f);
        VaultUI::Fill(Rect{cx + 8.0f, cy - 3.0f, 2.0f, 6.0f}, VaultUI::Gold, 1.0f);
    }
}

void VelmoraHUD::DrawPickupCounter() {
    const double now = Now();
    const int shown = _pickups.Shown(now);
    if (shown <= 0) {
        return;
    }
    GUIStyle style = VaultUI::Small();
    WithAlpha(_pickups.Alpha(now), [&] {
        HudDrawing::OutlinedLabel(Rect{56.0f, 54.0f, 220.0f, 25.0f},
                                  LocalizedNumbers::Localize(engine::Invariant::Format("+{0:N0} collected", shown)),
                                  style, VaultUI::Gold);
    });
}

// Stacks up to two plates from `_hudMessageBottom` upward: an available shop offer or else the
// text prompt, then the save status above it. A lone key is drawn at the screen centre instead of
// the text plate and takes no room in the stack.
void VelmoraHUD::DrawPromptAndStatus() {
    const float cx = _uiWidth / 2.0f;
    const float cy = _uiHeight / 2.0f;
    const bool keyOnly = _interactionPromptOnlyKey && !_interactionPromptOnlyKey->empty();
    if (keyOnly) {
        InputPrompts::Draw(Rect{cx - 20.0f, cy - 20.0f, 40.0f, 40.0f}, *_interactionPromptOnlyKey);
    }
    if (ShopOfferShows()) {
        DrawShopOffer();
    } else if (_interactionPrompt && !_interactionPrompt->empty() && !keyOnly) {
        const std::string& prompt = *_interactionPrompt;
        // Padded and then held to 200 to 480: a text 100 wide asks for 136 and gets 200. The
        // height is measured at the same width less 32 that the label is drawn with, so the
        // wrapping agrees.
        const float width = std::clamp(LocalizedGUI::Size(*_promptStyle, prompt).x + 36.0f, 200.0f, 480.0f);
        const float height = InputPrompts::ActionLabelHeight(width - 32.0f, prompt, *_promptStyle) + 18.0f;
        const Rect plate{cx - width / 2.0f, _hudMessageBottom - height, width, height};
        HudDrawing::Plate(plate);
        InputPrompts::ActionLabel(Rect{plate.x + 16.0f, plate.y + 9.0f, width - 32.0f, height - 18.0f}, prompt,
                                  *_promptStyle);
        _hudMessageBottom = plate.y - 10.0f;
    }
    const std::optional<std::string> status = HudSaveStatus();
    if (status && !status->empty()) {
        const float height = LocalizedGUI::Height(VaultUI::Small(), *status, 322.0f) + 20.0f;
        const Rect plate{cx - 175.0f, _hudMessageBottom - height, 350.0f, height};
        HudDrawing::Plate(plate);
        LocalizedGUI::Label(Rect{plate.x + 14.0f, plate.y + 10.0f, 322.0f, height - 20.0f}, *status, VaultUI::Small());
        _hudMessageBottom = plate.y - 10.0f;
    }
}

// Called only when ShopOfferShows holds, since the preview is used untested. A description taller
// than 52 enlarges the panel upward and pushes the bottom row down within it: at 70 the extra is
// 18 and the panel is 168 high.
void VelmoraHUD::DrawShopOffer() {
    const ShopOffer offer = _shopPreview->Offer();
    const float description = std::max(52.0f, LocalizedGUI::Height(VaultUI::Small(), offer.Description(), 390.0f));
    const float extra = description - 52.0f;
    const Rect panel{_uiWidth / 2.0f - 250.0f, _hudMessageBottom - 150.0f - extra, 500.0f, 150.0f + extra};
    _hudMessageBottom = panel.y - 10.0f;
    HudDrawing::Plate(panel);
    VaultUI::Icon(Rect{panel.x + 12.0f, panel.y + 15.0f, 64.0f, 76.0f}, offer.Item());
    LocalizedGUI::Label(Rect{panel.x + 92.0f, panel.y + 12.0f, 260.0f, 30.0f}, offer.DisplayName(), VaultUI::Heading());
    LocalizedGUI::Label(Rect{panel.x + 370.0f, panel.y + 12.0f, 114.0f, 30.0f},
                        LocalizedNumbers::Localize(engine::Invariant::Format("{0:N0} coins", offer.Price())),
                        VaultUI::Body());
    LocalizedGUI::Label(Rect{panel.x + 92.0f, panel.y + 49.0f, 390.0f, description}, offer.Description(),
                        VaultUI::Small());
    LocalizedGUI::Label(Rect{panel.x + 16.0f, panel.y + 112.0f + extra, 156.0f, 24.0f},
                        LocalizedNumbers::Localize(engine::Invariant::Format("{0:N0} banked", _progress->Money())),
                        VaultUI::Small());
    const Rect hintRect{panel.x + 184.0f, panel.y + 106.0f + extra, 300.0f, 36.0f};
    const std::string hint = _shopPreview->PurchaseHint();
    // The wording of the hint selects the look: a text that begins with this English prefix is
    // drawn in the danger colour, and anything else as an action label with input prompts.
    // Changing how PurchaseHint phrases it changes the drawing too.
    if (hint.starts_with("Bank ")) {
        GUIStyle style = *HudDrawing::CopyStyle(VaultUI::Body(), 20, TextAnchor::MiddleLeft, false);
        HudDrawing::OutlinedLabel(hintRect, hint, style, VaultTheme::Danger);
    } else {
        InputPrompts::ActionLabel(
            hintRect, hint,
            *HudDrawing::CopyStyle(*_promptStyle, _promptStyle->fontSize, TextAnchor::MiddleLeft, true));
    }
}

void VelmoraHUD::DrawHint() {
    // Advancing the queue is part of drawing, so this call is not made in passes where DrawOverlay
    // returns early.
    const std::optional<float> alpha = _hints.Advance(Now());
    if (!alpha || !_hints.Active()) {
        return;
    }
    const QolHint& hint = *_hints.Active();
    const std::string text = InputPrompts::FormatText(hint.Text());
    float width = std::min(680.0f, _uiWidth - 100.0f);
    const float height = std::max(40.0f, _qolHintStyle->CalcHeight(engine::gui::GUIContent(text), width));
    const float y = 0.34f * _uiHeight - height / 2.0f;
    WithAlpha(*alpha, [&] {
        if (!hint.InputKey()) {
            HudDrawing::OutlinedLabel(Rect{(_uiWidth - width) / 2.0f, y, width, height}, text, *_qolHintStyle,
                                      VaultUI::Cream);
            // Leaves only the lambda; WithAlpha still restores the colour.
            return;
        }
        // From here `width` is the text alone, with 50 units kept for the 40-wide key and its gap.
        // A text 300 wide gives a group of 350 that starts at 385 on a canvas 1120 wide, with the
        // text at 435. The height is measured again because the narrower text may wrap onto more
        // lines.
        width = std::min(_qolHintStyle->CalcSize(engine::gui::GUIContent(text)).x, width - 50.0f);
        const float left = _uiWidth / 2.0f - (width + 50.0f) / 2.0f;
        InputPrompts::Draw(Rect{left, y, 40.0f, 40.0f}, *hint.InputKey());
        const float textHeight = std::max(40.0f, _qolHintStyle->CalcHeight(engine::gui::GUIContent(text), width));
        HudDrawing::OutlinedLabel(Rect{left + 50.0f, y, width, textHeight}, text, *_qolHintStyle, VaultUI::Cream);
    });
}

engine::Vector2 VelmoraHUD::ToastSize(const std::string& text, float width) {
    // This method is public and may be called before a draw pass has built the styles.
    EnsureStyles();
    const engine::gui::GUIContent content = LocalizedGUI::Content(InputPrompts::FormatText(text));
    // Text plus 20 units on each side, held to 200 to 440. The canvas limit applies last and may
    // go below 200; for the widest toast it matters only under a canvas width of 488.
    const float toastWidth =
        std::min(std::clamp(std::ceil(_centerStyle->CalcSize(content).x) + 40.0f, 200.0f, 440.0f), width - 48.0f);
    const float toastHeight = std::max(44.0f, std::ceil(_centerStyle->CalcHeight(content, toastWidth - 40.0f)) + 28.0f);
    return engine::Vector2{toastWidth, toastHeight};
}

void VelmoraHUD::DrawToast() {
    const auto& flags = _screens.State();
    const std::optional<std::string> toast = Notification();
    // The toast is hidden behind these screens but its time runs on, so it can expire without
    // being seen again.
    if (flags.inventoryOpen || flags.upgradeTreeOpen || !toast) {
        return;
    }
    const engine::Vector2 size = ToastSize(*toast, _uiWidth);
    const float x = (_uiWidth - size.x) / 2.0f;
    // With the simulation blocked there is no fresh message stack, so the toast goes near the top.
    // Otherwise it sits on the free edge left by the plates. The inner max keeps the upper bound
    // from falling below 16, as std::clamp requires ordered bounds.
    const float y = _screens.BlocksSimulation()
                        ? std::min(32.0f, _uiHeight - size.y - 16.0f)
                        : std::clamp(_hudMessageBottom - size.y, 16.0f, std::max(16.0f, _uiHeight - size.y - 16.0f));
    // Fully opaque until the last 0.3 s, then fades out: 0.15 s before the end it is at 0.5.
    const float alpha = std::clamp(static_cast<float>((_notificationUntil - Now()) / 0.3), 0.0f, 1.0f);
    WithAlpha(alpha, [&] {
        HudDrawing::Plate(Rect{x, y, size.x, size.y});
        GUI::Label(Rect{x + 20.0f, y + 12.0f, size.x - 40.0f, size.y - 24.0f},
                   LocalizedGUI::Content(InputPrompts::FormatText(*toast)), *_centerStyle);
    });
}

} // namespace velmora
