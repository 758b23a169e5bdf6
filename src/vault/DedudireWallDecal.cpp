/*
 * Writes one tint into a renderer's property block; configuring an inactive component only stores
 * the values, and OnEnable applies them later.
 */
#include "vault/DedudireWallDecal.h"

#include "engine/core/GameObject.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Renderer.h"

namespace velmora {

// Defined here because the unique_ptr member needs the complete MaterialPropertyBlock type, which
// the header only forward-declares.
DedudireWallDecal::DedudireWallDecal() = default;
DedudireWallDecal::~DedudireWallDecal() = default;

void DedudireWallDecal::Configure(const engine::Color& color, engine::Renderer* renderer) {
    _decalColor = color;
    _decalRenderer = renderer;
    if (IsActiveAndEnabled()) {
        ApplyColor();
    }
}

void DedudireWallDecal::OnEnable() {
    ApplyColor();
}

void DedudireWallDecal::ApplyColor() {
    // The renderer found is kept, so the search repeats only while the reference is empty.
    if (!_decalRenderer) {
        _decalRenderer = GetGameObject().GetComponentInChildren<engine::Renderer>();
    }
    engine::Renderer* renderer = _decalRenderer.Get();
    if (renderer == nullptr) {
        return;
    }
    if (!_properties) {
        _properties = std::make_unique<engine::MaterialPropertyBlock>();
    }
    renderer->GetPropertyBlock(*_properties);
    _properties->SetColor("_BaseColor", _decalColor);
    _properties->SetColor("_Color", _decalColor);
    renderer->SetPropertyBlock(*_properties);
}

} // namespace velmora
