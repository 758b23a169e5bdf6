#pragma once

#include "coins/GranularCoinPileSettings.h"
#include "coins/PileSupportGeometry.h"

#include "engine/core/Weak.h"
#include "engine/math/Vector.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"

#include <array>
#include <vector>

namespace engine {
class GameObject;
class Transform;
} // namespace engine

namespace velmora {

/// Turns the static colliders of the pile's scene into the air spaces of every pile column (pile-local heights):
/// down casts from the even pile height find the floors a column can rest on, up casts from just below the pile find
/// the ceilings above them, and each solid between becomes a gap in the column's stack of air spaces. Only surfaces
/// that face up and carry a ring of 0.4 pitch around the column centre count as floors, so rails and narrow lips do
/// not.
class PileSupportSampler {
public:
    /// The air spaces and the static colliders they came from, in scene order.
    struct Result {
        PileSupportGeometry geometry;
        std::vector<engine::Weak<engine::Collider>> staticColliders;
    };

    /// Samples the scene that holds `pile` for a pile of `settings`. Throws std::invalid_argument (the messages of
    /// `PileSupportGeometry`) if the sampled air spaces are inconsistent.
    static Result Sample(const engine::GameObject& pile, const GranularCoinPileSettings& settings);

    /// True for a collider that can carry the pile: enabled, solid, static, not a character, on one of `layers`, and
    /// not part of a pile or of an object exempt from supporting it.
    static bool IsStaticSupport(const engine::Collider& collider, std::uint32_t layers);

private:
    PileSupportSampler(const engine::Transform& pile, const GranularCoinPileSettings& settings);

    struct Span {
        float base;
        float top;
    };

    void SampleColumn(int column, std::vector<engine::Collider*>& colliders, std::vector<float>& bases,
                      std::vector<float>& ceilings);
    void SampleCollider(engine::Collider& collider, const engine::Vector3& centre);
    bool HasBroadSupport(engine::Collider& collider, const engine::RaycastHit& hit) const;
    float LocalHeight(const engine::Vector3& world) const;

    const engine::Transform& _pile;
    const GranularCoinPileSettings& _settings;
    engine::Vector3 _up;
    float _height;
    float _castLength;
    std::array<engine::Vector3, 8> _ring;
    std::vector<Span> _spans;
    std::vector<float> _floors;
    std::vector<float> _ceilings;
};

} // namespace velmora
