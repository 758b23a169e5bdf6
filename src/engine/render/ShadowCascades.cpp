/*
 * Cuts the view into depth slices, wraps each in a sphere and fits an orthographic map along the
 * light around it. The slices run outwards from the near plane, each starting where the one before
 * ended, and their maps become tiles of one square atlas. Each cascade carries the matrices for
 * drawing its tile and for sampling it.
 */
#include "engine/render/ShadowCascades.h"

#include "engine/math/Mathf.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

// Entries past the count are 1. With 4 cascades over 100 m, they end at 6.7, 20, 46.7 and 100 m.
std::array<float, MaxShadowCascades> CascadeSplitFractions(int cascadeCount) {
    switch (std::clamp(cascadeCount, 1, MaxShadowCascades)) {
    case 1:
        return {1.0f, 1.0f, 1.0f, 1.0f};
    case 2:
        return {0.25f, 1.0f, 1.0f, 1.0f};
    case 3:
        return {0.1f, 0.3f, 1.0f, 1.0f};
    default:
        return {0.067f, 0.2f, 0.467f, 1.0f};
    }
}

ShadowLayout ComputeShadowCascades(const ShadowView& view, const Vector3& lightDirection, int cascadeCount,
                                   float shadowDistance, int resolution) {
    ShadowLayout layout;
    const int count = std::clamp(cascadeCount, 1, MaxShadowCascades);
    layout.atlasSize = std::clamp(resolution, 256, 8192);
    const int tile = count == 1 ? layout.atlasSize : layout.atlasSize / 2;
    const std::array<float, MaxShadowCascades> splits = CascadeSplitFractions(count);

    const Vector3 direction = Vec3::Normalize(lightDirection);
    // A nearly vertical light is almost parallel to Up, which would leave the roll of the rotation
    // undefined, so Forward takes its place.
    const Quaternion lightRotation =
        Quat::LookRotation(direction, std::abs(direction.y) > 0.99f ? Vec3::Forward : Vec3::Up);
    const Vector3 forward = view.rotation * Vec3::Forward;
    const Vector3 right = view.rotation * Vec3::Right;
    const Vector3 up = view.rotation * Vec3::Up;
    const float tanY = std::tan(view.fieldOfViewDegrees * 0.5f * Mathf::Deg2Rad);
    const float tanX = tanY * view.aspect;

    float sliceNear = view.nearDistance;
    for (int i = 0; i < count; ++i) {
        // The extra centimetre keeps a slice from being empty when its near end already lies past
        // the wanted split.
        const float sliceFar = std::max(shadowDistance * splits[static_cast<std::size_t>(i)], sliceNear + 0.01f);
        // The sphere through the slice's corners, centred on the view axis.
        Vector3 corners[8];
        int corner = 0;
        for (float depth : {sliceNear, sliceFar}) {
            for (float sx : {-1.0f, 1.0f}) {
                for (float sy : {-1.0f, 1.0f}) {
                    corners[corner++] =
                        view.position + forward * depth + right * (sx * tanX * depth) + up * (sy * tanY * depth);
                }
            }
        }
        Vector3 center{0.0f};
        for (const Vector3& point : corners) {
            center += point / 8.0f;
        }
        // Slice depths, field of view and aspect alone set the radius, so turning the camera does
        // not change it beyond rounding.
        float radius = 0.0f;
        for (const Vector3& point : corners) {
            radius = std::max(radius, Vec3::Distance(point, center));
        }
        radius = std::ceil(radius * 16.0f) / 16.0f; // a radius that changes in steps keeps the texel size steady

        const float texel = 2.0f * radius / static_cast<float>(tile);
        // Snapping is done in the light's space, where x and y run along the map's texels; z is
        // left as it is.
        Vector3 local = Quat::Inverse(lightRotation) * center;
        local.x = std::floor(local.x / texel) * texel;
        local.y = std::floor(local.y / texel) * texel;
        center = lightRotation * local;

        ShadowCascade cascade;
        cascade.sphereCenter = center;
        cascade.sphereRadius = radius;
        cascade.splitDistance = sliceFar;
        // The eye sits ShadowCasterReach before the sphere, so the sphere fills depths 100 to 100
        // + 2 * radius, and the far plane below touches its back.
        const Vector3 eye = center - direction * (radius + ShadowCasterReach);
        cascade.worldToView = Mat4::LookAtView(eye, lightRotation);
        cascade.viewToClip = glm::orthoLH_NO(-radius, radius, -radius, radius, 0.0f, 2.0f * radius + ShadowCasterReach);
        const int column = count == 1 ? 0 : i % 2;
        const int row = count == 1 ? 0 : i / 2;
        cascade.viewport = PixelRect{column * tile, row * tile, tile, tile};
        const float scale = static_cast<float>(tile) / static_cast<float>(layout.atlasSize);
        // Maps clip -1..1 into this tile and depth to 0..1. In column 1 of a 2 x 2 grid the factor
        // is 0.25 and the offset 0.75, so x runs from 0.5 to 1.
        Matrix4x4 toAtlas{1.0f};
        toAtlas[0][0] = 0.5f * scale;
        toAtlas[1][1] = 0.5f * scale;
        toAtlas[2][2] = 0.5f;
        toAtlas[3] = Vector4{(0.5f + column) * scale, (0.5f + row) * scale, 0.5f, 1.0f};
        cascade.worldToAtlas = toAtlas * cascade.viewToClip * cascade.worldToView;
        layout.cascades.push_back(cascade);
        sliceNear = sliceFar;
    }
    return layout;
}

} // namespace engine
