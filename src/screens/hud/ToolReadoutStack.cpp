#include "screens/hud/ToolReadoutStack.h"

#include "screens/hud/HudDrawing.h"
#include "screens/hud/HudPalette.h"

#include "input/InputPrompts.h"
#include "presentation/text/LocalizedGUI.h"
#include "presentation/ui/VaultUI.h"
#include "run/GameProgressManager.h"
#include "run/ToolSkills.h"

#include "engine/io/InvariantFormat.h"

#include <algorithm>

namespace velmora {
namespace {

using engine::Color;
using engine::Rect;
using engine::gui::TextAnchor;

constexpr Color MeterBacking{0.015f, 0.018f, 0.02f, 0.85f};
constexpr Color ReadoutWarning{1.0f, 0.43f, 0.27f, 1.0f};
constexpr Color Overload{1.0f, 0.35f, 0.18f, 1.0f};
constexpr Color EarlyZone{0.53f, 0.38f, 0.18f, 0.72f};
constexpr Color LateZone{0.72f, 0.19f, 0.12f, 0.72f};
constexpr Color SweetInside{0.63f, 1.0f, 0.72f, 1.0f};
constexpr float MeterRowStep = 22.0f;
constexpr float ActionRowStep = 28.0f;

float Clamp01(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

} // namespace

void ToolReadoutStack::SweetZone(float trackLeft, float start, float end, float& a, float& b) {
    a = trackLeft + TimingTrackWidth * start;
    b = a + std::max(MinimumSweetWidth, TimingTrackWidth * (end - start));
}

void ToolReadoutStack::EnsureStyles() {
    if (_aimHintStyle != nullptr) {
        return;
    }
    _aimHintStyle = HudDrawing::CopyStyle(VaultUI::Heading(), 16, TextAnchor::MiddleCenter, false);
    _flowLabel = HudDrawing::CopyStyle(VaultUI::Heading(), 16, TextAnchor::MiddleLeft, false);
    _flowValue = HudDrawing::CopyStyle(VaultUI::Small(), 13, TextAnchor::MiddleRight, false);
    _masterGripLabel = HudDrawing::CopyStyle(VaultUI::Heading(), 16, TextAnchor::MiddleCenter, false);
}

void ToolReadoutStack::Begin(float width, float height) {
    _width = width;
    _height = height;
    _aimReadoutY = height / 2.0f + 46.0f;
    _platesTop = height;
}

Rect ToolReadoutStack::MeterRow() {
    const float y = _aimReadoutY;
    _aimReadoutY += MeterRowStep;
    VaultUI::Fill(Rect{_width / 2.0f - 96.0f, y - 2.0f, 192.0f, 10.0f}, MeterBacking, 4.0f);
    return Rect{_width / 2.0f - 94.0f, y, 188.0f, 6.0f};
}

void ToolReadoutStack::ActionRow(const std::string& key, const std::string& label, const Color& color) {
    // Translated once, with the controls it names ("Hold F") shown as they are bound.
    const engine::gui::GUIContent text(InputPrompts::FormatText(label));
    const float textWidth = std::min(400.0f, LocalizedGUI::Size(*_aimHintStyle, text).x + 4.0f);
    const float y = _aimReadoutY;
    _aimReadoutY += ActionRowStep;
    if (key.empty()) {
        HudDrawing::ShadowContent(Rect{(_width - textWidth) / 2.0f, y, textWidth, 22.0f}, text, *_aimHintStyle, color);
        return;
    }
    const float left = (_width - textWidth - 30.0f) / 2.0f;
    InputPrompts::Draw(Rect{left, y, 22.0f, 22.0f}, key);
    HudDrawing::ShadowContent(Rect{left + 30.0f, y, textWidth, 22.0f}, text, *_aimHintStyle, color);
}

void ToolReadoutStack::DrawStack(const ToolReadoutSnapshot& tools, const GameProgressManager* progress,
                                 bool shopPreview) {
    EnsureStyles();
    DrawEquipment(tools, shopPreview);
    const bool flowShown = progress != nullptr && progress->Tools().FlowStateUnlocked();
    if (flowShown) {
        DrawFlow(*progress);
    }
    if (progress != nullptr && progress->Tools().MasterGripBonusLevel() > 0) {
        DrawMasterGrip(*progress, flowShown);
    }
    for (const auto& orb : tools.Orbs) {
        const Rect row = MeterRow();
        for (int cell = 0; cell < 4; ++cell) {
            VaultUI::Fill(Rect{row.x + 48.0f * static_cast<float>(cell), row.y, 44.0f, row.height},
                          cell < orb.Contacts ? VaultUI::Gold : HudPalette::UnlitCell, 2.0f);
        }
    }
    if (tools.Readout && tools.CanThrowGrenade) {
        VaultUI::Icon(Rect{_width / 2.0f - 113.0f, _height / 2.0f - 38.0f, 22.0f, 22.0f}, ItemId::VacuumGrenade);
        const Rect cell{_width / 2.0f - 123.0f, _height / 2.0f - 8.0f, 42.0f, 25.0f};
        InputPrompts::Draw(
            Rect{cell.x + (cell.width - 40.0f) / 2.0f, cell.y + (cell.height - 40.0f) / 2.0f, 40.0f, 40.0f}, "G");
    }
}

void ToolReadoutStack::DrawEquipment(const ToolReadoutSnapshot& tools, bool shopPreview) {
    if (!tools.Readout) {
        return;
    }
    const auto& readout = *tools.Readout;
    if (shopPreview && !readout.Warning) {
        return;
    }
    const Color color = readout.Warning ? ReadoutWarning : readout.Active ? VaultUI::Mint : VaultUI::Cream;
    if (readout.Progress >= 0.0f) {
        const Rect row = MeterRow();
        if (readout.Item == ItemId::Vacuum && tools.SuctionRepairRemaining <= 0.0f) {
            VaultUI::Fill(row, VaultUI::Raised, 3.0f);
            const float from = Clamp01(tools.SuctionTarget - tools.SuctionTargetWidth / 2.0f);
            const float to = Clamp01(tools.SuctionTarget + tools.SuctionTargetWidth / 2.0f);
            VaultUI::Fill(Rect{row.x + row.width * from, row.y - 2.0f, row.width * (to - from), row.height + 4.0f},
                          VaultUI::Mint, 2.0f);
            VaultUI::Fill(
                Rect{row.x + row.width * Clamp01(readout.Progress) - 2.0f, row.y - 4.0f, 4.0f, row.height + 8.0f},
                VaultUI::Cream, 2.0f);
            if (tools.SuctionOverload > 0.0f) {
                VaultUI::Progress(MeterRow(), tools.SuctionOverload, Overload);
            }
        } else if (readout.Segments > 0) {
            const int n = readout.Segments;
            const float cell = (row.width - 5.0f * static_cast<float>(n - 1)) / static_cast<float>(n);
            for (int i = 0; i < n; ++i) {
                VaultUI::Fill(Rect{row.x + (cell + 5.0f) * static_cast<float>(i), row.y, cell, row.height},
                              SegmentLit(readout.Progress, n, i) ? color : HudPalette::UnlitCell, 2.0f);
            }
        } else {
            VaultUI::Progress(row, readout.Progress, color);
        }
    }
    if ((!readout.Key.empty() && readout.Key != "mouse_left") || readout.Item == ItemId::Cyclone || readout.Warning) {
        ActionRow(readout.Key, readout.Label, color);
    }
    if (!readout.SecondaryKey.empty()) {
        ActionRow(readout.SecondaryKey, readout.SecondaryLabel, VaultUI::Cream);
    }
}

void ToolReadoutStack::DrawFlow(const GameProgressManager& progress) {
    const int stacks = std::clamp(progress.Tools().HandRhythmStacks(), 0, 20);
    const Color stackColor = stacks >= 20 ? VaultTheme::GoldLight : VaultUI::Gold;
    const Rect plate{_width / 2.0f - 112.0f, _height - 158.0f, 224.0f, 46.0f};
    _platesTop = std::min(_platesTop, plate.y);
    HudDrawing::QuietPlate(plate);
    HudDrawing::ShadowLabel(Rect{plate.x + 12.0f, plate.y + 5.0f, 85.0f, 22.0f}, stacks >= 20 ? "FULL FLOW" : "FLOW",
                            *_flowLabel, stacks == 0 ? VaultUI::Muted : stackColor);
    const float bonus = 100.0f * progress.Tools().FlowSpeedBonus(progress.EquippedTool(), stacks);
    HudDrawing::ShadowLabel(Rect{plate.x + 90.0f, plate.y + 5.0f, 122.0f, 22.0f},
                            engine::Invariant::Format("+{0:0}% speed", bonus), *_flowValue,
                            stacks == 0 ? VaultUI::Muted : VaultUI::Cream);
    VaultUI::Fill(Rect{plate.x + 12.0f, plate.y + 32.0f, 200.0f, 5.0f}, VaultTheme::Ink, 1.0f);
    VaultUI::Fill(Rect{plate.x + 12.0f, plate.y + 33.0f, 10.0f * static_cast<float>(stacks), 3.0f}, stackColor, 1.0f);
    for (const float tick : {50.0f, 100.0f, 150.0f}) {
        VaultUI::Fill(Rect{plate.x + 12.0f + tick, plate.y + 32.0f, 1.0f, 5.0f}, VaultTheme::Ink);
    }
}

void ToolReadoutStack::DrawMasterGrip(const GameProgressManager& progress, bool flowShown) {
    const Rect plate{_width / 2.0f - 112.0f, _height - (flowShown ? 196.0f : 158.0f), 224.0f, 30.0f};
    _platesTop = std::min(_platesTop, plate.y);
    HudDrawing::QuietPlate(plate);
    HudDrawing::ShadowLabel(Rect{plate.x + 8.0f, plate.y + 3.0f, 208.0f, 24.0f},
                            "Master grip ×" +
                                engine::Invariant::ToString(progress.Tools().MasterGripMultiplier(), "0.#"),
                            *_masterGripLabel, VaultTheme::GoldLight);
}

void ToolReadoutStack::DrawAimAids(const ToolReadoutSnapshot& tools) {
    if (tools.GrenadeViewport) {
        InputPrompts::Draw(Rect{_width * tools.GrenadeViewport->x - 20.0f,
                                _height * (1.0f - tools.GrenadeViewport->y) - 44.0f, 40.0f, 40.0f},
                           "mouse_right");
    }
    if (tools.TwoHanded) {
        DrawTiming(*tools.TwoHanded);
    }
}

void ToolReadoutStack::DrawTiming(const ToolReadoutSnapshot::Timing& timing) {
    const Rect plate{_width / 2.0f - 178.0f, _height / 2.0f - 74.0f, 356.0f, 42.0f};
    HudDrawing::QuietPlate(plate);
    const float left = plate.x + 14.0f;
    const float top = plate.y + 14.0f;
    VaultUI::Fill(Rect{left, top, TimingTrackWidth, 14.0f}, VaultTheme::Ink, 5.0f);
    float a = 0.0f;
    float b = 0.0f;
    SweetZone(left, timing.Start, timing.End, a, b);
    VaultUI::Fill(Rect{plate.x + 16.0f, plate.y + 16.0f, std::max(0.0f, a - left - 2.0f), 10.0f}, EarlyZone, 3.0f);
    VaultUI::Fill(Rect{b, plate.y + 16.0f, std::max(0.0f, left + TimingTrackWidth - b - 2.0f), 10.0f}, LateZone, 3.0f);
    const bool inside = timing.Start <= timing.Needle && timing.Needle <= timing.End;
    const Color sweet = inside ? SweetInside : VaultUI::Mint;
    VaultUI::Fill(Rect{a - 3.0f, plate.y + 10.0f, b - a + 6.0f, 22.0f}, HudDrawing::Faded(sweet, 0.24f), 5.0f);
    VaultUI::Fill(Rect{a, top, b - a, 14.0f}, sweet, 4.0f);
    VaultUI::Fill(Rect{a, top - 3.0f, 2.0f, 20.0f}, VaultUI::Cream);
    VaultUI::Fill(Rect{b - 2.0f, top - 3.0f, 2.0f, 20.0f}, VaultUI::Cream);
    const float needle = left + TimingTrackWidth * timing.Needle;
    VaultUI::Fill(Rect{needle - 2.0f, top - 7.0f, 4.0f, 28.0f}, VaultTheme::Ink, 2.0f);
    const Color line = inside                       ? Color{1.0f, 1.0f, 1.0f, 1.0f}
                       : timing.Needle > timing.End ? HudPalette::Warning
                                                    : VaultTheme::GoldLight;
    VaultUI::Fill(Rect{needle - 1.0f, top - 6.0f, 2.0f, 26.0f}, line, 1.0f);
}

} // namespace velmora
