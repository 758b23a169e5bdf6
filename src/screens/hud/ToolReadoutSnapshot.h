#pragma once

#include "progression/ItemId.h"

#include "engine/math/Vector.h"

#include <optional>
#include <string>
#include <vector>

namespace velmora {

class ToolController;

/// What the readouts below the crosshair show of the tools, taken once per draw so the drawing depends on plain
/// values only.
struct ToolReadoutSnapshot {
    /// The equipped tool's readout: a meter (`Progress` < 0: none), up to two action rows, warning and active looks.
    struct Equipment {
        ItemId Item = ItemId::Hands;
        std::string Label;
        std::string Key;
        std::string SecondaryKey;
        std::string SecondaryLabel;
        float Progress = -1.0f;
        int Segments = 0;
        bool Warning = false;
        bool Active = false;
    };
    /// One live ricochet orb and the contacts it has made (0..4).
    struct Orb {
        int Id = 0;
        int Contacts = 0;
    };
    /// The two-handed grip's timing: needle and sweet window, each 0..1.
    struct Timing {
        float Needle = 0.0f;
        float Start = 0.0f;
        float End = 0.0f;
    };

    /// The crosshair rests on a coin within reach.
    bool CoinTargetInRange = false;
    /// None without tools.
    std::optional<Equipment> Readout;
    /// Seconds until the vacuum is repaired (0: working).
    float SuctionRepairRemaining = 0.0f;
    /// The pressure meter's target zone centre and width, and the overload, as 0..1 fractions.
    float SuctionTarget = 0.0f;
    float SuctionTargetWidth = 0.0f;
    float SuctionOverload = 0.0f;
    std::vector<Orb> Orbs;
    bool CanThrowGrenade = false;
    /// The deployed grenade's viewport point (x, y from the bottom left, 0..1).
    std::optional<engine::Vector2> GrenadeViewport;
    std::optional<Timing> TwoHanded;

    /// The snapshot of `tools` (the empty snapshot without them), reusing this object's storage.
    void Take(const ToolController* tools);
};

} // namespace velmora
