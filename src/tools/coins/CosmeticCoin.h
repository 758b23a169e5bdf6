#pragma once

#include "progression/ToolId.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Weak.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

#include <functional>
#include <optional>

namespace velmora {

class CosmeticCoinPool;

/// One flying coin of a `CosmeticCoinPool`: a purely visual coin that flies from a pose to a target node, arcing,
/// spinning and shrinking by its tool's rules, and reports its arrival once. It carries no coin accounting. It moves
/// itself in `LateUpdate`, after every per-frame update. Main thread only.
class CosmeticCoin : public engine::Component {
public:
    /// The shortest flight, seconds.
    static constexpr float MinimumDuration = 0.12f;

    /// Pool-internal: places the coin at `position`/`rotation`, draws its arc, spiral sense and delay, and switches
    /// it on. `target` may be null or destroyed later; `intakeApproach` is a point in the target's local space;
    /// `excavationCenter` a world point the coin is ejected from first.
    void Launch(const engine::Vector3& position, const engine::Quaternion& rotation, engine::GameObject* target,
                float duration, ToolId tool, CosmeticCoinPool& pool, std::function<void()> onArrived, bool exactTarget,
                const std::optional<engine::Vector3>& intakeApproach,
                const std::optional<engine::Vector3>& excavationCenter);
    /// Advances the flight by `deltaTime` seconds; on arrival returns the coin to its pool, then runs the callback.
    /// Nothing for a coin that is not in flight.
    void Tick(float deltaTime);
    /// Pool-internal: records the coin's present scale as its full size (once, when the copy is made).
    void RecordFullScale();

    /// Flight time without the delay, seconds.
    float Duration() const { return _duration; }
    /// Wait before the coin shows and moves, seconds.
    float Delay() const { return _delay; }
    /// The coin flies exactly into its target and shrinks to nothing.
    bool ExactTarget() const { return _exactTarget; }
    const engine::Vector3& FullScale() const { return _fullScale; }

    void LateUpdate() override;

private:
    engine::Vector3 Destination(const engine::GameObject* target) const;

    engine::Weak<engine::GameObject> _target;
    float _duration = MinimumDuration;
    float _age = 0.0f;
    engine::Vector3 _start{0.0f};
    engine::Vector3 _arc{0.0f};
    engine::Vector3 _fullScale{1.0f};
    std::function<void()> _onArrived;
    CosmeticCoinPool* _pool = nullptr;
    ToolId _tool = ToolId::Hands;
    float _spiralDirection = 1.0f;
    float _delay = 0.0f;
    bool _exactTarget = false;
    std::optional<engine::Vector3> _intakeApproach;
    bool _excavation = false;
    engine::Vector3 _ejection{0.0f};
};

} // namespace velmora
