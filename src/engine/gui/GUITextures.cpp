#include "engine/gui/GUI.h"

#include "engine/gui/GuiPainter.h"
#include "engine/render/Texture.h"

namespace engine::gui {

void GUI::DrawTexture(const Rect& position, const std::shared_ptr<Texture>& texture, ScaleMode scaleMode,
                      float imageAspect, const Color& tint, float borderRadius) {
    if (texture == nullptr || !GuiPainter::IsPainting() || position.width <= 0.0f || position.height <= 0.0f) {
        return;
    }
    const float aspect =
        imageAspect > 0.0f ? imageAspect : static_cast<float>(texture->Width()) / static_cast<float>(texture->Height());
    const float rectAspect = position.width / position.height;
    Rect shown = position;
    Rect uv = GuiPainter::FullTexture;
    if (scaleMode == ScaleMode::ScaleToFit) {
        if (rectAspect > aspect) {
            shown.width = position.height * aspect;
            shown.x += (position.width - shown.width) * 0.5f;
        } else {
            shown.height = position.width / aspect;
            shown.y += (position.height - shown.height) * 0.5f;
        }
    } else if (scaleMode == ScaleMode::ScaleAndCrop) {
        if (rectAspect > aspect) {
            uv.height = aspect / rectAspect;
            uv.y = (1.0f - uv.height) * 0.5f;
        } else {
            uv.width = rectAspect / aspect;
            uv.x = (1.0f - uv.width) * 0.5f;
        }
    }
    GuiPainter::Quad(shown, tint * color(), texture, uv, borderRadius, GuiDrawnKind::Texture);
}

void GUI::DrawTextureWithTexCoords(const Rect& position, const std::shared_ptr<Texture>& texture,
                                   const Rect& texCoords) {
    if (texture == nullptr) {
        return;
    }
    GuiPainter::Quad(position, color(), texture, texCoords, 0.0f, GuiDrawnKind::Texture);
}

} // namespace engine::gui
