/*
 * Folds the profiles of the enabled volumes into the one set of settings a camera renders with.
 * Volumes list themselves in RenderRegistry while enabled, and Evaluate reads that list, drops
 * those that don't apply to the camera, sorts the rest by priority and blends each into a default
 * profile. The blend factor comes from InfluenceAt, measured at the camera's position.
 */
#include "engine/render/PostProcessVolume.h"

#include "engine/core/GameObject.h"
#include "engine/math/Bounds.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderRegistry.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

float Mix(float from, float to, float t) {
    return from + (to - from) * t;
}
Color Mix(const Color& from, const Color& to, float t) {
    return Color::Lerp(from, to, t);
}
Vector2 Mix(const Vector2& from, const Vector2& to, float t) {
    return from + (to - from) * t;
}

// An inactive override leaves the result alone. The first active one is mixed from the struct's
// defaults: intensity 0 towards 1 at t 0.5 gives 0.5, and a later volume asking for 3 at 0.5 makes
// it 1.75.
void Blend(BloomSettings& into, const BloomSettings& from, float t) {
    if (!from.active) {
        return;
    }
    into.active = true;
    into.threshold = Mix(into.threshold, from.threshold, t);
    into.intensity = Mix(into.intensity, from.intensity, t);
    into.scatter = Mix(into.scatter, from.scatter, t);
    into.tint = Mix(into.tint, from.tint, t);
}

void Blend(VignetteSettings& into, const VignetteSettings& from, float t) {
    if (!from.active) {
        return;
    }
    into.active = true;
    into.color = Mix(into.color, from.color, t);
    into.center = Mix(into.center, from.center, t);
    into.intensity = Mix(into.intensity, from.intensity, t);
    into.smoothness = Mix(into.smoothness, from.smoothness, t);
}

void Blend(ColorAdjustmentsSettings& into, const ColorAdjustmentsSettings& from, float t) {
    if (!from.active) {
        return;
    }
    into.active = true;
    into.postExposure = Mix(into.postExposure, from.postExposure, t);
    into.contrast = Mix(into.contrast, from.contrast, t);
    into.saturation = Mix(into.saturation, from.saturation, t);
    into.colorFilter = Mix(into.colorFilter, from.colorFilter, t);
}

} // namespace

void PostProcessVolume::SetWeight(float weight) {
    _weight = std::clamp(weight, 0.0f, 1.0f);
}

float PostProcessVolume::InfluenceAt(const Vector3& position) const {
    if (_isGlobal) {
        return _weight;
    }
    const Transform& transform = GetTransform();
    // Only position and scale are read, so rotating the object does not turn the box.
    const Bounds box = Bounds::FromCenterSize(transform.Position(), Vec3::Scale(_size, transform.LossyScale()));
    const float distance = std::sqrt(box.SqrDistance(position));
    if (distance <= 0.0f) {
        return _weight;
    }
    // With a blend distance of 0, any point outside the box returns here, before the division
    // below.
    if (distance >= _blendDistance) {
        return 0.0f;
    }
    // Weight 0.8 at 1 m outside with a blend distance of 4 gives 0.6.
    return _weight * (1.0f - distance / _blendDistance);
}

PostProcessProfile PostProcessVolume::Evaluate(const Camera& camera) {
    PostProcessProfile result;
    if (!camera.RenderPostProcessing()) {
        return result;
    }
    std::vector<const PostProcessVolume*> volumes;
    for (const PostProcessVolume* volume : RenderRegistry::Volumes()) {
        // The layer is a bit index: layer 3 tests mask bit 8.
        const int layerBit = 1 << volume->GetGameObject().Layer();
        if (volume->_profile && volume->IsActiveAndEnabled() && (camera.VolumeLayerMask() & layerBit) != 0) {
            volumes.push_back(volume);
        }
    }
    // Later volumes override earlier ones, and the stable sort keeps registry order among equal
    // priorities.
    std::stable_sort(volumes.begin(), volumes.end(), [](const PostProcessVolume* a, const PostProcessVolume* b) {
        return a->_priority < b->_priority;
    });
    const Vector3 eye = camera.GetTransform().Position();
    for (const PostProcessVolume* volume : volumes) {
        const float t = volume->InfluenceAt(eye);
        // Blending at 0 would still mark the overrides active, so such volumes are skipped.
        if (t <= 0.0f) {
            continue;
        }
        Blend(result.bloom, volume->_profile->bloom, t);
        Blend(result.vignette, volume->_profile->vignette, t);
        Blend(result.colorAdjustments, volume->_profile->colorAdjustments, t);
    }
    return result;
}

void PostProcessVolume::OnEnable() {
    RenderRegistry::Add(RenderRegistry::Volumes(), this);
}

void PostProcessVolume::OnDisable() {
    RenderRegistry::Remove(RenderRegistry::Volumes(), this);
}

} // namespace engine
