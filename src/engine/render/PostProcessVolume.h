#pragma once

#include "engine/core/Component.h"
#include "engine/render/PostProcessProfile.h"

#include <memory>

namespace engine {

class Camera;

/// Applies a post-processing profile to cameras with post-processing on whose volume layer mask holds this
/// object's layer: everywhere when global, else while the camera is inside the volume's box (centred on the object,
/// `Size` scaled by the object's scale) or within `BlendDistance` of it, fading out over that distance.
/// Volumes blend in increasing priority, each active setting pulled towards its value by the volume's weight.
class PostProcessVolume : public Component {
public:
    bool IsGlobal() const { return _isGlobal; }
    void SetIsGlobal(bool global) { _isGlobal = global; }
    float Priority() const { return _priority; }
    void SetPriority(float priority) { _priority = priority; }
    /// 0..1.
    float Weight() const { return _weight; }
    void SetWeight(float weight);
    /// Box size in the object's local units, for local volumes.
    const Vector3& Size() const { return _size; }
    void SetSize(const Vector3& size) { _size = size; }
    /// Metres outside the box over which a local volume fades out.
    float BlendDistance() const { return _blendDistance; }
    void SetBlendDistance(float metres) { _blendDistance = metres < 0.0f ? 0.0f : metres; }

    const std::shared_ptr<PostProcessProfile>& Profile() const { return _profile; }
    void SetProfile(std::shared_ptr<PostProcessProfile> profile) { _profile = std::move(profile); }

    /// How much this volume applies at a camera position: 0..1 (weight included).
    float InfluenceAt(const Vector3& position) const;

    /// The settings that apply to `camera`: defaults (nothing active) when its post-processing is off.
    static PostProcessProfile Evaluate(const Camera& camera);

    void OnEnable() override;
    void OnDisable() override;

private:
    bool _isGlobal = true;
    float _priority = 0.0f;
    float _weight = 1.0f;
    Vector3 _size{1.0f, 1.0f, 1.0f};
    float _blendDistance = 0.0f;
    std::shared_ptr<PostProcessProfile> _profile;
};

} // namespace engine
