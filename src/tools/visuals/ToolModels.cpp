/*
 * Builds three simple tool models out of primitive parts hung under a root object. The shovel and
 * the magnet are handed to the scene manager as builder functions keyed by path, so Register has
 * to run before either path is instantiated. The vacuum takes the other route: it is built at once
 * under a parent the caller supplies, and comes back hidden.
 */
#include "tools/visuals/ToolModels.h"

#include "tools/visuals/models/ModelPalette.h"
#include "tools/visuals/models/ModelParts.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Primitives.h"

namespace velmora {

namespace {

using M = ModelParts;

/// Along +x from the blade's tip to the D-grip, the blade's face toward -y.
void BuildShovel(engine::GameObject& root) {
    const auto steel = M::Surface("Shovel steel", palette::Steel);
    const auto wood = M::Surface("Shovel wood", palette::Wood);
    // Turns a cylinder's length, its local y, onto x. With y as length, the socket spans x 0.31 to
    // 0.41 and overlaps both the blade's end at 0.32 and the shaft's start at 0.39.
    const engine::Quaternion alongX = engine::Quat::Euler(0.0f, 0.0f, 90.0f);
    M::Part(root, "Blade", engine::PrimitiveType::Cube, {0.16f, 0.0f, 0.0f}, {0.32f, 0.018f, 0.24f}, steel);
    // A square turned 45 degrees, so a corner leads: half its diagonal is about 0.085, which puts
    // the point at x = -0.085. Being thinner than the blade keeps its faces inside it.
    M::Part(root, "Blade tip", engine::PrimitiveType::Cube, {0.0f, 0.0f, 0.0f}, {0.12f, 0.016f, 0.12f}, steel,
            engine::Quat::Euler(0.0f, 45.0f, 0.0f));
    M::Part(root, "Socket", engine::PrimitiveType::Cylinder, {0.36f, 0.0f, 0.0f}, {0.05f, 0.1f, 0.05f}, steel, alongX);
    M::Part(root, "Shaft", engine::PrimitiveType::Cylinder, {0.82f, 0.0f, 0.0f}, {0.036f, 0.86f, 0.036f}, wood, alongX);
    // The opposite 12 degree turns splay the posts from about 0.037 off the centre line to 0.073,
    // just inside the handle's half length of 0.075.
    M::Part(root, "Grip post left", engine::PrimitiveType::Cube, {1.33f, 0.0f, -0.055f}, {0.17f, 0.03f, 0.024f}, wood,
            engine::Quat::Euler(0.0f, 12.0f, 0.0f));
    M::Part(root, "Grip post right", engine::PrimitiveType::Cube, {1.33f, 0.0f, 0.055f}, {0.17f, 0.03f, 0.024f}, wood,
            engine::Quat::Euler(0.0f, -12.0f, 0.0f));
    M::Part(root, "Grip handle", engine::PrimitiveType::Cylinder, {1.42f, 0.0f, 0.0f}, {0.034f, 0.15f, 0.034f}, wood,
            engine::Quat::Euler(90.0f, 0.0f, 0.0f));
}

void BuildMagnet(engine::GameObject& root) {
    const auto red = M::Surface("Magnet red", {0.8f, 0.09f, 0.07f, 1.0f});
    const auto steel = M::Surface("Magnet steel", palette::Steel);
    M::Part(root, "Bend", engine::PrimitiveType::Cube, {0.0f, 0.04f, 0.0f}, {0.3f, 0.08f, 0.08f}, red);
    M::Part(root, "Arm left", engine::PrimitiveType::Cube, {-0.11f, 0.24f, 0.0f}, {0.08f, 0.32f, 0.08f}, red);
    M::Part(root, "Arm right", engine::PrimitiveType::Cube, {0.11f, 0.24f, 0.0f}, {0.08f, 0.32f, 0.08f}, red);
    // The poles start at y = 0.40, where the arms end.
    M::Part(root, "Pole left", engine::PrimitiveType::Cube, {-0.11f, 0.43f, 0.0f}, {0.082f, 0.06f, 0.082f}, steel);
    M::Part(root, "Pole right", engine::PrimitiveType::Cube, {0.11f, 0.43f, 0.0f}, {0.082f, 0.06f, 0.082f}, steel);
}

} // namespace

void ToolModels::Register() {
    engine::SceneManager::RegisterTemplate(ShovelPath, BuildShovel);
    engine::SceneManager::RegisterTemplate(MagnetPath, BuildMagnet);
}

engine::GameObject& ToolModels::BuildVacuum(engine::GameObject& parent) {
    engine::GameObject& vacuum = parent.CreateChild("Vacuum");
    const auto body = M::Surface("Vacuum body", {0.16f, 0.42f, 0.72f, 1.0f});
    const auto dark = M::Surface("Vacuum fittings", {0.13f, 0.13f, 0.15f, 1.0f});
    M::Part(vacuum, "Canister", engine::PrimitiveType::Cylinder, {0.0f, 0.0f, 0.0f}, {0.16f, 0.3f, 0.16f}, body);
    M::Part(vacuum, "Cap", engine::PrimitiveType::Cylinder, {0.0f, 0.16f, 0.0f}, {0.12f, 0.04f, 0.12f}, dark);
    M::Part(vacuum, "Nozzle", engine::PrimitiveType::Cylinder, {0.0f, -0.3f, 0.0f}, {0.05f, 0.32f, 0.05f}, dark);
    M::Part(vacuum, "Mouth", engine::PrimitiveType::Cylinder, {0.0f, -0.47f, 0.0f}, {0.085f, 0.04f, 0.085f}, body);
    // Hidden only once its parts exist; the caller must activate it to show it.
    vacuum.SetActive(false);
    return vacuum;
}

} // namespace velmora
