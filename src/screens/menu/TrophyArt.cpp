/*
 * Paints a 64-pixel trophy from vector shapes, layer by layer from the handles to the glint, and
 * registers that painting as a generated texture; later shapes cover earlier ones, so their order
 * matters.
 */
#include "screens/menu/TrophyArt.h"

#include "screens/menu/MainMenuUI.h"

#include "engine/gui/raster/RasterPainter.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"

namespace velmora {

using engine::Color;
using engine::Rect;
using engine::Vector2;
using engine::gui::RasterPaint;
using engine::gui::RasterPainter;
using engine::gui::RasterShape;

std::shared_ptr<engine::Texture2D> TrophyArt::Paint() {
    constexpr Color ink{0.06f, 0.05f, 0.03f, 1.0f};
    // The gradient spans the cup's rim, from x 14 to x 50, going from white to 0.72 grey, so the
    // outlined shapes share one light from the left.
    const RasterPaint light = RasterPaint::Linear(Vector2{14.0f, 0.0f}, Color{1.0f, 1.0f, 1.0f, 1.0f},
                                                  Vector2{50.0f, 0.0f}, Color{0.72f, 0.72f, 0.72f, 1.0f});
    RasterPainter painter(Size, Size);
    // Handles first, so the cup covers their inner ends.
    painter.FillOutlined(RasterShape::Stroke({{17.0f, 14.0f}, {7.0f, 15.0f}, {8.0f, 26.0f}, {20.0f, 32.0f}}, 4.0f),
                         light, ink, 2.0f);
    painter.FillOutlined(RasterShape::Stroke({{47.0f, 14.0f}, {57.0f, 15.0f}, {56.0f, 26.0f}, {44.0f, 32.0f}}, 4.0f),
                         light, ink, 2.0f);
    painter.FillOutlined(
        RasterShape::Polygon(
            {{14.0f, 8.0f}, {50.0f, 8.0f}, {47.0f, 28.0f}, {38.0f, 38.0f}, {26.0f, 38.0f}, {17.0f, 28.0f}}),
        light, ink, 2.5f);
    // The stem runs from y 37 to y 47, overlapping the cup and the plinth by one pixel each, so no
    // gap shows between them.
    painter.FillOutlined(RasterShape::RoundedRect(Rect{28.0f, 37.0f, 8.0f, 10.0f}, 1.5f), light, ink, 2.0f);
    painter.FillOutlined(RasterShape::RoundedRect(Rect{18.0f, 46.0f, 28.0f, 10.0f}, 2.5f), light, ink, 2.5f);
    // A glint on the cup.
    painter.Fill(RasterShape::Stroke({{22.0f, 13.0f}, {23.0f, 25.0f}}, 2.5f),
                 RasterPaint(Color{1.0f, 1.0f, 1.0f, 0.9f}));
    return painter.ToTexture();
}

void TrophyArt::Register() {
    engine::Resources::RegisterGenerator<engine::Texture2D>(MainMenuUI::TrophyResource, [] { return Paint(); });
}

} // namespace velmora
