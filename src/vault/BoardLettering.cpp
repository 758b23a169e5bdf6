#include "vault/BoardLettering.h"

#include "engine/core/GameObject.h"
#include "engine/gui/TextMesh.h"
#include "engine/gui/text/Font.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"

namespace velmora {

void BoardLettering::Configure(std::shared_ptr<engine::Material> material) {
    _depthMaterial = std::move(material);
    if (IsActiveAndEnabled()) {
        RefreshAtlas();
    }
}

void BoardLettering::OnEnable() {
    _fontRebuilt = engine::gui::Font::AnyTextureReplaced().Subscribe(
        [this](const engine::gui::Font& font) { OnFontRebuilt(font); });
    RefreshAtlas();
}

void BoardLettering::OnDisable() {
    _fontRebuilt = engine::Subscription{};
    if (_instance) {
        if (auto* text = GetGameObject().GetComponent<engine::gui::TextMesh>()) {
            text->SetMaterialOverride(_depthMaterial);
        }
        _instance.reset();
    }
}

void BoardLettering::OnFontRebuilt(const engine::gui::Font& font) {
    auto* text = GetGameObject().GetComponent<engine::gui::TextMesh>();
    if (text != nullptr && text->GetFont().get() == &font) {
        RefreshAtlas();
    }
}

void BoardLettering::RefreshAtlas() {
    auto* text = GetGameObject().GetComponent<engine::gui::TextMesh>();
    if (text == nullptr || !_depthMaterial) {
        return;
    }
    if (!text->GetFont()) {
        text->SetFont(engine::gui::Font::Default());
    }
    const std::shared_ptr<engine::gui::Font>& font = text->GetFont();
    if (!font) {
        return;
    }
    if (!_instance) {
        _instance = std::make_shared<engine::Material>(*_depthMaterial);
        _instance->SetName(_depthMaterial->Name() + " (lettering)");
    }
    _instance->SetMainTexture(font->Texture());
    text->SetMaterialOverride(_instance);
}

} // namespace velmora
