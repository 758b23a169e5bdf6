/*
 * Builds the final coin's mesh and texture in code and registers them, with the vault's sounds and
 * station template, under fixed paths. `Register` has to run before those paths are requested.
 */
#include "vault/VaultAssets.h"

#include "vault/DepositStationTemplate.h"
#include "vault/VaultSounds.h"
#include "vault/WallChuteAssets.h"

#include "coins/CoinMeshBuilder.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/SceneManager.h"
#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace velmora {

namespace {

/// The final coin is this much thicker than the coins of the pile.
constexpr float FinalCoinThickening = 1.8f;
constexpr int TextureSize = 256;
/// Notches of the milled rim round the face.
constexpr int RimNotches = 96;

std::shared_ptr<engine::Mesh> BuildFinalCoin() {
    std::shared_ptr<engine::Mesh> mesh = CoinMeshBuilder::Build(
        "Coin_LP1", CoinMeshDetail{.sides = 64, .rim = true, .relief = true, .emblemWave = true});
    std::vector<engine::Vector3> vertices = mesh->Vertices();
    for (engine::Vector3& vertex : vertices) {
        // Only z is stretched, so the coin's outline in the x-y plane stays the same.
        vertex.z *= FinalCoinThickening;
    }
    mesh->SetVertices(std::move(vertices));
    // The bounds still describe the thinner coin until they are recalculated.
    mesh->RecalculateBounds();
    return mesh;
}

/// Gold brightening towards the middle of the face, a ring line inside the rim and the rim's milled notches.
std::shared_ptr<engine::Texture2D> BuildFinalCoinTexture() {
    auto texture = std::make_shared<engine::Texture2D>(TextureSize, TextureSize);
    std::vector<engine::Color> pixels(static_cast<std::size_t>(TextureSize * TextureSize));
    constexpr engine::Color Bright{1.0f, 0.86f, 0.45f, 1.0f};
    constexpr engine::Color Deep{0.78f, 0.52f, 0.16f, 1.0f};
    constexpr engine::Color Engraved{0.55f, 0.34f, 0.09f, 1.0f};
    for (int y = 0; y < TextureSize; ++y) {
        for (int x = 0; x < TextureSize; ++x) {
            // Sampling at pixel centres keeps the face symmetric: x = 0 gives about -0.498 and x =
            // 255 about +0.498.
            const float u = (static_cast<float>(x) + 0.5f) / TextureSize - 0.5f;
            const float v = (static_cast<float>(y) + 0.5f) / TextureSize - 0.5f;
            // Doubled so that 1 falls at the middle of each texture edge; corners reach about
            // 1.41, which the clamp below turns into plain `Deep`.
            const float radius = std::sqrt(u * u + v * v) * 2.0f;
            const float angle = std::atan2(v, u);
            engine::Color color = engine::Color::Lerp(Bright, Deep, engine::Mathf::Clamp01(radius));
            // The sine repeats 96 times per turn and exceeds 0.2 for about 44% of each repeat,
            // leaving slightly wider gold between notches. A whole number of repeats avoids a seam
            // where the angle jumps from pi to -pi.
            const bool notch = radius > 0.86f && std::sin(angle * RimNotches) > 0.2f;
            // Covers radii 0.768 to 0.792, a line about 3 pixels wide at 128 pixels per unit of
            // radius.
            const bool ring = std::abs(radius - 0.78f) < 0.012f;
            if (notch || ring) {
                color = Engraved;
            }
            pixels[static_cast<std::size_t>(y * TextureSize + x)] = color;
        }
    }
    texture->SetPixels(pixels);
    texture->Apply();
    return texture;
}

} // namespace

void VaultAssets::Register() {
    engine::Resources::RegisterGenerator<engine::Mesh>(FinalCoinMeshPath, BuildFinalCoin);
    engine::Resources::RegisterGenerator<engine::Texture2D>(FinalCoinTexturePath, BuildFinalCoinTexture);
    engine::Resources::RegisterGenerator<engine::AudioClip>(ContraptionMovingPath, VaultSounds::ContraptionMoving);
    engine::Resources::RegisterGenerator<engine::AudioClip>(OpeningFinalCoinPath, VaultSounds::OpeningFinalCoin);
    engine::SceneManager::RegisterTemplate(StationTemplatePath, DepositStationTemplate::Build);
    // Chained here so that one call also covers the wall chute's assets.
    WallChuteAssets::Register();
}

} // namespace velmora
