#pragma once

#include "engine/input/InputTestFixture.h"

#include "input/GameInput.h"
#include "input/touch/MobileControls.h"

#include "engine/input/InputDevice.h"
#include "engine/input/ScriptedInput.h"
#include "engine/io/PlayerPrefs.h"

namespace velmora::test {

/// The input service built afresh over the input layer's devices, with an empty preference store.
inline void StartGameInput() {
    engine::PlayerPrefs::Reset();
    engine::PlayerPrefs::DeleteAll();
    MobileControls::ResetStatics();
    GameInput::Reset();
    GameInput::Ensure();
}

inline void StopGameInput() {
    GameInput::Reset();
    engine::PlayerPrefs::DeleteAll();
}

/// The input service built on scripted devices with an empty preference store; `Frame` runs one frame, whose
/// input update applies what was scripted since the last one and takes the snapshot.
class GameInputTest : public InputTest {
protected:
    void SetUp() override {
        InputTest::SetUp();
        StartGameInput();
    }
    void TearDown() override {
        StopGameInput();
        InputTest::TearDown();
    }

    static const GameInput::BindingSlot& Slot(std::string_view action, bool controller,
                                              std::optional<std::string_view> part = std::nullopt) {
        const GameInput::BindingSlot* slot = GameInput::FindBinding(action, controller, part);
        if (slot == nullptr) {
            throw std::invalid_argument("No such binding slot.");
        }
        return *slot;
    }
    static void Tap(std::string_view key) {
        engine::ScriptedInput::PressKey(key);
        Frame();
        engine::ScriptedInput::ReleaseKey(key);
        Frame();
    }
    static void TapButton(engine::InputDevice& pad, std::string_view control) {
        engine::ScriptedInput::PressButton(pad, control);
        Frame();
        engine::ScriptedInput::ReleaseButton(pad, control);
        Frame();
    }
};

} // namespace velmora::test
