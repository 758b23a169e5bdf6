#include "scenes/vault/VaultBlocks.h"
#include "scenes/vault/VaultGeometry.h"
#include "scenes/vault/VaultLayout.h"

#include "vault/CargoElevator.h"

#include "run/BunkerLayoutManifest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Renderer.h"

#include <array>
#include <string>

namespace velmora {

namespace {

constexpr float RailHeight = 1.05f;
constexpr float RailThickness = 0.06f;
constexpr float PostSpacing = 3.0f;
constexpr float FramePostSize = 0.2f;
constexpr float CarFloorThickness = 0.2f;
constexpr float CabinGateHeight = 2.1f;

/// A slab of the floor at `top` covering x0..x1 and z0..z1.
void Slab(engine::Scene& scene, const std::string& name, float top, float x0, float x1, float z0, float z1,
          const VaultMaterials& materials) {
    if (x1 <= x0 || z1 <= z0) {
        return;
    }
    VaultBlock(scene, nullptr, name, {(x0 + x1) * 0.5f, top - VaultLayout::SlabThickness * 0.5f, (z0 + z1) * 0.5f},
               {x1 - x0, VaultLayout::SlabThickness, z1 - z0}, materials.concrete);
}

/// One gallery: three slabs round the shaft's well.
void Gallery(engine::Scene& scene, int floor, float top, const VaultMaterials& materials) {
    const std::string name = "Gallery " + VaultLayout::FloorName(floor);
    const float edge = VaultLayout::GalleryEdgeZ(floor);
    const float wellWest = VaultLayout::ShaftX - VaultLayout::ShaftSide * 0.5f;
    const float wellEast = VaultLayout::ShaftX + VaultLayout::ShaftSide * 0.5f;
    const float wellSouth = VaultLayout::ShaftZ - VaultLayout::ShaftSide * 0.5f;
    const float north = VaultLayout::HalfDepth;
    Slab(scene, name + " west", top, -VaultLayout::HalfWidth, wellWest, edge, north, materials);
    Slab(scene, name + " east", top, wellEast, VaultLayout::HalfWidth, edge, north, materials);
    Slab(scene, name + " landing", top, wellWest, wellEast, edge, wellSouth, materials);
}

/// The rail along the top gallery's pit edge from x0 to x1, with its posts.
void Rail(engine::Scene& scene, float top, float z, float x0, float x1, const VaultMaterials& materials) {
    VaultBlock(scene, nullptr, "Gallery rail", {(x0 + x1) * 0.5f, top + RailHeight, z},
               {x1 - x0, RailThickness, RailThickness}, materials.railing);
    for (float x = x0; x <= x1 + 0.01f; x += PostSpacing) {
        VaultBlock(scene, nullptr, "Gallery post", {x, top + RailHeight * 0.5f, z},
                   {RailThickness, RailHeight, RailThickness}, materials.railing);
    }
}

} // namespace

void BuildVaultHall(engine::Scene& scene, const VaultMaterials& materials) {
    const float floor = VaultLayout::PileOrigin.y;
    const float width = VaultLayout::HalfWidth * 2.0f + VaultLayout::WallThickness * 2.0f;
    const float depth = VaultLayout::HalfDepth * 2.0f + VaultLayout::WallThickness * 2.0f;
    VaultBlock(scene, nullptr, "Hall floor", {0.0f, floor - 0.5f, 0.0f}, {width, 1.0f, depth}, materials.concrete);
    const float height = VaultLayout::WallHeight;
    const float x = VaultLayout::HalfWidth + VaultLayout::WallThickness * 0.5f;
    const float z = VaultLayout::HalfDepth + VaultLayout::WallThickness * 0.5f;
    const std::array<engine::GameObject*, 5> shell{
        &VaultBlock(scene, nullptr, "North wall", {0.0f, height * 0.5f, z}, {width, height, VaultLayout::WallThickness},
                    materials.farWall),
        &VaultBlock(scene, nullptr, "South wall", {0.0f, height * 0.5f, -z},
                    {width, height, VaultLayout::WallThickness}, materials.wall),
        &VaultBlock(scene, nullptr, "East wall", {x, height * 0.5f, 0.0f}, {VaultLayout::WallThickness, height, depth},
                    materials.wall),
        &VaultBlock(scene, nullptr, "West wall", {-x, height * 0.5f, 0.0f}, {VaultLayout::WallThickness, height, depth},
                    materials.wall),
        // No collider: the pile's support sampling would read it as a ceiling over every column.
        &VaultShape(scene, nullptr, "Hall ceiling", {0.0f, height + VaultLayout::SlabThickness * 0.5f, 0.0f},
                    {width, VaultLayout::SlabThickness, depth}, materials.ceiling)};
    // The shell lets the key light into the pit; the galleries and what stands on them throw the shadows.
    for (engine::GameObject* part : shell) {
        part->GetComponent<engine::Renderer>()->SetShadowCasting(engine::ShadowCastingMode::Off);
    }
}

void BuildVaultGalleries(engine::Scene& scene, const VaultMaterials& materials) {
    const std::vector<float> heights = VaultLayout::FloorHeights();
    for (int floor = 1; floor < VaultLayout::FloorCount; ++floor) {
        Gallery(scene, floor, heights[static_cast<std::size_t>(floor)], materials);
    }
    const int top = VaultLayout::FloorCount - 1;
    const float edge = VaultLayout::GalleryEdgeZ(top) + RailThickness;
    const float wellWest = VaultLayout::ShaftX - VaultLayout::ShaftSide * 0.5f;
    Rail(scene, heights.back(), edge, -VaultLayout::HalfWidth + 0.2f, VaultLayout::RailGapWest, materials);
    Rail(scene, heights.back(), edge, VaultLayout::RailGapEast, wellWest - 0.3f, materials);
}

std::vector<engine::Vector3> BuildVaultStairs(engine::Scene& scene, const VaultMaterials& materials) {
    const std::vector<float> heights = VaultLayout::FloorHeights();
    const float outer = -VaultLayout::HalfWidth + VaultLayout::StairLaneWidth * 0.5f;
    const float inner = outer + VaultLayout::StairLaneWidth;
    const float turn = VaultLayout::StairTurnZ;
    std::vector<engine::Vector3> route;
    for (int floor = 0; floor + 1 < VaultLayout::FloorCount; ++floor) {
        const float low = heights[static_cast<std::size_t>(floor)];
        const float high = heights[static_cast<std::size_t>(floor + 1)];
        const float middle = (low + high) * 0.5f;
        // The hall floor's flight starts where the lowest gallery's would: under its edge.
        const float start = VaultLayout::GalleryEdgeZ(floor == 0 ? 1 : floor) - (floor == 0 ? 1.0f : 0.0f);
        const float end = VaultLayout::GalleryEdgeZ(floor + 1);
        const std::string name =
            "Stair flight " + VaultLayout::FloorName(floor) + "-" + VaultLayout::FloorName(floor + 1);
        VaultRamp(scene, name + " up", {outer, low, start}, {outer, middle, turn}, VaultLayout::StairLaneWidth,
                  VaultLayout::SlabThickness, materials.concrete);
        Slab(scene, name + " landing", middle, outer - VaultLayout::StairLaneWidth * 0.5f,
             inner + VaultLayout::StairLaneWidth * 0.5f, turn - VaultLayout::StairLaneWidth, turn, materials);
        VaultRamp(scene, name + " back", {inner, middle, turn}, {inner, high, end}, VaultLayout::StairLaneWidth,
                  VaultLayout::SlabThickness, materials.concrete);
        route.push_back({outer, low, start});
        route.push_back({outer, middle, turn});
        route.push_back({inner, middle, turn});
    }
    route.push_back({inner, heights.back(), VaultLayout::GalleryEdgeZ(VaultLayout::FloorCount - 1)});
    scene.CreateGameObject("Bunker layout").AddComponent<BunkerLayoutManifest>().StairRoute = route;
    return route;
}

VaultShaft BuildVaultShaft(engine::Scene& scene, const VaultMaterials& materials) {
    VaultShaft built;
    built.shaft = &scene.CreateGameObject("Lift shaft");
    built.shaft->GetTransform().SetPosition({VaultLayout::ShaftX, 0.0f, VaultLayout::ShaftZ});
    const float half = VaultLayout::ShaftSide * 0.5f;
    const float height = VaultLayout::WallHeight;
    for (const float x : {-half, half}) {
        for (const float z : {-half, half}) {
            VaultBlock(scene, built.shaft, "Continuous shaft frame", {x, height * 0.5f, z},
                       {FramePostSize, height, FramePostSize}, materials.steel);
        }
    }
    // The car carries its floor's collider on its own object, so the player's aim finds the lift there.
    built.car = &built.shaft->CreateChild("Cargo lift car");
    built.car->GetTransform().SetLocalPosition({0.0f, VaultLayout::FloorHeights().back(), 0.0f});
    const float side = VaultLayout::ShaftSide - FramePostSize * 2.0f;
    const engine::Vector3 floorCentre{0.0f, -CarFloorThickness * 0.5f, 0.0f};
    const engine::Vector3 floorSize{side, CarFloorThickness, side};
    VaultShape(scene, built.car, "Car floor", floorCentre, floorSize, materials.steel);
    auto& floor = built.car->AddComponent<engine::BoxCollider>();
    floor.SetCenter(floorCentre);
    floor.SetSize(floorSize);
    // Two cabin gates on the landing side (−z), closed side by side.
    const float gateWidth = side * 0.5f;
    for (const float x : {-gateWidth * 0.5f, gateWidth * 0.5f}) {
        built.gates.push_back(&VaultBlock(scene, built.car, "Cabin gate", {x, CabinGateHeight * 0.5f, -side * 0.5f},
                                          {gateWidth, CabinGateHeight, RailThickness}, materials.railing)
                                   .GetTransform());
    }
    built.car->AddComponent<CargoElevator>().Configure(&built.car->GetTransform(), VaultLayout::FloorHeights(),
                                                       built.gates);
    return built;
}

} // namespace velmora
