#pragma once

// A small authored tool model for the animation's tests: every part the animations name as an empty node at one
// turned, offset and stretched rest pose under a handle turned about y alone, a grip cube that is the handle's lowest
// point 0.25 m below it, an energy strip, a heat-metal exhaust, a status lamp, the intake, and a small sphere of its
// own inside the singularity's anchor.

#include "tools/visuals/AuthoredToolVisual.h"

#include "progression/ItemId.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Shader.h"

#include <memory>
#include <string>
#include <vector>

namespace velmora::test {

struct AuthoredModelFixture {
    static inline const engine::Vector3 RestPosition{0.05f, 0.1f, 0.2f};
    static inline const engine::Quaternion RestTurn = engine::Quat::Euler(10.0f, 20.0f, 30.0f);
    static inline const engine::Quaternion HandleTurn = engine::Quat::Euler(0.0f, 30.0f, 0.0f);
    static inline const engine::Vector3 RestScale{1.0f, 1.5f, 2.0f};
    static inline const engine::Color LampColour{0.2f, 0.3f, 0.4f, 0.5f};

    /// The names of every part the animations move, the handle first.
    static const std::vector<std::string>& PartNames() {
        static const std::vector<std::string> names = {
            "ANIM_Handling",     "ANIM_MagnetFan",      "ANIM_VacuumFan",
            "ANIM_Bellows",      "ANIM_PressureNeedle", "ANIM_PressureNeedleRear",
            "ANIM_ReliefValve",  "ANIM_ChargeNeedle",   "ANIM_BankRotor",
            "ANIM_WinchReel",    "ANIM_WinchHook",      "ANIM_Orbit0",
            "ANIM_Orbit1",       "ANIM_Orbit2",         "ANIM_RakeHead",
            "ANIM_RailCarriage", "ANIM_DrillAuger",     "ANIM_DrillFan",
            "ANIM_HeatNeedle",   "ANIM_GrenadeRotor",   "ANIM_GrenadePin",
            "ANIM_Barrel",       "ANIM_Pump",           "ANIM_PostL",
            "ANIM_PostR",        "ANIM_ThumperPiston",  "ANIM_ThumperSpring",
            "ANIM_PrismCore",    "ANIM_PrismRails",     "ANIM_Dish",
            "ANIM_Singularity",
        };
        return names;
    }

    /// A unit cube called `name` under `parent` drawn with a lit material called `material`.
    static engine::GameObject& Drawn(engine::GameObject& parent, const std::string& name, const std::string& material,
                                     engine::PrimitiveType type = engine::PrimitiveType::Cube) {
        engine::GameObject& part = parent.CreateChild(name);
        auto surface = std::make_shared<engine::Material>(engine::Shader::Find("Velmora/Lit"));
        surface->SetName(material);
        part.AddComponent<engine::MeshFilter>(engine::Primitives::SharedMesh(type));
        part.AddComponent<engine::MeshRenderer>(surface);
        return part;
    }

    /// The model of `item` as a root of the active scene, its animation component added and configured the way the
    /// game's model builders do it.
    static engine::GameObject& Build(const std::string& name, ItemId item) {
        engine::GameObject& root = engine::GameObject::Create(name);
        engine::GameObject& handle = root.CreateChild("ANIM_Handling");
        Place(handle, HandleTurn);
        for (const std::string& part : PartNames()) {
            if (part != "ANIM_Handling") {
                Place(handle.CreateChild(part), RestTurn);
            }
        }
        Drawn(handle, "Grip", "Steel").GetTransform().SetLocalPosition({0.0f, -0.2f, 0.0f});
        handle.FindDescendant("Grip")->GetTransform().SetLocalScale(engine::Vector3{0.1f});
        Small(Drawn(handle, "Glow strip", "Tool Energy"), {0.0f, 0.1f, 0.0f});
        Small(Drawn(handle, "Exhaust", "Barrel HeatMetal"), {0.0f, 0.1f, 0.1f});
        engine::GameObject& lamp = Small(Drawn(handle, "Status lamp", "FTStatus lamp"), {0.0f, 0.1f, -0.1f});
        const std::shared_ptr<engine::Material> lit = lamp.GetComponent<engine::MeshRenderer>()->SharedMaterial();
        lit->SetColor("_BaseColor", LampColour);
        lit->SetColor("_EmissionColor", engine::Color{0.1f, 0.2f, 0.3f, 1.0f});
        handle.CreateChild("SOCKET_Intake");
        Small(Drawn(*handle.FindDescendant("ANIM_Singularity"), "Old core", "Glass", engine::PrimitiveType::Sphere),
              engine::Vector3{0.0f});
        root.AddComponent<AuthoredToolVisual>().Configure(item);
        return root;
    }

private:
    static void Place(engine::GameObject& part, const engine::Quaternion& turn) {
        part.GetTransform().SetLocalPosition(RestPosition);
        part.GetTransform().SetLocalRotation(turn);
        part.GetTransform().SetLocalScale(RestScale);
    }
    static engine::GameObject& Small(engine::GameObject& part, const engine::Vector3& position) {
        part.GetTransform().SetLocalPosition(position);
        part.GetTransform().SetLocalScale(engine::Vector3{0.05f});
        return part;
    }
};

} // namespace velmora::test
