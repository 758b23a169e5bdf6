#pragma once

namespace velmora {

/// Marks a component whose object, with everything beneath it, pickups see through: the deposit stations, the buried
/// workshop, the shop terminals, the cargo lift and its landing gates. The player's casts skip every collider that has
/// such a component on its object or an ancestor; the subsystems that own those machines derive from it.
class IPickupFixture {
public:
    virtual ~IPickupFixture() = default;
};

} // namespace velmora
