#include "presentation/text/LocalizedWorldText.h"

#include "presentation/text/GameLocalization.h"
#include "presentation/text/LocalizationFonts.h"

#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/gui/TextMesh.h"

namespace velmora {

void LocalizedWorldText::OnEnable() {
    _mesh = GetGameObject().GetComponent<engine::gui::TextMesh>();
    engine::gui::TextMesh* mesh = _mesh.Get();
    if (mesh == nullptr) {
        return;
    }
    if (!_capturedFont) {
        _sourceFont = mesh->GetFont();
        _sourceMaterials = mesh->SharedMaterials();
        _capturedFont = true;
    }
    if (_english.empty() || mesh->Text() != _displayed) {
        _english = mesh->Text();
    }
    _changed = GameLocalization::Changed().Subscribe([this] { Refresh(); });
    _afterUpdates = engine::PlayerLoop::AddHook(engine::FramePhase::AfterAllUpdates, [this] { AfterAllUpdates(); });
    Refresh();
}

void LocalizedWorldText::OnDisable() {
    _changed.Reset();
    _afterUpdates.Reset();
    engine::gui::TextMesh* mesh = _mesh.Get();
    if (mesh == nullptr) {
        return;
    }
    if (mesh->Text() != _displayed) {
        _english = mesh->Text();
    }
    mesh->SetText(_english);
    mesh->SetFont(_sourceFont);
    RestoreMaterials();
}

void LocalizedWorldText::Refresh() {
    engine::gui::TextMesh* mesh = _mesh.Get();
    if (mesh == nullptr) {
        return;
    }
    _displayed = GameLocalization::Text(_english);
    mesh->SetText(_displayed);
    std::shared_ptr<engine::gui::Font> font =
        LocalizationFonts::ForText(_sourceFont, _displayed, engine::gui::FontStyle::Normal);
    if (mesh->GetFont() == font) {
        return;
    }
    mesh->SetFont(font);
    if (font == _sourceFont) {
        RestoreMaterials();
        return;
    }
    // The rebuild installs the atlas material of the new font; it becomes the mesh's only material.
    mesh->GeneratedMesh();
    std::shared_ptr<engine::Material> atlas = mesh->SharedMaterial();
    mesh->SetSharedMaterials(atlas ? std::vector<std::shared_ptr<engine::Material>>{atlas}
                                   : std::vector<std::shared_ptr<engine::Material>>{});
}

void LocalizedWorldText::AfterAllUpdates() {
    engine::gui::TextMesh* mesh = _mesh.Get();
    if (mesh != nullptr && mesh->Text() != _displayed) {
        _english = mesh->Text();
        Refresh();
    }
}

void LocalizedWorldText::RestoreMaterials() {
    if (engine::gui::TextMesh* mesh = _mesh.Get()) {
        mesh->SetSharedMaterials(_sourceMaterials);
    }
}

} // namespace velmora
