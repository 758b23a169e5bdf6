#pragma once

// An empty scene with a fresh physics world for each case, and static boxes to build floors from.

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsTestFixture.h"

#include <string>

namespace velmora::test {

class MineSceneTest : public PhysicsTest {
public:
    /// A static box collider: centre and full size (m), optionally under `parent`.
    static engine::GameObject& Box(const std::string& name, const engine::Vector3& centre, const engine::Vector3& size,
                                   engine::GameObject* parent = nullptr) {
        engine::GameObject& object = parent != nullptr ? parent->CreateChild(name) : engine::GameObject::Create(name);
        object.GetTransform().SetPosition(centre);
        object.AddComponent<engine::BoxCollider>().SetSize(size);
        return object;
    }
};

} // namespace velmora::test
