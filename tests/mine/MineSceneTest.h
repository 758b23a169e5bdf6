#pragma once

// An empty scene with a fresh physics world for each case, and static boxes to build floors from.

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"

#include <gtest/gtest.h>

#include <string>

namespace velmora::test {

class MineSceneTest : public ::testing::Test {
public:
    void SetUp() override { ResetEngine(); }
    void TearDown() override { ResetEngine(); }

    static void ResetEngine() {
        engine::SceneManager::Reset();
        engine::SceneManager::ClearRegistrations();
        engine::Routines::Reset();
        engine::Time::Reset();
        engine::Physics::Reset();
    }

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
