#pragma once

#include "tools/IPickupFixture.h"

#include "engine/core/Component.h"
#include "engine/core/Weak.h"
#include "engine/math/Vector.h"

namespace velmora {

class CoinFieldManager;
class GameProgressManager;

/// At the buried workshop: every 0.5 s of game time it looks whether the coins in front of the entrance were dug
/// away, and then tells the run state once that the workshop was discovered (saved with the run). Does nothing
/// while the coin field or the run state is missing. The workshop under its object is a pickup fixture: the player
/// reaches through it to the coins around it.
class BuriedDiscovery : public engine::Component, public IPickupFixture {
public:
    /// Seconds of game time between checks.
    static constexpr float CheckInterval = 0.5f;

    /// What the entrance check found at the entrance point.
    struct EntranceSample {
        /// The entrance point lies over a column of the coin field.
        bool overField = false;
        /// World heights, metres: the column's coin surface and the entrance point.
        float surfaceHeight = 0.0f;
        float entranceHeight = 0.0f;
        /// Share of the coins left within the sample radius, 0..1.
        float density = 1.0f;
    };

    /// Whether the entrance counts as dug free: outside the field at once; over it when the surface lies at most
    /// `clearance` metres above the entrance point, else when the density is at most `threshold`.
    static bool IsEntranceFree(const EntranceSample& sample, float clearance, float threshold);

    /// Binds the coin field and the run state.
    void Initialize(CoinFieldManager* field, GameProgressManager* progress);
    /// Scene authoring: the sample radius (metres, at least 0.5) and the density threshold (clamped to 0.05..0.95).
    void Configure(float radius, float densityThreshold);

    void Update() override;

private:
    engine::Weak<CoinFieldManager> _field;
    engine::Weak<GameProgressManager> _progress;
    float _sampleRadius = 2.35f;
    float _threshold = 0.56f;
    float _entranceClearance = 0.2f;
    engine::Vector3 _entranceOffset{0.0f, 0.45f, -2.0f};
    double _nextCheck = 0.0;
};

} // namespace velmora
