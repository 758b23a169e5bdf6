#pragma once

#include "screens/menu/MenuCoinLayout.h"

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/Matrix.h"

#include <memory>
#include <vector>

namespace engine {
class Camera;
}

namespace velmora {

/// The carpet of gold coins behind the main menu: the coins of a `MenuCoinLayout` placed by this object's
/// transform and drawn with instanced draws of at most 511 coins each. The world matrices are made once, ordered
/// along the carpet's depth (its local z) so that each draw holds one strip of the carpet, and reused while the
/// transform stays where it is; each strip takes the coarsest coin mesh its distance from the camera allows
/// (`CoinDetail`). Main thread only.
class MenuCoinCarpet : public engine::Component {
public:
    /// Coins per instanced draw.
    static constexpr int BatchSize = 511;

    /// One coin of the instanced draw.
    struct Instance {
        engine::Matrix4x4 objectToWorld;
    };

    /// Scene authoring: the layout to draw; drops the prepared instances.
    void Configure(std::shared_ptr<const MenuCoinLayout> value);
    /// The number of placements of the layout; 0 without one.
    int Count() const;
    const std::shared_ptr<const MenuCoinLayout>& Layout() const { return _layout; }
    /// Draw calls of the last `Draw`.
    int RenderedBatches() const { return _renderedBatches; }
    /// The carpet's box in world space, once prepared.
    const engine::Bounds& WorldBounds() const { return _worldBounds; }
    /// The prepared coins, ordered by their local depth (layout order among equal depths).
    const std::vector<Instance>& Instances() const { return _instances; }
    /// The world box of each draw's coins, once prepared.
    const std::vector<engine::Bounds>& BatchBounds() const { return _batchBounds; }

    /// Makes the world matrices and bounds for the current transform; nothing when they are up to date.
    void Prepare();
    /// Submits the carpet for `camera` (nothing without a camera, a layout, its mesh or its material).
    void Draw(engine::Camera* camera);

private:
    std::shared_ptr<const MenuCoinLayout> _layout;
    std::vector<Instance> _instances;
    std::vector<engine::Bounds> _batchBounds;
    engine::Matrix4x4 _world{1.0f};
    engine::Bounds _worldBounds;
    int _renderedBatches = 0;
};

} // namespace velmora
