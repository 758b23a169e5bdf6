#pragma once

#include "engine/core/Component.h"

#include <string>
#include <utility>

namespace velmora {

/// A banking point of the mine: a stable identity for the run save, a reach radius and an active flag. It has no
/// behaviour of its own; the level driver reads it, the save restores its flag, and the field build and scatter
/// read its position and the bounds of the colliders under it.
class MineCart : public engine::Component {
public:
    /// `stableId` is unique within the mine; `radius` is the reach in metres. The cart starts active when
    /// `startsActive` is set.
    explicit MineCart(std::string stableId, bool startsActive = false, float radius = 3.3f)
        : _stableId(std::move(stableId)), _startsActive(startsActive), _radius(radius), _active(startsActive) {}

    const std::string& StableId() const { return _stableId; }
    /// Whether a fresh run starts with the cart active.
    bool StartsActive() const { return _startsActive; }
    /// Reach of the cart (m).
    float Radius() const { return _radius; }
    /// Whether the cart has been activated.
    bool Active() const { return _active; }
    void SetActive(bool active) { _active = active; }

private:
    std::string _stableId;
    bool _startsActive;
    float _radius;
    bool _active;
};

} // namespace velmora
