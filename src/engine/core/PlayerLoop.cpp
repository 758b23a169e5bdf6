#include "engine/core/PlayerLoop.h"

#include "engine/core/ComponentLifecycle.h"
#include "engine/core/Object.h"
#include "engine/core/Profiler.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

#include <array>

namespace engine {
namespace {

constexpr std::size_t PhaseCount = 11;

std::array<Event<>, PhaseCount>& Phases() {
    static std::array<Event<>, PhaseCount> phases;
    return phases;
}

void RaisePhase(FramePhase phase) {
    Phases()[static_cast<std::size_t>(phase)].Raise();
}

} // namespace

Subscription PlayerLoop::AddHook(FramePhase phase, std::function<void()> hook) {
    return Phases()[static_cast<std::size_t>(phase)].Subscribe(
        [hook = std::move(hook)] { ComponentLifecycle::Guard("frame hook", hook); });
}

void PlayerLoop::RunFrame(double realSeconds) {
    VELMORA_PROFILE("Velmora.Frame");
    const int fixedSteps = Time::BeginFrame(realSeconds);
    RaisePhase(FramePhase::PollEvents);
    RaisePhase(FramePhase::InputUpdate);
    RaisePhase(FramePhase::AfterInputUpdate);
    SceneManager::Update();
    RaisePhase(FramePhase::Loading);
    for (int step = 0; step < fixedSteps; ++step) {
        Time::BeginFixedStep();
        ComponentLifecycle::Dispatch(ComponentLifecycle::Callback::FixedUpdate);
        RaisePhase(FramePhase::FixedUpdate);
        Time::EndFixedStep();
    }
    ComponentLifecycle::Dispatch(ComponentLifecycle::Callback::Update);
    RaisePhase(FramePhase::Update);
    Routines::Tick();
    ComponentLifecycle::Dispatch(ComponentLifecycle::Callback::LateUpdate);
    RaisePhase(FramePhase::LateUpdate);
    RaisePhase(FramePhase::AfterAllUpdates);
    RaisePhase(FramePhase::Render);
    RaisePhase(FramePhase::Gui);
    RaisePhase(FramePhase::Present);
    Object::ProcessPendingDestroys();
}

void PlayerLoop::RunFrames(int count, double realSeconds) {
    for (int i = 0; i < count; ++i) {
        RunFrame(realSeconds);
    }
}

} // namespace engine
