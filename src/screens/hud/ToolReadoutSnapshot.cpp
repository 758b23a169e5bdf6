#include "screens/hud/ToolReadoutSnapshot.h"

#include "tools/EquipmentReadout.h"
#include "tools/ToolController.h"

namespace velmora {

void ToolReadoutSnapshot::Take(const ToolController* tools) {
    Orbs.clear();
    Readout.reset();
    CoinTargetInRange = false;
    SuctionRepairRemaining = 0.0f;
    SuctionTarget = 0.0f;
    SuctionTargetWidth = 0.0f;
    SuctionOverload = 0.0f;
    CanThrowGrenade = false;
    GrenadeViewport.reset();
    TwoHanded.reset();
    if (tools == nullptr) {
        return;
    }
    CoinTargetInRange = tools->CoinTargetInRange();
    SuctionRepairRemaining = tools->Vacuum().SuctionRepairRemaining();
    SuctionTarget = tools->Vacuum().SuctionTarget();
    SuctionTargetWidth = tools->Vacuum().SuctionTargetWidth();
    SuctionOverload = tools->Vacuum().SuctionOverload();
    CanThrowGrenade = tools->Grenade().CanThrowGrenade();
    if (engine::Vector3 viewport; tools->Grenade().TryGetGrenadeViewport(viewport)) {
        GrenadeViewport = engine::Vector2{viewport.x, viewport.y};
    }
    if (Timing timing; tools->Techniques().TryGetTwoHandedTiming(timing.Needle, timing.Start, timing.End)) {
        TwoHanded = timing;
    }
    for (const ThumperAndPrism::RicochetShot& orb : tools->ThumperPrism().RicochetShots()) {
        if (!orb.Exploded) {
            Orbs.push_back(Orb{orb.Id, orb.Contacts});
        }
    }
    const EquipmentReadout readout = tools->Readout();
    Equipment& equipment = Readout.emplace();
    equipment.Item = readout.Item;
    equipment.Label = readout.Label;
    equipment.Key = readout.Key;
    equipment.SecondaryKey = readout.SecondaryKey.value_or(std::string());
    equipment.SecondaryLabel = readout.SecondaryLabel.value_or(std::string());
    equipment.Progress = readout.Progress;
    equipment.Segments = readout.Segments;
    equipment.Warning = readout.Warning;
    equipment.Active = readout.Active;
}

} // namespace velmora
