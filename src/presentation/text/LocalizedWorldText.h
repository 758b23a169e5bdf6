#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Weak.h"
#include "engine/render/Material.h"

#include <memory>
#include <string>
#include <vector>

namespace engine::gui {
class Font;
class TextMesh;
} // namespace engine::gui

namespace velmora {

/// Put on a 3D text mesh whose English text translates: while enabled it shows the translation in a font for its
/// script and follows language changes; when disabled it gives the mesh back its English text, font and
/// materials. A text another component writes meanwhile is taken as the new English text after the frame's
/// updates.
class LocalizedWorldText : public engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Refresh();
    void AfterAllUpdates();
    void RestoreMaterials();

    engine::Weak<engine::gui::TextMesh> _mesh;
    std::string _english;
    /// The text this component last wrote to the mesh.
    std::string _displayed;
    std::shared_ptr<engine::gui::Font> _sourceFont;
    /// The mesh's own materials, as found before the first translation.
    std::vector<std::shared_ptr<engine::Material>> _sourceMaterials;
    bool _capturedFont = false;
    engine::Subscription _changed;
    engine::Subscription _afterUpdates;
};

} // namespace velmora
