/*
 * Coin meshes and materials are made on demand here: `Register` only hands Resources a generator
 * per path, and the work is done when a generator runs. Both materials go through `MakeMaterial`;
 * the gold one then adds its metallic and smoothness values, while the carpet's takes the result
 * as it is.
 */
#include "coins/CoinAssets.h"

#include "coins/CoinMeshBuilder.h"
#include "coins/MobileCoinGeometry.h"

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/resources/Resources.h"

#include <string>

namespace velmora {

namespace {

constexpr engine::Color Gold{1.0f, 0.76f, 0.26f, 1.0f};
constexpr float GoldMetallic = 0.35f;
constexpr float GoldSmoothness = 0.6f;

// The generator keeps `name` as a bare pointer, so it must point to text that outlives the
// registration, such as a string literal; `detail` is copied.
void RegisterMesh(const std::string& path, const char* name, const CoinMeshDetail& detail) {
    engine::Resources::RegisterGenerator<engine::Mesh>(path,
                                                       [name, detail] { return CoinMeshBuilder::Build(name, detail); });
}

// Returns null when the shader is not found, so a caller must test the result before setting more
// on it. `name` is moved only after the warning has had its chance to read it.
std::shared_ptr<engine::Material> MakeMaterial(const std::string& shaderName, std::string name) {
    std::shared_ptr<engine::Shader> shader = engine::Shader::Find(shaderName);
    if (!shader) {
        engine::Log::Warning("The material " + name + " needs the shader " + shaderName + ".");
        return nullptr;
    }
    auto material = std::make_shared<engine::Material>(std::move(shader));
    material->SetName(std::move(name));
    material->SetMainColor(Gold);
    material->SetEnableInstancing(true);
    return material;
}

std::shared_ptr<engine::Material> MakeGoldMaterial() {
    std::shared_ptr<engine::Material> material = MakeMaterial("Velmora/Lit", "Gold coin");
    if (!material) {
        return nullptr;
    }
    material->SetFloat("_Metallic", GoldMetallic);
    material->SetFloat("_Smoothness", GoldSmoothness);
    return material;
}

} // namespace

void CoinAssets::Register() {
    RegisterMesh(CoinMeshPath, "Coin", CoinMeshDetail{.sides = 32, .rim = true, .relief = true, .emblemWave = true});
    RegisterMesh(MobileCoinGeometry::MediumPath, "Coin16",
                 CoinMeshDetail{.sides = 16, .rim = true, .relief = true, .emblemWave = false});
    RegisterMesh(MobileCoinGeometry::DistantPath, "Coin8",
                 CoinMeshDetail{.sides = 8, .rim = true, .relief = false, .emblemWave = false});
    RegisterMesh(MobileCoinGeometry::FarPath, "Coin8Far",
                 CoinMeshDetail{.sides = 8, .rim = false, .relief = false, .emblemWave = false});
    // This path is the same text as `CoinMeshPath`; only the asset type in the template argument
    // tells the two registrations apart.
    engine::Resources::RegisterGenerator<engine::Material>(CoinMaterialPath, MakeGoldMaterial);
    engine::Resources::RegisterGenerator<engine::Material>(
        CoverageMaterialPath, [] { return MakeMaterial("Velmora/CoinCoverage", "Coin coverage carpet"); });
}

} // namespace velmora
