/*
 * Animates picked-up coins in a fixed ring of slots. `Spawn` fills slots, and a hook after each
 * frame's updates calls `Advance` and then `Draw`. `Advance` packs the matrices of the coins still
 * flying into the front of `_matrices` and counts them in `_placed`, which `Draw` reads, so the
 * two must run in that order.
 */
#include "mine/MineCoinFlights.h"

#include "mine/MineCoinRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <numbers>

namespace velmora {

void MineCoinFlights::Initialize(engine::Transform* intake, engine::Camera* view,
                                 const std::shared_ptr<engine::Material>& material,
                                 std::shared_ptr<engine::Mesh> coin) {
    _intake = intake;
    _view = view;
    _mesh = coin ? std::move(coin) : MineCoinRenderer::CreateCoinMesh(8);
    if (material) {
        // A private copy, so that renaming it and switching on instancing leave the caller's
        // material alone.
        _material = std::make_shared<engine::Material>(*material);
        _material->SetName("Mine flying coins (scene instance)");
        _material->SetEnableInstancing(true);
    }
    // Running after all updates lets the coins aim at where the intake ends up in this frame.
    _afterUpdates = engine::PlayerLoop::AddHook(engine::FramePhase::AfterAllUpdates, [this] {
        if (!IsActiveAndEnabled()) {
            return;
        }
        try {
            Advance(engine::Time::deltaTime());
            Draw();
        } catch (const std::exception& error) {
            engine::Log::Error(error.what());
        }
    });
}

void MineCoinFlights::Spawn(std::span<const MineCoinPose> coins, float size, float duration) {
    for (const MineCoinPose& coin : coins) {
        // The slot is overwritten even if its coin is still flying. The floor on the duration also
        // keeps the division in `Advance` away from zero. From slot 94, four coins take 94, 95, 0
        // and 1.
        _flights[_next] = Flight{coin.Position, coin.Rotation, 0.0f, size, std::max(ShortestFlight, duration), true};
        _next = (_next + 1) % Capacity;
    }
}

int MineCoinFlights::Advance(float deltaSeconds) {
    // Reset before the early return, so that `Draw` does not repeat the last frame's coins when
    // the intake or mesh is missing.
    _placed = 0;
    if (_intake == nullptr || !_mesh) {
        return 0;
    }
    const engine::Vector3 intake = _intake->Position();
    for (Flight& flight : _flights) {
        if (!flight.Active) {
            continue;
        }
        flight.Age += deltaSeconds;
        // At t = 0.5 the coin is a quarter of the way along the line, since t is squared, and the
        // full `Rise` above it.
        const float t = flight.Age / flight.Duration;
        if (t >= 1.0f) {
            flight.Active = false;
            continue;
        }
        // The coin speeds up towards the intake, which moves with the camera, and arcs up on the way.
        const engine::Vector3 position = flight.Start + (intake - flight.Start) * std::min(t * t, 1.0f) +
                                         engine::Vec3::Up * (Rise * std::sin(std::numbers::pi_v<float> * t));
        const engine::Quaternion rotation = flight.Rotation * engine::Quat::AngleAxis(t * 360.0f, engine::Vec3::Right);
        // Indexed by the running count and not by the slot, which leaves no gaps for finished
        // flights.
        _matrices[_placed++] = engine::Mat4::TRS(position, rotation, engine::Vector3(flight.Size));
    }
    return _placed;
}

void MineCoinFlights::Draw() {
    // A count above zero also proves that `_intake` was set, since `Advance` places nothing
    // without it; the bounds below depend on that.
    if (_placed == 0 || !_material) {
        return;
    }
    engine::RenderParams params;
    params.material = _material;
    params.camera = _view;
    params.layer = GetGameObject().Layer();
    params.worldBounds = engine::Bounds::FromCenterSize(_intake->Position(), engine::Vector3(DrawBoundsEdge));
    params.shadowCastingMode = engine::ShadowCastingMode::Off;
    engine::Graphics::RenderMeshInstanced(params, _mesh, 0, Matrices());
}

} // namespace velmora
