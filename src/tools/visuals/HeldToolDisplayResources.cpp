// The resource shovel and magnet: loaded from their templates, centred and sized in code so that the longest side
// measures exactly the wanted length whatever the model's own units.
#include "tools/visuals/HeldToolDisplay.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/math/Bounds.h"
#include "engine/math/Matrix.h"
#include "engine/physics/Collider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

namespace velmora {

namespace {

/// The magnet's intake lies this far above the top of the scaled magnet, metres.
constexpr float IntakeLift = 0.012f;

/// The box around every renderer of `model` (hidden ones included), in `space`'s local frame.
engine::Bounds RendererBounds(const engine::GameObject& model, const engine::Transform& space) {
    engine::Bounds box;
    bool first = true;
    const engine::Matrix4x4 toSpace = space.WorldToLocalMatrix();
    for (engine::MeshRenderer* renderer : model.GetComponentsInChildren<engine::MeshRenderer>(true)) {
        renderer->SetShadowCasting(engine::ShadowCastingMode::Off);
        const auto* filter = renderer->GetGameObject().GetComponent<engine::MeshFilter>();
        if (filter == nullptr || filter->SharedMesh() == nullptr) {
            continue;
        }
        const engine::Bounds local = filter->SharedMesh()->GetBounds();
        const engine::Matrix4x4 toHolder = toSpace * renderer->GetTransform().LocalToWorldMatrix();
        for (int corner = 0; corner < 8; ++corner) {
            const engine::Vector3 sign{(corner & 1) != 0 ? 1.0f : -1.0f, (corner & 2) != 0 ? 1.0f : -1.0f,
                                       (corner & 4) != 0 ? 1.0f : -1.0f};
            const engine::Vector3 point = engine::Mat4::MultiplyPoint(toHolder, local.center + local.extents * sign);
            if (first) {
                box = engine::Bounds::FromCenterSize(point, engine::Vec3::Zero);
                first = false;
            } else {
                box.Encapsulate(point);
            }
        }
    }
    return box;
}

} // namespace

engine::GameObject& HeldToolDisplay::BuildResourceModel(std::string_view path, std::string_view label, float length,
                                                        bool withIntake) {
    const std::string resource(path);
    if (!engine::SceneManager::HasTemplate(resource)) {
        throw std::runtime_error("Missing supplied tool mesh: Resources/" + resource);
    }
    engine::GameObject& holder = GetGameObject().CreateChild(std::string(label));
    engine::GameObject* copy = engine::SceneManager::Instantiate(resource, &holder);
    copy->SetName("Supplied mesh");

    const engine::Bounds box = RendererBounds(*copy, holder.GetTransform());
    const engine::Vector3 size = box.Size();
    const float scale = length / std::max({size.x, size.y, size.z, 0.001f});
    engine::Transform& pose = copy->GetTransform();
    pose.SetLocalPosition((pose.LocalPosition() - box.center) * scale);
    pose.SetLocalScale(pose.LocalScale() * scale);

    if (withIntake) {
        engine::GameObject& intake = holder.CreateChild("Intake");
        intake.GetTransform().SetLocalPosition({0.0f, scale * box.extents.y + IntakeLift, 0.0f});
    }
    for (engine::Collider* collider : copy->GetComponentsInChildren<engine::Collider>(true)) {
        collider->SetEnabled(false);
    }
    holder.SetActive(false);
    return holder;
}

} // namespace velmora
