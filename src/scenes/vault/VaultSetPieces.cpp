#include "scenes/vault/VaultSetPieces.h"
#include "scenes/vault/VaultBlocks.h"
#include "scenes/vault/VaultGeometry.h"
#include "scenes/vault/VaultLayout.h"

#include "vault/BoardLettering.h"
#include "vault/BuriedDiscovery.h"
#include "vault/CoinNumberFormation.h"
#include "vault/DedudireWallDecal.h"
#include "vault/WorkshopFeedback.h"

#include "coins/CoinAssets.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/gui/TextMesh.h"
#include "engine/gui/text/Font.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/resources/Resources.h"

#include <memory>
#include <string>
#include <vector>

namespace velmora {

namespace {

constexpr const char* SignFont = "UI/Fonts/Oswald-Bold";
constexpr const char* DecalFont = "UI/Fonts/Bangers-Regular";
/// Pixels per em the lettering is rasterised at; the character size turns them into metres.
constexpr int LetteringPixels = 96;
constexpr float BoardThickness = 0.06f;
/// The lettering floats this far in front of its board, metres, so depth keeps it on top.
constexpr float LetteringLift = 0.01f;
constexpr float DecalWallGap = 0.005f;
/// The landing signs hang over the lift's floor displays, clear of their plates.
constexpr float LandingSignHeight = 3.15f;
constexpr engine::Vector2 LandingSignSize{1.9f, 0.55f};
/// The terminals' boards hang on the north wall over them.
constexpr float TerminalSignHeight = 1.95f;
constexpr engine::Vector2 TerminalSignSize{1.2f, 0.26f};
/// The workshop stands against the south wall on the hall floor, under the coins at the start.
constexpr float WorkshopX = -11.0f;
constexpr float WorkshopDepth = 3.0f;
constexpr float WorkshopWidth = 5.0f;
constexpr float WorkshopLampHeight = 2.6f;
constexpr float WorkshopLampRange = 7.0f;
/// The workshop's board hangs on the wall over it, above the coins, where the player sees it from the top gallery.
constexpr float WorkshopSignHeight = 45.0f;
constexpr engine::Vector2 WorkshopSignSize{6.0f, 1.6f};
/// The stencil fills the far wall's band above the coins, east of the workshop's board.
constexpr engine::Vector3 DecalCentre{-2.0f, 45.0f, -VaultLayout::HalfDepth + DecalWallGap};
constexpr float DecalEmMetres = 1.7f;
/// The sculpture lies on the top gallery, west of the terminals' fronts.
constexpr engine::Vector3 SculptureOffset{-9.5f, 0.0f, -2.7f};

const engine::Color SignPaint{0.95f, 0.86f, 0.62f, 1.0f};
const engine::Color BoardColour{0.16f, 0.17f, 0.19f, 1.0f};
const engine::Color DecalTint{0.72f, 0.09f, 0.07f, 1.0f};

/// The alpha-clipped lit paint the lettering is drawn with.
std::shared_ptr<engine::Material> LetteringPaint(const std::string& name, const engine::Color& colour) {
    std::shared_ptr<engine::Material> paint = LitMaterial(name, colour);
    paint->EnableKeyword("_ALPHATEST_ON");
    paint->SetFloat("_Cutoff", 0.5f);
    return paint;
}

/// Text of `words`, `emMetres` high per em, centred on its object, read from the object's local −z side.
engine::GameObject& Lettering(engine::GameObject& parent, const std::string& name, const std::string& words,
                              const char* font, float emMetres, const std::shared_ptr<engine::Material>& paint) {
    engine::GameObject& object = parent.CreateChild(name);
    auto& text = object.AddComponent<engine::gui::TextMesh>();
    text.SetFont(engine::Resources::Load<engine::gui::Font>(font));
    text.SetFontSize(LetteringPixels);
    text.SetCharacterSize(emMetres / static_cast<float>(LetteringPixels));
    text.SetAnchor(engine::gui::TextAnchor::MiddleCenter);
    text.SetText(words);
    object.AddComponent<BoardLettering>().Configure(paint);
    return object;
}

/// A painted board at `centre` facing `yawDegrees` (its front towards its local −z) with `words` lettered on it.
void SignBoard(engine::Scene& scene, const std::string& name, const std::string& words, const engine::Vector3& centre,
               float yawDegrees, const engine::Vector2& size, const std::shared_ptr<engine::Material>& board,
               const std::shared_ptr<engine::Material>& paint) {
    engine::GameObject& sign = scene.CreateGameObject(name);
    sign.GetTransform().SetPosition(centre);
    sign.GetTransform().SetRotation(engine::Quat::AngleAxis(yawDegrees, engine::Vec3::Up));
    VaultShape(scene, &sign, "Board", {0.0f, 0.0f, 0.0f}, {size.x, size.y, BoardThickness}, board);
    engine::GameObject& letters = Lettering(sign, "Lettering", words, SignFont, size.y * 0.62f, paint);
    letters.GetTransform().SetLocalPosition({0.0f, 0.0f, -BoardThickness * 0.5f - LetteringLift});
}

void LandingSigns(engine::Scene& scene, const std::shared_ptr<engine::Material>& board,
                  const std::shared_ptr<engine::Material>& paint) {
    const std::vector<float> heights = VaultLayout::FloorHeights();
    const float z = VaultLayout::ShaftZ - VaultLayout::ShaftSide * 0.5f - 0.2f;
    for (int floor = 0; floor < VaultLayout::FloorCount; ++floor) {
        const std::string name = VaultLayout::FloorName(floor);
        SignBoard(scene, "Landing sign " + name, "FLOOR " + name,
                  {VaultLayout::ShaftX, heights[static_cast<std::size_t>(floor)] + LandingSignHeight, z}, 0.0f,
                  LandingSignSize, board, paint);
    }
}

/// A board over each terminal of the top gallery saying what it opens.
void TerminalSigns(engine::Scene& scene, const std::shared_ptr<engine::Material>& board,
                   const std::shared_ptr<engine::Material>& paint) {
    const float top = VaultLayout::FloorHeights().back();
    const float z = VaultLayout::HalfDepth - BoardThickness * 0.5f - DecalWallGap;
    SignBoard(scene, "Upgrade terminal sign", "VAULT UPGRADES",
              {VaultLayout::UpgradeTerminalX, top + TerminalSignHeight, z}, 0.0f, TerminalSignSize, board, paint);
    SignBoard(scene, "Infrastructure terminal sign", "PROFICIENCIES",
              {VaultLayout::InfrastructureTerminalX, top + TerminalSignHeight, z}, 0.0f, TerminalSignSize, board,
              paint);
}

/// The buried workshop: a bench and shelves against the south wall, warm lamps, its board high on the wall, and the
/// discovery at its entrance (the entrance point lies 2 m in front, towards the pit). The bench and shelves belong to
/// the entrance's object, so the player's casts see through them to the coins the pile keeps in and around them.
void Workshop(engine::Scene& scene, const VaultMaterials& materials, const std::shared_ptr<engine::Material>& board,
              const std::shared_ptr<engine::Material>& paint) {
    const float floor = VaultLayout::PileOrigin.y;
    const float back = -VaultLayout::HalfDepth;
    engine::GameObject& entrance = scene.CreateGameObject("Buried workshop");
    entrance.GetTransform().SetPosition({WorkshopX, floor, back + WorkshopDepth * 0.5f});
    entrance.GetTransform().SetRotation(engine::Quat::AngleAxis(180.0f, engine::Vec3::Up));
    const engine::Transform& frame = entrance.GetTransform();
    // Boxes turned half round are the same boxes.
    VaultBlock(scene, &entrance, "Workshop bench", frame.InverseTransformPoint({WorkshopX, floor + 0.45f, back + 0.5f}),
               {2.4f, 0.9f, 0.8f}, materials.steel);
    VaultBlock(scene, &entrance, "Workshop shelves",
               frame.InverseTransformPoint({WorkshopX + 2.0f, floor + 1.1f, back + 0.25f}), {0.9f, 2.2f, 0.4f},
               materials.steel);
    for (const float side : {-1.0f, 1.0f}) {
        engine::GameObject& lamp = scene.CreateGameObject(std::string(WorkshopFeedback::LampName));
        lamp.GetTransform().SetPosition(
            {WorkshopX + side * WorkshopWidth * 0.3f, floor + WorkshopLampHeight, back + WorkshopDepth * 0.5f});
        auto& light = lamp.AddComponent<engine::Light>();
        light.SetType(engine::LightType::Point);
        light.SetColor(engine::Color{1.0f, 0.78f, 0.5f, 1.0f});
        light.SetRange(WorkshopLampRange);
        light.SetIntensity(1.2f);
    }
    SignBoard(scene, "Workshop sign", "WORKSHOP", {WorkshopX, WorkshopSignHeight, back + BoardThickness * 0.5f}, 180.0f,
              WorkshopSignSize, board, paint);
    entrance.AddComponent<BuriedDiscovery>();
}

/// "1,000,000" stencilled in red on the far (south) wall, facing the galleries.
void WallDecal(engine::Scene& scene, const std::shared_ptr<engine::Material>& paint) {
    engine::GameObject& wall = scene.CreateGameObject("Wall decal");
    wall.GetTransform().SetPosition(DecalCentre);
    wall.GetTransform().SetRotation(engine::Quat::AngleAxis(180.0f, engine::Vec3::Up));
    engine::GameObject& stencil = Lettering(wall, "Stencil", "1,000,000", DecalFont, DecalEmMetres, paint);
    stencil.AddComponent<DedudireWallDecal>().Configure(DecalTint, nullptr);
}

void Sculpture(engine::Scene& scene) {
    engine::GameObject& object = scene.CreateGameObject("Coin number");
    const engine::Vector3 spawn = VaultLayout::SpawnPoint();
    object.GetTransform().SetPosition(engine::Vector3{0.0f, spawn.y, spawn.z} + SculptureOffset);
    auto& sculpture = object.AddComponent<CoinNumberFormation>();
    sculpture.Configure(engine::Resources::Load<engine::Mesh>(CoinAssets::CoinMeshPath),
                        engine::Resources::Load<engine::Material>(CoinAssets::CoinMaterialPath), "20.000", 0.28f, 3,
                        20000, false);
}

} // namespace

void BuildVaultSetPieces(engine::Scene& scene, const VaultMaterials& materials) {
    const std::shared_ptr<engine::Material> board = LitMaterial("Sign board", BoardColour);
    const std::shared_ptr<engine::Material> paint = LetteringPaint("Sign paint", SignPaint);
    LandingSigns(scene, board, paint);
    TerminalSigns(scene, board, paint);
    Workshop(scene, materials, board, paint);
    WallDecal(scene, LetteringPaint("Stencil paint", engine::Color::White));
    Sculpture(scene);
}

} // namespace velmora
