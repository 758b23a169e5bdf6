#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Material;
class SkinnedMeshRenderer;
class Transform;
} // namespace engine

namespace velmora {

/// One translucent glove of the ghost hands: it swoops down onto its target, closes at the grab and rises again,
/// fading in and out. Main thread only.
class GhostGloveVisual : public engine::Component {
public:
    /// Seconds from the start of a swoop to the grab, and of the whole swoop.
    static constexpr float GrabDelay = 0.22f;
    static constexpr float Duration = 0.56f;
    /// Seconds a cancelled glove takes to fade out.
    static constexpr float CancelFade = 0.14f;

    /// Height above the target `t` seconds into a swoop: 0.42 m down to 0.12 m at the grab, up to 0.46 m at the end.
    static float Height(float t);

    /// Builds the glove from `templatePath` (empty: the resource "GhostHands/GhostGlove"); a missing model or
    /// surface material logs its error and leaves the glove invisible.
    void Build(const std::string& templatePath);
    /// Starts a swoop onto `target` facing along `facing` (flattened); odd slots are mirrored.
    void Appear(const engine::Vector3& target, const engine::Vector3& facing, int index, float now);
    /// Places, closes and fades the glove for game time `now`; hides it outside its swoop.
    void Pose(float now);
    /// Fades the glove out from `now`, once per swoop.
    void Cancel(float now);
    /// The swoop runs and the glove is not fading out.
    bool Busy(float now) const;
    void SetOpacity(float opacity);
    float Opacity() const { return _opacity; }
    const engine::Vector3& Target() const { return _target; }
    /// Where the grabbed coins fly: the glove's own object.
    engine::GameObject& Intake() { return GetGameObject(); }

    void OnDestroy() override;

private:
    bool Cancelled() const { return _cancelAt >= _grabAt; }

    engine::Transform* _body = nullptr;
    std::vector<std::shared_ptr<engine::Material>> _ghostMaterials;
    std::vector<engine::Color> _materialColors;
    std::vector<engine::SkinnedMeshRenderer*> _deforming;
    engine::Vector3 _target{0.0f};
    float _grabAt = -100.0f;
    float _cancelAt = -100.0f;
    float _cancelOpacity = 0.0f;
    engine::Quaternion _worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    int _index = 0;
    float _opacity = 0.0f;
};

} // namespace velmora
