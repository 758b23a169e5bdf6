// Extraction figures of the vault's pile component (56 x 56 columns, 1,000,000 coins, flat floor): the scoops a
// tool makes each use, a beam, a visible-coin pick and the collider rebuild that follows a change. Each runs a fixed
// number of iterations at points that move across the pile, so it stays mostly full.
#include "coins/GranularCoinPile.h"

#include "engine/core/ComponentLifecycle.h"
#include "engine/core/GameObject.h"

#include <benchmark/benchmark.h>

#include <limits>
#include <memory>
#include <vector>

namespace velmora {
namespace {

constexpr float Infinity = std::numeric_limits<float>::infinity();
constexpr int Iterations = 200;

GranularCoinPile& VaultPile() {
    static GranularCoinPile* pile = [] {
        engine::GameObject& object = engine::GameObject::Create("Granular pile");
        engine::BuildScope build;
        GranularCoinPile& component = object.AddComponent<GranularCoinPile>();
        auto mesh = std::make_shared<engine::Mesh>("Coin");
        mesh->SetBounds(engine::Bounds::FromCenterSize({0.0f, 0.0f, 0.0f}, {0.2f, 0.2f, 0.03f}));
        component.Configure(mesh, nullptr, {0.7f, 0.7f, 0.7f}, {270.0f, 0.0f, 0.0f});
        return &component;
    }();
    return *pile;
}

// The top of a column that moves across the inner part of the pile from call to call.
engine::Vector3 NextAim(GranularCoinPile& pile, int& step) {
    GranularPileModel& model = *pile.Model();
    const int size = model.Size();
    const int x = 8 + (step * 7) % (size - 16);
    const int z = 8 + (step * 11) % (size - 16);
    ++step;
    return pile.GetTransform().TransformPoint(model.Center(x + z * size));
}

void Settle(GranularCoinPile& pile) {
    GranularPileModel& model = *pile.Model();
    model.SettleForSpawn();
    pile.RefreshCollision();
}

void SphereScoop(benchmark::State& state) {
    GranularCoinPile& pile = VaultPile();
    const auto maximum = static_cast<int>(state.range(0));
    // Spheres that hold about that many coins below a flat surface.
    const float radius = state.range(0) > 1000 ? 1.7f : 0.85f;
    std::vector<GranularCoinPose> feedback;
    int step = 0;
    int taken = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const engine::Vector3 aim = NextAim(pile, step);
        state.ResumeTiming();
        taken = pile.Extract(aim, radius, maximum, feedback, false, -Infinity, std::nullopt, Infinity);
        benchmark::DoNotOptimize(taken);
        state.PauseTiming();
        Settle(pile);
        state.ResumeTiming();
    }
    state.counters["coins"] = static_cast<double>(taken);
}
BENCHMARK(SphereScoop)->ArgName("coins")->Arg(360)->Arg(3000)->Iterations(Iterations)->Unit(benchmark::kMicrosecond);

void ConeBeam(benchmark::State& state) {
    GranularCoinPile& pile = VaultPile();
    std::vector<GranularCoinPose> feedback;
    int step = 0;
    int taken = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const engine::Vector3 aim = NextAim(pile, step);
        const engine::Ray ray(aim + engine::Vector3(0.0f, 2.0f, -1.0f), engine::Vector3(0.0f, -2.0f, 1.0f));
        state.ResumeTiming();
        taken = pile.ExtractRay(ray, 3.0f, 0.5f, 200, feedback, true);
        benchmark::DoNotOptimize(taken);
        state.PauseTiming();
        Settle(pile);
        state.ResumeTiming();
    }
    state.counters["coins"] = static_cast<double>(taken);
}
BENCHMARK(ConeBeam)->Iterations(Iterations)->Unit(benchmark::kMicrosecond);

// The pick alone: the late refresh keeps the poses current between frames, so they are updated outside the timing.
void ExposedRayPick(benchmark::State& state) {
    GranularCoinPile& pile = VaultPile();
    std::vector<GranularCoinPose> feedback;
    int step = 0;
    int taken = 0;
    for (auto _ : state) {
        state.PauseTiming();
        pile.Model()->UpdatePoses(0.0f);
        const engine::Vector3 aim = NextAim(pile, step);
        const engine::Ray ray(aim + engine::Vector3(0.0f, 1.0f, 0.0f), engine::Vec3::Down);
        state.ResumeTiming();
        taken += pile.ExtractExposedFromRay(ray, 3.0f, feedback);
    }
    state.counters["picked"] = static_cast<double>(taken);
}
BENCHMARK(ExposedRayPick)->Iterations(Iterations)->Unit(benchmark::kMicrosecond);

void ColliderRebuild(benchmark::State& state) {
    GranularCoinPile& pile = VaultPile();
    std::vector<GranularCoinPose> feedback;
    int step = 0;
    for (auto _ : state) {
        state.PauseTiming();
        pile.Extract(NextAim(pile, step), 0.5f, 360, feedback, false, -Infinity, std::nullopt, Infinity);
        state.ResumeTiming();
        pile.RefreshCollision();
    }
    state.counters["triangles"] = static_cast<double>(pile.SurfaceCollider().TriangleCount());
}
BENCHMARK(ColliderRebuild)->Iterations(Iterations)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace velmora
