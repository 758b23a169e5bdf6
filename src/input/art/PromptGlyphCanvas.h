#pragma once

#include "engine/gui/raster/RasterPainter.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Texture2D;
}

namespace velmora {

/// One prompt glyph being drawn: 64 × 64 pixels (origin top-left, y down), shapes in light colours on a
/// transparent ground so the interface's tint shows through, and lettering laid over them last.
class PromptGlyphCanvas {
public:
    static constexpr int Size = 64;
    /// The light of every face and the dark of letters and symbols cut into it.
    static constexpr engine::Color Light{0.97f, 0.96f, 0.93f, 1.0f};
    static constexpr engine::Color Dark{0.11f, 0.1f, 0.09f, 1.0f};

    PromptGlyphCanvas();

    engine::gui::RasterPainter& Painter() { return _painter; }
    /// Letters `text` in bold, centred on `centre`, `pixelSize` tall or smaller so it fits `maxWidth`.
    void Letter(const std::string& text, engine::Vector2 centre, float pixelSize, float maxWidth,
                const engine::Color& color = Dark);
    /// The finished picture.
    std::shared_ptr<engine::Texture2D> ToTexture() const;

private:
    struct Lettering {
        std::string text;
        engine::Vector2 centre;
        float pixelSize;
        float maxWidth;
        engine::Color color;
    };

    engine::gui::RasterPainter _painter;
    std::vector<Lettering> _letters;
};

} // namespace velmora
