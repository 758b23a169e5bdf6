/*
 * Hands the pile's model, transform and settings to the instanced drawing, and adds the falling
 * coins of an ending refill. RefreshInstances brings the instances up to date with the model; Draw
 * then submits them for one camera, and its checks are what lets DrawEndingRain use the model and
 * material untested.
 */
#include "coins/GranularCoinPile.h"

#include "engine/core/GameObject.h"
#include "engine/core/Profiler.h"
#include "engine/render/Graphics.h"

namespace velmora {

void GranularCoinPile::RefreshInstances() {
    if (!_model) {
        return;
    }
    VELMORA_PROFILE("Velmora.Pile.Instances");
    const engine::Transform& transform = GetTransform();
    _drawing.Refresh(*_model, transform.LocalToWorldMatrix(), transform.Rotation(), _settings);
}

void GranularCoinPile::Draw(engine::Camera* camera) {
    if (!_model || !_settings.coinMesh || !_settings.coinMaterial) {
        return;
    }
    DrawEndingRain(camera);
    _drawing.Draw(camera, GetGameObject().Layer(), _settings);
}

void GranularCoinPile::DrawEndingRain(engine::Camera* camera) {
    if (_endingRainCount <= 0) {
        return;
    }
    const engine::Transform& transform = GetTransform();
    const engine::Vector3 scale = transform.LossyScale();
    const float height = _model->InitialSurfaceHeight();
    engine::RenderParams params;
    params.material = _settings.coinMaterial;
    params.layer = GetGameObject().Layer();
    params.camera = camera;
    params.shadowCastingMode = engine::ShadowCastingMode::Off;
    params.receiveShadows = true;
    // The rain falls from above the pile's surface: the bounds reach 16 units over it and a unit past each side.
    const engine::Vector3 extents =
        engine::Vector3{_model->Width() + 2.0f, height + 16.0f, _model->Depth() + 2.0f} * glm::abs(scale) * 0.5f;
    // With unit scale and a surface height of 2, the box is centred at y = 1 with a half-height of
    // 9, so it spans -8 to 10.
    params.worldBounds = engine::Bounds{transform.TransformPoint({0.0f, height * 0.5f, 0.0f}), extents};
    // The buffer keeps its full budget size, so the span is cut to the entries filled by the last
    // SetEndingFill.
    engine::Graphics::RenderMeshInstanced(
        params, _settings.coinMesh, 0,
        std::span<const engine::Matrix4x4>(_endingRain.data(), static_cast<std::size_t>(_endingRainCount)));
}

} // namespace velmora
