#pragma once

#include "mine/MineCoinPose.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Matrix.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

#include <array>
#include <memory>
#include <span>

namespace engine {
class Camera;
class Material;
class Mesh;
class Transform;
} // namespace engine

namespace velmora {

/// The hands' pickup feedback: each coin taken flies, purely for show, from where it lay to the collector intake
/// under the player's eye, turning once about its own x axis on the way, and vanishes there. Up to 96 coins fly at
/// once in a ring; a new coin takes the oldest slot. It ages its coins on scaled game time and draws them itself,
/// in one instanced draw after all of a frame's updates. Main thread only.
class MineCoinFlights : public engine::Component {
public:
    /// Coins in the air at most.
    static constexpr int Capacity = 96;
    /// Shortest flight (s).
    static constexpr float ShortestFlight = 0.08f;
    /// Height of the arc over the straight line at mid-flight (m).
    static constexpr float Rise = 0.28f;
    /// Edge of the cube around the intake the draw is culled by (m).
    static constexpr float DrawBoundsEdge = 30.0f;

    /// One slot of the ring.
    struct Flight {
        /// Where the coin lay (world, m) and its rotation there.
        engine::Vector3 Start = engine::Vec3::Zero;
        engine::Quaternion Rotation = engine::Quat::Identity;
        /// Seconds flown, scaled game time.
        float Age = 0.0f;
        /// Uniform scale of the coin mesh.
        float Size = 1.0f;
        /// Seconds the flight lasts, at least `ShortestFlight`.
        float Duration = ShortestFlight;
        bool Active = false;
    };

    /// Wiring by the level driver: the point the coins fly to, the camera they are drawn for, the flight material
    /// (copied, with instancing) and the coin mesh (null: an 8-sided coin is built). Nothing is drawn without an
    /// intake or a material.
    void Initialize(engine::Transform* intake, engine::Camera* view, const std::shared_ptr<engine::Material>& material,
                    std::shared_ptr<engine::Mesh> coin);
    /// Starts one flight per pose, in order, each taking the next slot of the ring. `size` is the coin's scale and
    /// `duration` its flight time (s, raised to `ShortestFlight`).
    void Spawn(std::span<const MineCoinPose> coins, float size, float duration);
    /// Ages every flying coin by `deltaSeconds` and places it for this frame; arrived coins stop flying. Returns the
    /// number of coins placed, whose matrices `Matrices` then holds.
    int Advance(float deltaSeconds);

    const std::array<Flight, Capacity>& Flights() const { return _flights; }
    /// The matrices of the coins the last `Advance` placed.
    std::span<const engine::Matrix4x4> Matrices() const { return std::span(_matrices).first(_placed); }
    const std::shared_ptr<engine::Material>& FlightMaterial() const { return _material; }
    const std::shared_ptr<engine::Mesh>& CoinMesh() const { return _mesh; }

private:
    void Draw();

    std::array<Flight, Capacity> _flights{};
    std::array<engine::Matrix4x4, Capacity> _matrices{};
    int _placed = 0;
    engine::Transform* _intake = nullptr;
    engine::Camera* _view = nullptr;
    std::shared_ptr<engine::Mesh> _mesh;
    std::shared_ptr<engine::Material> _material;
    int _next = 0;
    engine::Subscription _afterUpdates;
};

} // namespace velmora
