#include "mine/MinePileModel.h"

#include <algorithm>
#include <cmath>

namespace velmora {

namespace {

constexpr float MaximumTiltRadians = 0.34906584f;
constexpr float DegreesToRadians = 0.017453292f;
/// A coin is this many pitches across.
constexpr float CoinPitches = 1.5f;

} // namespace

MineCoinPose MinePileModel::Pose(int cell, int depth) const {
    const int count = Count(cell);
    if (depth >= count || depth < 0) {
        return MineCoinPose{};
    }
    const MineCellSeed& seed = _cells[cell];
    const auto id = static_cast<std::uint32_t>(_stock[cell][count - 1 - depth]);
    const std::uint32_t ch = Hash(static_cast<std::uint32_t>(cell) + 9167u);

    const float cx = _pitch * static_cast<float>(seed.Grid.x);
    const float cz = _pitch * static_cast<float>(seed.Grid.y);
    const float px = cx + _pitch * ((UnitRandom(ch) - 0.5f) * 0.18f + (UnitRandom(id + 1) - 0.5f) * 0.12f);
    const float pz = cz + _pitch * ((UnitRandom(ch + 1) - 0.5f) * 0.18f + (UnitRandom(id + 2) - 0.5f) * 0.12f);

    const auto surface = [&](int direction) {
        const int neighbour = Neighbour(cell, direction);
        return neighbour < 0 ? seed.Floor : Height(neighbour);
    };
    const float dx = (surface(2) - surface(0)) / (_pitch + _pitch);
    const float dz = (surface(3) - surface(1)) / (_pitch + _pitch);
    const engine::Vector3 n = engine::Vec3::Normalize(engine::Vector3{dx, 1.0f, dz});
    const engine::Vector3 r = engine::Quat::RotateTowards(engine::Vec3::Up, n, MaximumTiltRadians, 0.0f);

    const float t = std::clamp(static_cast<float>(count - 2) * 0.25f, 0.0f, 1.0f);
    const engine::Vector3& normal = seed.Normal;
    const engine::Quaternion turn =
        engine::Quat::Slerp(engine::Quat::Identity, engine::Quat::FromToRotation(normal, r), t);
    const engine::Vector3 u = engine::Vec3::Normalize(turn * normal);

    const float jx = px - cx;
    const float jz = pz - cz;
    const float ny = normal.y < 0.5f ? 0.5f : normal.y;
    const float across = _pitch * CoinPitches;
    const float lift = std::max(0.0f, (across * 0.5f) * engine::Vec3::Magnitude(glm::cross(u, normal)) +
                                          across * 0.04f - _rise * 0.5f);
    const float y =
        Height(cell) - (static_cast<float>(depth) + 0.5f) * _rise - (normal.x * jx + normal.z * jz) / ny + lift;

    const engine::Quaternion yaw = glm::angleAxis(UnitRandom(id + 4) * 360.0f * DegreesToRadians, engine::Vec3::Up);
    const engine::Quaternion flip =
        UnitRandom(id + 5) < 0.42f ? glm::angleAxis(3.14159265f, engine::Vec3::Right) : engine::Quat::Identity;
    const engine::Quaternion tilt = engine::Quat::FromToRotation(engine::Vec3::Up, u);
    return MineCoinPose{static_cast<int>(id), {px, y, pz}, engine::Quat::Normalize(tilt * yaw * flip)};
}

} // namespace velmora
