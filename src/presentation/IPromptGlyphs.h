#pragma once

#include "engine/math/Rect.h"

#include <string>

namespace engine {
class Texture2D;
}

namespace velmora {

/// The prompt glyphs of the input layer, which sits above presentation: the input layer implements it and registers
/// it with `PresentationServices`. Without one, no key has a glyph and nothing is drawn.
class IPromptGlyphs {
public:
    virtual ~IPromptGlyphs() = default;

    /// The glyph texture of a prompt key for the device in use; null when there is none.
    virtual const engine::Texture2D* Get(const std::string& key) = 0;
    /// Draws the glyph of a key, or its label when it has no glyph, into a rectangle of the current GUI pass.
    virtual void Draw(const engine::Rect& rect, const std::string& key) = 0;
};

} // namespace velmora
