#pragma once

#include "engine/core/Component.h"
#include "engine/core/Weak.h"
#include "engine/math/Color.h"

#include <memory>

namespace engine {
class MaterialPropertyBlock;
class Renderer;
} // namespace engine

namespace velmora {

/// Tints a decal painted on a wall: sets "_BaseColor" and "_Color" (either shader family finds its tint) in the
/// decal renderer's property block, keeping the block's other values, when switched on or configured. The renderer
/// is the one assigned, else the first in the component's own hierarchy; without one it does nothing.
class DedudireWallDecal : public engine::Component {
public:
    DedudireWallDecal();
    ~DedudireWallDecal() override;

    /// Scene authoring: the tint and the decal's renderer (null: the first renderer in this hierarchy).
    void Configure(const engine::Color& color, engine::Renderer* renderer);

    const engine::Color& DecalColor() const { return _decalColor; }

    void OnEnable() override;

private:
    void ApplyColor();

    engine::Color _decalColor = engine::Color::White;
    engine::Weak<engine::Renderer> _decalRenderer;
    std::unique_ptr<engine::MaterialPropertyBlock> _properties;
};

} // namespace velmora
