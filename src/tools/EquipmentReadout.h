#pragma once

#include "progression/ItemId.h"

#include <optional>
#include <string>

namespace velmora {

/// The heads-up display's line for the held tool: a label beside a key glyph, an optional meter and second line.
/// Fields in order: Item, Label, Key, SecondaryKey, SecondaryLabel, Progress, Segments, Warning, Active.
struct EquipmentReadout {
    /// The tool the line is about.
    ItemId Item = ItemId::Hands;
    std::string Label;
    /// A prompt key name ("mouse_left", "mouse_right", "E", "F", "G"), or empty for none.
    std::string Key;
    std::optional<std::string> SecondaryKey;
    std::optional<std::string> SecondaryLabel;
    /// 0..1 fills a meter; -1 is no meter.
    float Progress = -1.0f;
    /// Always 0: a plain meter.
    int Segments = 0;
    bool Warning = false;
    bool Active = false;

    EquipmentReadout() = default;
    EquipmentReadout(ItemId item, std::string label, std::string key, float progress = -1.0f, bool warning = false,
                     bool active = false, int segments = 0, std::optional<std::string> secondaryKey = std::nullopt,
                     std::optional<std::string> secondaryLabel = std::nullopt)
        : Item(item), Label(std::move(label)), Key(std::move(key)), SecondaryKey(std::move(secondaryKey)),
          SecondaryLabel(std::move(secondaryLabel)), Progress(progress), Segments(segments), Warning(warning),
          Active(active) {}

    friend bool operator==(const EquipmentReadout&, const EquipmentReadout&) = default;
};

/// What an authored tool model animates from. Fields in order: Sequence, Operating, Deployed, CashFlow, Charge,
/// Heat, Recovery, Intensity.
struct ToolMotionState {
    /// Uses of the item recorded so far.
    int Sequence = 0;
    bool Operating = false;
    bool Deployed = false;
    bool CashFlow = false;
    float Charge = 0.0f;
    float Heat = 0.0f;
    /// 0..1 of the item's cooldown still to run.
    float Recovery = 0.0f;
    float Intensity = 0.0f;

    ToolMotionState() = default;
    ToolMotionState(int sequence, bool operating, bool deployed, float charge, float heat, float recovery,
                    float intensity, bool cashFlow)
        : Sequence(sequence), Operating(operating), Deployed(deployed), CashFlow(cashFlow), Charge(charge), Heat(heat),
          Recovery(recovery), Intensity(intensity) {}

    friend bool operator==(const ToolMotionState&, const ToolMotionState&) = default;
};

} // namespace velmora
