/*
 * Replaces the texture and requests a rebuild, because BuiltMesh caches the texture too.
 */
#include "engine/gui/canvas/Image.h"

namespace engine::gui {

void Image::SetTexture(std::shared_ptr<Texture> texture) {
    if (texture != _texture) {
        _texture = std::move(texture);
        SetVerticesDirty();
    }
}

} // namespace engine::gui
