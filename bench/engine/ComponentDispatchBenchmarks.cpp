// One frame's component callbacks over a scene the size of the mine's (about 7,500 components, four per surface
// chunk), where a few components do work and most have nothing to do in the frame's callbacks.
#include "engine/core/Component.h"
#include "engine/core/ComponentLifecycle.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

#include <benchmark/benchmark.h>

namespace {

/// Counts its updates, as a component with per-frame work would touch its own state.
class Ticking : public engine::Component {
public:
    void Update() override { ++ticks; }
    int ticks = 0;
};

/// A component with no per-frame callback, as most of a level's are.
class Quiet : public engine::Component {};

void FrameCallbacks(benchmark::State& state) {
    engine::SceneManager::Reset();
    for (int chunk = 0; chunk < 1875; ++chunk) {
        engine::GameObject& node = engine::GameObject::Create("Chunk");
        node.AddComponent<Quiet>();
        node.AddComponent<Quiet>();
        node.AddComponent<Quiet>();
        node.AddComponent<Ticking>();
    }
    for (auto _ : state) {
        engine::ComponentLifecycle::Dispatch(engine::ComponentLifecycle::Callback::FixedUpdate);
        engine::ComponentLifecycle::Dispatch(engine::ComponentLifecycle::Callback::Update);
        engine::ComponentLifecycle::Dispatch(engine::ComponentLifecycle::Callback::LateUpdate);
    }
    state.counters["components"] = static_cast<double>(engine::ComponentLifecycle::Count());
    engine::SceneManager::Reset();
}
BENCHMARK(FrameCallbacks)->Unit(benchmark::kMicrosecond);

} // namespace
