/*
 * Paints the pointer as one gradient polygon with a glint on top, using HotspotX for both tip
 * coordinates, which holds while HotspotX equals HotspotY.
 */
#include "presentation/ui/art/PointerArt.h"

#include "presentation/ui/art/ComicArt.h"

namespace velmora {

std::shared_ptr<engine::Texture2D> PointerArt::Paint() {
    using engine::gui::RasterPaint;
    using engine::gui::RasterShape;
    ComicArt art(Size, Size, 2.0f);
    const float tip = static_cast<float>(HotspotX);
    const RasterShape arrow = RasterShape::Polygon(
        {{tip, tip}, {tip, 24.0f}, {8.5f, 19.0f}, {12.5f, 27.5f}, {16.5f, 25.5f}, {12.5f, 17.5f}, {20.0f, 17.5f}});
    art.Shape(arrow, RasterPaint::Linear({tip, tip}, engine::Color{1.0f, 0.86f, 0.42f, 1.0f}, {14.0f, 26.0f},
                                         engine::Color{0.93f, 0.62f, 0.16f, 1.0f}));
    // Lies 1.5 pixels inside the left edge, from y 7 to 15.
    art.Highlight(RasterShape::Stroke({{tip + 1.5f, tip + 4.0f}, {tip + 1.5f, 15.0f}}, 1.2f), 0.55f);
    return art.Texture();
}

} // namespace velmora
