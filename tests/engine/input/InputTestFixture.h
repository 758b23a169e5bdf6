#pragma once

#include "engine/core/CoreTestFixture.h"
#include "engine/core/PlayerLoop.h"
#include "engine/input/InputSystem.h"

namespace velmora::test {

/// A clean engine with the input layer started headless (scripted keyboard and mouse); `Frame` runs one frame of
/// 1/60 s, which applies whatever was scripted since the last one.
class InputTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        engine::InputSystem::Reset();
        engine::InputSystem::Initialize();
    }
    void TearDown() override {
        engine::InputSystem::Reset();
        CoreTest::TearDown();
    }

    static void Frame(double seconds = 1.0 / 60.0) { engine::PlayerLoop::RunFrame(seconds); }
    static void Frames(int count, double seconds = 1.0 / 60.0) { engine::PlayerLoop::RunFrames(count, seconds); }
    static engine::InputDevice& Keyboard() { return *engine::InputSystem::CurrentKeyboard(); }
    static engine::InputDevice& Mouse() { return *engine::InputSystem::CurrentMouse(); }
};

} // namespace velmora::test
