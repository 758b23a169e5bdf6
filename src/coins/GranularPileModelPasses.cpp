#include "coins/GranularPileModel.h"

#include <algorithm>
#include <cstdint>

namespace velmora {

namespace {

// Seconds the poses ease after every change of the coin distribution.
constexpr float PoseEaseSeconds = 0.4f;
// Longest step one easing pass applies, seconds.
constexpr float MaximumPoseStep = 0.1f;
// A pass step this long snaps every coin to rest.
constexpr float SnapStep = 1.0f;

int Next(int counter) {
    return static_cast<int>(static_cast<std::uint32_t>(counter) + 1u);
}

} // namespace

void GranularPileModel::SettleForSpawn() {
    do {
        Flow();
    } while (_moved > 0);
    _laidAfresh = false;
    ResetPoses();
}

void GranularPileModel::Tick(float dt) {
    if (!(dt > 0.0f) || _disposed) {
        return;
    }
    Flow();
    UpdatePoses(dt);
}

void GranularPileModel::TickInventory() {
    if (_disposed) {
        return;
    }
    Flow();
}

void GranularPileModel::Flow() {
    _moved = 0;
    // A pile known to be at rest stays at rest until its distribution changes.
    if (_settledRevision == _revision) {
        return;
    }
    const std::uint64_t passStart = _world.Changes();
    _system.Flow(_world, _counts, _geometry.Starts(), _layerCounts, _geometry.Bases(), _geometry.Ceilings(), _moved,
                 _size, _pitch, _packedRise, _phase, _flowPassStart);
    _flowPassStart = passStart;
    _phase = Next(_phase);
    if (_moved > 0) {
        AdvanceRevision(1);
    } else {
        _settledRevision = _revision;
    }
}

void GranularPileModel::UpdatePoses(float dt) {
    if (_disposed) {
        return;
    }
    const bool changed = _posedRevision != _revision;
    if (!changed && _poseTimeLeft <= 0.0f) {
        return;
    }
    if (changed) {
        _poseTimeLeft = PoseEaseSeconds;
    }
    _poseTimeLeft = dt > 0.0f ? std::max(0.0f, _poseTimeLeft - dt) : 0.0f;
    RunPosePass(_poseTimeLeft == 0.0f ? SnapStep : std::clamp(dt, 0.0f, MaximumPoseStep));
    if (changed) {
        RunSidePass();
        _world.ClearChanged();
    }
    _posedRevision = _revision;
    _poseRevision = Next(_poseRevision);
}

void GranularPileModel::ResetPoses() {
    std::fill(_poseValid.begin(), _poseValid.end(), std::uint8_t{0});
    _world.MarkAllChanged();
    _posedRevision = -1;
    UpdatePoses(0.0f);
}

void GranularPileModel::RunPosePass(float dt) {
    // A column whose coins did not change and lie at rest would keep every pose, so only the changed columns and
    // those still easing are visited. A column still easing is already listed once.
    _poseVisit.assign(_easingColumns.begin(), _easingColumns.end());
    for (const int column : _world.ChangedColumns()) {
        if (_columnEasing[static_cast<std::size_t>(column)] == 0) {
            _poseVisit.push_back(column);
        }
    }
    _system.Pose(_world, _geometry.Starts(), _layerCounts, _geometry.Bases(), _geometry.Ceilings(), _poses, _positions,
                 _poseValid, _poseVisit, _columnEasing, _size, _pitch, _packedRise, dt, _firstId);
    _easingColumns.clear();
    // The update that runs this pass raises the pose revision to the next value.
    const int revision = Next(_poseRevision);
    for (const int column : _poseVisit) {
        _columnPoseRevisions[static_cast<std::size_t>(column)] = revision;
        if (_columnEasing[static_cast<std::size_t>(column)] != 0) {
            _easingColumns.push_back(column);
        }
    }
}

void GranularPileModel::RunSidePass() {
    _system.Sides(_world, _geometry.Starts(), _layerCounts, _geometry.Bases(), _geometry.Ceilings(), _sidePoses,
                  _sideStarts, _world.ChangedColumns(), _size, _pitch, _packedRise);
}

} // namespace velmora
