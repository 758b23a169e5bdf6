#pragma once

#include "mine/MineDepositForm.h"

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector.h"

#include <string>
#include <vector>

namespace velmora {

/// One authored deposit of the mine: an outline in its own horizontal plane (offset from the object's position and
/// turned by `heading`), with a size, depth and noise. It answers how far inside it a floor point lies and how much
/// of the stock belongs there. The public fields are scene data.
class MineCoinDeposit : public engine::Component {
public:
    /// Unique name; the field visits deposits in ordinal order of it.
    std::string stableId;
    /// Size of the deposit (m).
    float radius = 2.8f;
    /// Multiplier of the starting weight.
    float weight = 1.0f;
    /// Per-axis scale of the shape in the local plane.
    engine::Vector2 stretch{1.0f, 1.0f};
    /// Turn of the local plane about the vertical (degrees; 90 carries local +y onto world +x).
    float heading = 0.0f;
    /// Offsets the noise of edge and weight.
    int shapeSeed = 0;
    MineDepositForm form = MineDepositForm::Heap;
    /// Height scale of the weight.
    float depth = 1.0f;
    /// Authored outline in the local plane, used when it has more than two points.
    std::vector<engine::Vector2> outline;
    /// Amplitude of the edge noise (m).
    float edgeVariation = 0.2f;

    /// How far outside its edge the deposit is still sampled (m).
    float Apron() const;
    /// `outline` when it has more than two points, else the form's preset for `radius`.
    const std::vector<engine::Vector2>& Outline();
    /// For a spill the outline smoothed by two rounds of corner cutting; the outline itself otherwise.
    const std::vector<engine::Vector2>& Contour();
    /// The region the field samples; flat in y (only x and z are used).
    engine::Bounds SamplingBounds();
    /// The world point in the local plane.
    engine::Vector2 ToLocal(const engine::Vector3& world) const;
    /// The local point on the deposit's level in the world.
    engine::Vector3 ToWorld(const engine::Vector2& local) const;
    /// Metres inside the edge: positive inside, negative outside.
    float SignedDistance(const engine::Vector2& local);
    /// The unnormalised stock weight at a point whose signed distance is `inside`.
    float StartingWeight(const engine::Vector2& local, float inside) const;

    /// The preset outline of `shape`, each point scaled by `size` x 0.65.
    static std::vector<engine::Vector2> Preset(MineDepositForm shape, float size);

private:
    engine::Vector2 SafeStretch() const;

    std::vector<engine::Vector2> _preset;
    MineDepositForm _presetForm = MineDepositForm::Heap;
    float _presetRadius = -1.0f;
    std::vector<engine::Vector2> _contour;
    std::vector<engine::Vector2> _contourSource;
};

} // namespace velmora
