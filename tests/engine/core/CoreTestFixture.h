#pragma once

#include "engine/core/Application.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

namespace velmora::test {

/// Starts each case from a clean engine: no scenes, no routines, clocks at zero.
class CoreTest : public ::testing::Test {
protected:
    void SetUp() override { ResetEngine(); }
    void TearDown() override { ResetEngine(); }

    static void ResetEngine() {
        engine::SceneManager::Reset();
        engine::SceneManager::ClearRegistrations();
        engine::Routines::Reset();
        engine::Time::Reset();
        engine::Application::Reset();
    }
};

} // namespace velmora::test
