#pragma once

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"

#include <memory>
#include <vector>

namespace engine {

class DrawList;
class Mesh;

/// Whether a renderer's objects cast shadows; the numbers are stable.
enum class ShadowCastingMode : int { Off = 0, On = 1, TwoSided = 2, ShadowsOnly = 3 };

/// Base of the components that draw: their materials (one per sub-mesh), shadow flags and property blocks. Every
/// enabled renderer of an active object draws for each camera whose culling mask holds its layer.
class Renderer : public Component {
public:
    /// The materials, one per sub-mesh (missing ones skip their sub-mesh; extra ones are ignored).
    const std::vector<std::shared_ptr<Material>>& SharedMaterials() const { return _materials; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    /// The first material, or null.
    std::shared_ptr<Material> SharedMaterial() const;
    /// Sets the first material (keeping any others).
    void SetSharedMaterial(std::shared_ptr<Material> material);
    /// This renderer's own copy of material `index`, made on first call, so changing it changes no other renderer.
    /// Null when the slot has no material.
    std::shared_ptr<Material> GetMaterialInstance(int index = 0);

    /// Enabled on an active object: among the renderers the cameras walk, from its OnEnable to its OnDisable. The
    /// same as `IsActiveAndEnabled` without reading the object's hierarchy.
    bool IsListed() const { return _listed; }

    /// A forced-off renderer draws nothing, whatever `Enabled` says; kept apart from enabled so that code which
    /// re-enables renderers cannot show one that an effect has hidden.
    bool ForcedOff() const { return _forcedOff; }
    void SetForcedOff(bool forcedOff) { _forcedOff = forcedOff; }

    ShadowCastingMode ShadowCasting() const { return _shadowCasting; }
    void SetShadowCasting(ShadowCastingMode mode) { _shadowCasting = mode; }
    bool ReceiveShadows() const { return _receiveShadows; }
    void SetReceiveShadows(bool receive) { _receiveShadows = receive; }

    /// Values that override every material of this renderer (a copy of `block` is kept).
    void SetPropertyBlock(const MaterialPropertyBlock& block);
    /// Values that override material slot `materialIndex` only, on top of the renderer-wide block.
    void SetPropertyBlock(const MaterialPropertyBlock& block, int materialIndex);
    /// Removes the renderer-wide and every per-slot block.
    void ClearPropertyBlocks();
    /// The renderer-wide block.
    void GetPropertyBlock(MaterialPropertyBlock& block) const { block = _block; }
    bool HasPropertyBlock() const { return !_block.IsEmpty() || !_slotBlocks.empty(); }

    /// World-space box around what the renderer draws (used for culling).
    virtual Bounds WorldBounds() const = 0;

    /// Once per rendered frame, before any camera draws (simulation and sampling of effect renderers).
    virtual void PrepareFrame() {}
    /// Adds this renderer's draws for the camera that `list` is being built for.
    virtual void CollectDraws(DrawList& list) = 0;

    void OnEnable() override;
    void OnDisable() override;

protected:
    /// The overrides for material slot `index`: null when neither block sets anything.
    const PropertySheet* PropertiesFor(int index) const;
    /// Adds one draw per sub-mesh of `mesh` that has a material, at the object's transform.
    void AddMeshDraws(DrawList& list, const Mesh& mesh) const;

private:
    void RebuildSlotSheets();

    std::vector<std::shared_ptr<Material>> _materials;
    std::vector<bool> _ownedMaterials;
    ShadowCastingMode _shadowCasting = ShadowCastingMode::On;
    bool _receiveShadows = true;
    bool _forcedOff = false;
    bool _listed = false;
    MaterialPropertyBlock _block;
    std::vector<std::pair<int, MaterialPropertyBlock>> _slotBlocks;
    std::vector<PropertySheet> _slotSheets; // the renderer-wide values with each slot's on top
};

} // namespace engine
