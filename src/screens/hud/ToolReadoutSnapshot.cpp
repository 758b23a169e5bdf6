#include "screens/hud/ToolReadoutSnapshot.h"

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
    // The controller as built so far has no vacuum, orbs, grenade or two-handed grip: only the held tool's row.
    Equipment equipment;
    equipment.Item = static_cast<ItemId>(tools->CurrentTool().id);
    Readout = std::move(equipment);
}

} // namespace velmora
