#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <memory>

namespace engine {
class Material;
namespace gui {
class Font;
}
} // namespace engine

namespace velmora {

/// The lettering of a sign board: makes the 3D text on the same object draw with this board's own copy of
/// `depthMaterial` fed with the font's glyph atlas, so the letters sit in the scene (lit, depth-tested) like the
/// paint on the board. The copy follows the atlas whenever the text's font gets a new atlas texture; boards of
/// other fonts are left alone.
class BoardLettering : public engine::Component {
public:
    /// Scene authoring: the material the lettering is drawn with; refreshes at once.
    void Configure(std::shared_ptr<engine::Material> material);

    /// This board's copy of the material, or null while switched off.
    const std::shared_ptr<engine::Material>& Instance() const { return _instance; }

    void OnEnable() override;
    void OnDisable() override;

private:
    void RefreshAtlas();
    void OnFontRebuilt(const engine::gui::Font& font);

    std::shared_ptr<engine::Material> _depthMaterial;
    std::shared_ptr<engine::Material> _instance;
    engine::Subscription _fontRebuilt;
};

} // namespace velmora
