#include "tools/coins/CosmeticCoin.h"

#include "tools/coins/CosmeticCoinPool.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"

#include <cmath>
#include <utility>

namespace velmora {

namespace {

bool IsMagnet(ToolId tool) {
    return tool == ToolId::Magnet || tool == ToolId::TinyMagnet;
}

float Smooth(float x) {
    return x * x * (3.0f - 2.0f * x);
}

/// The share of the flight after which the exact and approach rules switch phase.
constexpr float ApproachSplit = 0.72f;
/// The share of an excavation flight spent on the ejection.
constexpr float EjectionSplit = 0.42f;

} // namespace

void CosmeticCoin::RecordFullScale() {
    _fullScale = GetTransform().LocalScale();
}

void CosmeticCoin::Launch(const engine::Vector3& position, const engine::Quaternion& rotation,
                          engine::GameObject* target, float duration, ToolId tool, CosmeticCoinPool& pool,
                          std::function<void()> onArrived, bool exactTarget,
                          const std::optional<engine::Vector3>& intakeApproach,
                          const std::optional<engine::Vector3>& excavationCenter) {
    engine::Transform& self = GetTransform();
    self.SetPositionAndRotation(position, rotation);
    _target = target;
    _age = 0.0f;
    _start = position;
    _duration = std::max(duration, MinimumDuration);

    // Every tool draws the free arc first, so the number of draws does not depend on the tool.
    _arc = engine::Random::InsideUnitSphere() * 0.75f + engine::Vec3::Up * engine::Random::Range(0.45f, 1.1f);
    switch (tool) {
    case ToolId::Hands:
        _arc = engine::Vec3::Up * engine::Random::Range(0.12f, 0.24f);
        break;
    case ToolId::Shovel:
        _arc = engine::Vec3::Zero;
        break;
    case ToolId::Magnet:
    case ToolId::TinyMagnet:
        _arc = engine::Vec3::Up * 0.18f;
        break;
    case ToolId::Cyclone: {
        const float lift = engine::Random::Range(0.45f, 0.8f);
        _arc = engine::Vec3::Up * lift + engine::Random::InsideUnitSphere() * 0.16f;
        break;
    }
    default:
        break;
    }

    _tool = tool;
    _exactTarget = exactTarget || IsMagnet(tool);
    _intakeApproach = intakeApproach;

    _excavation = excavationCenter.has_value();
    _ejection = engine::Vec3::Zero;
    if (_excavation) {
        engine::Vector3 outward = position - *excavationCenter;
        outward.y = 0.0f;
        outward = engine::Vec3::Magnitude(outward) > engine::Vec3::NormalizeEpsilon ? engine::Vec3::Normalize(outward)
                                                                                    : engine::Vec3::Zero;
        const float spread = engine::Random::Range(0.12f, 0.38f);
        _ejection = outward * spread + engine::Vec3::Up * engine::Random::Range(0.55f, 0.95f);
    }

    _spiralDirection = engine::Random::Value() > 0.5f ? 1.0f : -1.0f;
    _delay = IsMagnet(tool) ? engine::Random::Range(0.0f, 0.42f) : 0.0f;
    if (_excavation) {
        _delay = 0.0f;
    }
    _pool = &pool;
    _onArrived = std::move(onArrived);
    self.SetLocalScale(_delay > 0.0f ? engine::Vec3::Zero : _fullScale);
    GetGameObject().SetActive(true);
}

engine::Vector3 CosmeticCoin::Destination(const engine::GameObject* target) const {
    if (target == nullptr) {
        // The coin rises and falls back where it started, and still completes its flight.
        return _start;
    }
    const engine::Transform& goal = target->GetTransform();
    if (_exactTarget) {
        return goal.Position();
    }
    // Just in front of and below the target, such as in front of the hands below the camera.
    return goal.Position() + goal.Forward() * 0.24f - goal.Up() * 0.3f;
}

void CosmeticCoin::LateUpdate() {
    Tick(engine::Time::deltaTime());
}

void CosmeticCoin::Tick(float deltaTime) {
    if (_pool == nullptr) {
        return; // not in flight
    }
    _age += deltaTime;
    if (_age < _delay) {
        return;
    }
    const float u = engine::Mathf::Clamp01((_age - _delay) / _duration);
    const engine::GameObject* target = _target.Get();
    const engine::Vector3 destination = Destination(target);

    engine::Vector3 offset = _arc * (4.0f * u * (1.0f - u));
    if (target != nullptr) {
        const engine::Transform& goal = target->GetTransform();
        if (IsMagnet(_tool)) {
            offset += (goal.Right() * std::sin(14.0f * u) + goal.Up() * std::cos(14.0f * u)) * (1.0f - u) *
                      std::sin(engine::Mathf::PI * u) * 0.42f * _spiralDirection;
        } else if (_tool == ToolId::Vacuum) {
            offset = offset * 0.35f + (goal.Right() * std::sin(20.0f * u) + goal.Up() * std::cos(20.0f * u)) *
                                          ((1.0f - u) * (1.0f - u)) * std::sin(engine::Mathf::PI * u) * 0.18f;
        }
    }
    engine::Vector3 position = engine::Vec3::Lerp(_start, destination, Smooth(u)) + offset;

    if (_excavation) {
        if (u < EjectionSplit) {
            const float e = u / EjectionSplit;
            position = _start + engine::Vector3{_ejection.x * e, _ejection.y * (2.0f * e - e * e), _ejection.z * e};
        } else {
            const float k = engine::Mathf::Clamp01((u - EjectionSplit) / (1.0f - EjectionSplit));
            position = engine::Vec3::Lerp(_start + _ejection, destination, Smooth(k));
        }
    }
    if (_intakeApproach.has_value() && target != nullptr) {
        const engine::Vector3 approach = target->GetTransform().TransformPoint(*_intakeApproach);
        if (u < ApproachSplit) {
            const float h = u / ApproachSplit;
            position = engine::Vec3::Lerp(_start, approach, Smooth(engine::Mathf::Clamp01(h))) +
                       engine::Vec3::Up * (std::sin(engine::Mathf::PI * h) * 0.18f);
        } else {
            position = engine::Vec3::Lerp(approach, destination,
                                          Smooth(engine::Mathf::Clamp01((u - ApproachSplit) / (1.0f - ApproachSplit))));
        }
    }

    engine::Transform& self = GetTransform();
    self.SetPosition(position);
    const float spin = _tool == ToolId::Hands ? 180.0f : _tool == ToolId::Shovel ? 640.0f : 420.0f;
    self.Rotate(engine::Vector3{spin * deltaTime, 0.66f * spin * deltaTime, 0.0f});

    float shrink = Smooth(u);
    if (_exactTarget) {
        shrink = Smooth(engine::Mathf::Clamp01((u - ApproachSplit) / (1.0f - ApproachSplit)));
    }
    if (_excavation) {
        shrink = Smooth(engine::Mathf::Clamp01((u - 0.65f) / 0.35f));
    }
    const float most = _exactTarget ? 1.0f : 0.78f;
    self.SetLocalScale(_fullScale * (1.0f - most * engine::Mathf::Clamp01(shrink)));

    if (u >= 1.0f) {
        std::function<void()> arrived = std::move(_onArrived);
        _onArrived = nullptr;
        CosmeticCoinPool* pool = std::exchange(_pool, nullptr);
        pool->Return(*this);
        if (arrived) {
            arrived();
        }
    }
}

} // namespace velmora
