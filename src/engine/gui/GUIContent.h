#pragma once

#include <memory>
#include <string>

namespace engine {
class Texture;
}

namespace engine::gui {

/// What a control shows: a text (UTF-8, rich text markup allowed where the style enables it), an image, and a
/// tooltip. Plain value; the image is shared.
struct GUIContent {
    std::string text;
    std::shared_ptr<Texture> image;
    std::string tooltip;

    GUIContent() = default;
    GUIContent(std::string shownText) : text(std::move(shownText)) {}
    GUIContent(const char* shownText) : text(shownText) {}
    GUIContent(std::shared_ptr<Texture> shownImage) : image(std::move(shownImage)) {}
    GUIContent(std::string shownText, std::shared_ptr<Texture> shownImage, std::string tip = {})
        : text(std::move(shownText)), image(std::move(shownImage)), tooltip(std::move(tip)) {}

    /// Empty content.
    static const GUIContent& None();
};

} // namespace engine::gui
