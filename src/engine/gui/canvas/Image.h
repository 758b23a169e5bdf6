#pragma once

#include "engine/gui/canvas/Graphic.h"

namespace engine::gui {

/// A texture (or, without one, a plain colour) stretched over its node's rectangle, tinted by its colour. A fully
/// transparent image is a way to make an area receive pointers.
class Image : public Graphic {
public:
    const std::shared_ptr<Texture>& GetTexture() const { return _texture; }
    void SetTexture(std::shared_ptr<Texture> texture);
    std::shared_ptr<Texture> MainTexture() const override { return _texture; }

private:
    std::shared_ptr<Texture> _texture;
};

} // namespace engine::gui
