#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"

#include <gtest/gtest.h>

#include <string>

namespace velmora::test {

/// Starts each case with an empty scene, clocks at zero and a fresh physics scene (default gravity and layers).
class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override { ResetEngine(); }
    void TearDown() override { ResetEngine(); }

    static void ResetEngine() {
        engine::SceneManager::Reset();
        engine::SceneManager::ClearRegistrations();
        engine::Routines::Reset();
        engine::Time::Reset();
        engine::Physics::Reset();
    }

    /// A static box collider object: centre, full size, rotation.
    static engine::GameObject& MakeBox(const std::string& name, const engine::Vector3& center,
                                       const engine::Vector3& size,
                                       const engine::Quaternion& rotation = engine::Quat::Identity) {
        engine::GameObject& object = engine::GameObject::Create(name);
        object.GetTransform().SetPositionAndRotation(center, rotation);
        object.AddComponent<engine::BoxCollider>().SetSize(size);
        return object;
    }

    /// Runs frames of one fixed step each (the default 0.02 s).
    static void RunSteps(int steps) { engine::PlayerLoop::RunFrames(steps, engine::Time::fixedDeltaTime()); }
};

inline void ExpectVectorNear(const engine::Vector3& actual, const engine::Vector3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

} // namespace velmora::test
