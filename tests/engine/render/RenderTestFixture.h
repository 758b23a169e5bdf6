#pragma once

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/RenderSystem.h"

#include <gtest/gtest.h>

namespace velmora::test {

/// Starts each case from a clean engine with the null renderer running, so frames count what would be drawn.
class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetEngine();
        engine::RenderSystem::StartHeadless();
    }
    void TearDown() override { ResetEngine(); }

    static void ResetEngine() {
        engine::SceneManager::Reset();
        engine::SceneManager::ClearRegistrations();
        engine::Routines::Reset();
        engine::Time::Reset();
        engine::Application::Reset();
        engine::RenderSystem::Reset();
    }

    /// A root object in the active scene.
    static engine::GameObject& Object(const char* name) { return engine::GameObject::Create(name); }
};

} // namespace velmora::test
