#pragma once

#include "presentation/IPromptGlyphs.h"

namespace velmora {

/// `InputPrompts` behind the presentation layer's prompt-glyph seam, so the kit's action buttons draw the glyph
/// of the current binding.
class InputPromptGlyphs final : public IPromptGlyphs {
public:
    /// The one instance.
    static InputPromptGlyphs& Shared();
    /// Registers the shared instance with `PresentationServices`.
    static void Register();

    const engine::Texture2D* Get(const std::string& key) override;
    void Draw(const engine::Rect& rect, const std::string& key) override;
};

} // namespace velmora
