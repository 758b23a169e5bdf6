/*
 * Turns the comic drawing calls into fills on the raster painter: Shape adds the ink rim, Line
 * becomes a stroke passed through Shape and so gets the same rim, while Flat and Highlight fill
 * without one.
 */
#include "presentation/ui/art/ComicArt.h"

#include "engine/render/Texture2D.h"

namespace velmora {

using engine::gui::RasterPaint;
using engine::gui::RasterShape;

ComicArt::ComicArt(int width, int height, float outline) : _painter(width, height), _outline(outline) {}

void ComicArt::Shape(const RasterShape& shape, const RasterPaint& paint) {
    _painter.FillOutlined(shape, paint, Ink, _outline);
}

void ComicArt::Flat(const RasterShape& shape, const RasterPaint& paint, float opacity) {
    _painter.Fill(shape, paint, opacity);
}

void ComicArt::Line(std::vector<engine::Vector2> points, float width, const engine::Color& color) {
    Shape(RasterShape::Stroke(std::move(points), width), color);
}

void ComicArt::Highlight(const RasterShape& shape, float opacity) {
    _painter.Fill(shape, engine::Color::White, opacity);
}

} // namespace velmora
