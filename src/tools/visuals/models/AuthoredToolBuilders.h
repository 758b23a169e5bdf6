#pragma once

namespace engine {
class GameObject;
}

namespace velmora {

// Each builds one authored tool model's parts under its handle, the node "ANIM_Handling" at the model's origin.

void BuildVacuumModel(engine::GameObject& handle);
void BuildTinyMagnetModel(engine::GameObject& handle);
void BuildCycloneModel(engine::GameObject& handle);
void BuildVortexModel(engine::GameObject& handle);
void BuildSingularityModel(engine::GameObject& handle);

void BuildCoinRailgunModel(engine::GameObject& handle);
void BuildCoinShotgunModel(engine::GameObject& handle);
void BuildPrismRailModel(engine::GameObject& handle);
void BuildGravityAnchorModel(engine::GameObject& handle);

void BuildCoinRakeModel(engine::GameObject& handle);
void BuildDrillVacModel(engine::GameObject& handle);
void BuildVacuumGrenadeModel(engine::GameObject& handle);
void BuildTeslaForkModel(engine::GameObject& handle);
void BuildSeismicThumperModel(engine::GameObject& handle);

} // namespace velmora
