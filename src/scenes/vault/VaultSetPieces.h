#pragma once

namespace engine {
class Scene;
}

namespace velmora {

struct VaultMaterials;

/// The vault's set pieces: a lettered sign at each lift landing ("FLOOR 00" to "FLOOR 05") and over each terminal of
/// the top gallery, the buried workshop on
/// the hall floor with its warm lamps, its board and its discovery at the entrance, the red "1,000,000" stencilled on
/// the far wall, and the "20.000" of stacked coins on the top gallery.
void BuildVaultSetPieces(engine::Scene& scene, const VaultMaterials& materials);

} // namespace velmora
