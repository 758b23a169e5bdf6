/*
 * Draws a button's symbol as a set of straight strokes, each a quad of its own. OnPopulateMesh
 * creates a GlyphPen for the node's current size and screen scale, and Draw picks the strokes by
 * action name; polylines, boxes and rings all end up in GlyphPen::Line. That is where end points
 * are snapped and widths rounded to whole pixels, so a new shape needs nothing more than grid
 * coordinates.
 */
#include "input/touch/art/VaultControlGlyph.h"

#include "engine/gui/canvas/RectTransform.h"
#include "engine/gui/canvas/VertexHelper.h"
#include "input/touch/art/MobilePixelMetric.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>

namespace velmora {

namespace {

// Widths are in the node's local units, not grid units, so a larger icon gets longer strokes but
// not thicker ones.
constexpr float StrokeWidth = 2.3f;
constexpr float RingStrokeWidth = 2.0f;
constexpr float MinStrokePixels = 2.0f;
constexpr int RingSteps = 24;
constexpr float GridUnits = 40.0f;

/// Strokes on the glyph grid (x right, y up, origin at the node's centre), one snapped quad per line.
class GlyphPen {
public:
    // `_scale` is read from `_grid`, so `_grid` must stay declared before it. A grid unit is 46 /
    // 40 = 1.15 local units on a 46-unit icon and 34 / 40 = 0.85 on a 34-unit one.
    GlyphPen(engine::gui::VertexHelper& mesh, const engine::gui::RectTransform& node, engine::Rect rect,
             engine::Color32 colour)
        : _mesh(mesh), _grid(node), _colour(colour),
          _scale(_grid.Scale()), _origin{rect.x + rect.width / 2.0f, rect.y + rect.height / 2.0f},
          _unit(std::min(rect.width, rect.height) / GridUnits) {}

    void Line(float ax, float ay, float bx, float by, float width = StrokeWidth) {
        const engine::Vector2 a = _grid.Snap(_origin + _unit * engine::Vector2{ax, ay});
        const engine::Vector2 b = _grid.Snap(_origin + _unit * engine::Vector2{bx, by});
        // At 3 pixels per unit the default width gives 6.9, rounded to 7 pixels; at 0.5 it gives
        // 1.15, which rounds to 1 and is raised to 2.
        const float pixels = std::max(std::nearbyint(_scale * width), MinStrokePixels);
        const float thickness = pixels / _scale;
        const engine::Vector2 along = b - a;
        const float length = glm::length(along);
        // Snapping can pull both ends of a short line onto one pixel. The fixed normal then avoids
        // dividing by zero, and the quad simply has no area.
        const engine::Vector2 normal =
            length > 0.0f ? engine::Vector2{-along.y, along.x} / length : engine::Vector2{0.0f, 1.0f};
        const engine::Vector2 half = normal * (thickness / 2.0f);
        const int first = _mesh.CurrentVertCount();
        // The corners go round the quad in order, which the two triangles rely on to share the
        // diagonal from the first corner to the third.
        for (const engine::Vector2& corner : {a - half, a + half, b + half, b - half}) {
            _mesh.AddVert({corner.x, corner.y, 0.0f}, _colour);
        }
        _mesh.AddTriangle(first, first + 1, first + 2);
        _mesh.AddTriangle(first, first + 2, first + 3);
    }

    void Polyline(std::initializer_list<engine::Vector2> points, float width = StrokeWidth) {
        // Points into the list's own array, which lives until the call ends; it stays null for the
        // first point, so a list of one point draws nothing.
        const engine::Vector2* previous = nullptr;
        for (const engine::Vector2& point : points) {
            if (previous != nullptr) {
                Line(previous->x, previous->y, point.x, point.y, width);
            }
            previous = &point;
        }
    }

    void Ring(float x, float y, float radius) {
        const auto point = [&](int step) {
            // Twelve steps make half a turn, so each is 15 degrees and the 24 of RingSteps close
            // the circle; the two numbers must change together.
            const float angle = static_cast<float>(step) * std::numbers::pi_v<float> / 12.0f;
            return engine::Vector2{x + radius * std::cos(angle), y + radius * std::sin(angle)};
        };
        for (int i = 0; i < RingSteps; ++i) {
            const engine::Vector2 a = point(i);
            // The next segment starts from the same computed point, so both ends snap to the same
            // pixel and the joints stay together.
            const engine::Vector2 b = point(i + 1);
            Line(a.x, a.y, b.x, b.y, RingStrokeWidth);
        }
    }

    // The first corner is repeated at the end to draw the fourth side.
    void Box(float x, float y, float w, float h) { Polyline({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}, {x, y}}); }

private:
    engine::gui::VertexHelper& _mesh;
    MobilePixelGrid _grid;
    engine::Color32 _colour;
    float _scale;
    engine::Vector2 _origin;
    float _unit;
};

// The grid reaches 20 units either way from the centre, and the points below stay within 18 to
// leave room for the stroke. Names are matched exactly, including case.
void Draw(GlyphPen& pen, const std::string& symbol) {
    if (symbol == "Jump") {
        pen.Line(0, -13, 0, 13);
        pen.Line(0, 13, -9, 3);
        pen.Line(0, 13, 9, 3);
        pen.Line(-13, -14, 13, -14);
    } else if (symbol == "Pause") {
        pen.Box(-10, -13, 5, 26);
        pen.Box(5, -13, 5, 26);
    } else if (symbol == "Grenade") {
        pen.Ring(0, -3, 12);
        // The ring's top is at -3 + 12 = 9, so the box stands directly on it.
        pen.Box(-4, 9, 8, 6);
        pen.Polyline({{4, 15}, {11, 15}, {14, 10}});
    } else if (symbol == "Interact") {
        pen.Ring(0, 9, 7);
        // A vertical diameter of the ring, which spans 9 - 7 = 2 to 9 + 7 = 16.
        pen.Line(0, 16, 0, 2);
        pen.Polyline({{-13, -8}, {-13, -16}, {13, -16}, {13, -8}});
        pen.Line(0, 1, 0, -9);
        pen.Polyline({{-5, -4}, {0, -9}, {5, -4}});
    } else if (symbol == "NextTool") {
        pen.Polyline({{-7, 13}, {7, 0}, {-7, -13}});
    } else if (symbol == "PreviousTool") {
        pen.Polyline({{7, 13}, {-7, 0}, {7, -13}});
    } else if (symbol == "QuickBuy") {
        pen.Ring(-3, 1, 12);
        pen.Line(-3, 8, -3, -6);
        pen.Line(-7, 5, 1, 5);
        pen.Line(-7, -3, 1, -3);
        pen.Line(10, -8, 18, -8);
        pen.Line(14, -4, 14, -12);
    } else if (symbol == "Relocate") {
        pen.Box(-10, -13, 20, 17);
        pen.Polyline({{-10, 4}, {0, 10}, {10, 4}});
        pen.Polyline({{-15, 11}, {-15, 17}, {-8, 17}});
        pen.Line(-15, 17, -6, 8);
    } else if (symbol == "Secondary" || symbol == "Overdrive") {
        pen.Polyline({{3, 16}, {-9, -1}, {0, -1}, {-3, -16}, {10, 3}, {2, 3}});
    } else if (symbol == "Inventory") {
        pen.Box(-14, -12, 28, 22);
        pen.Polyline({{-6, 10}, {-6, 16}, {6, 16}, {6, 10}});
        pen.Line(-14, 1, 14, 1);
        pen.Box(-3, -3, 6, 7);
    } else if (symbol == "ToolPicker") {
        pen.Line(-13, -13, 12, 12, 3.0f);
        pen.Line(-12, 12, 13, -13, 3.0f);
        pen.Line(5, 16, 15, 6);
        pen.Line(-16, 8, -9, 15);
        pen.Line(-16, 8, -10, 2);
    } else if (symbol == "Proficiencies") {
        pen.Ring(0, 12, 4);
        pen.Ring(-12, -11, 4);
        pen.Ring(12, -11, 4);
        // Starts at the lower edge of the top ring, 12 - 4 = 8, and ends at the hub from which the
        // two branches leave.
        pen.Line(0, 8, 0, 0);
        pen.Line(0, 0, -12, -6);
        pen.Line(0, 0, 12, -6);
    } else {
        pen.Polyline({{-12, -10},
                      {-12, 3},
                      {-7, 3},
                      {-7, 14},
                      {-3, 14},
                      {-3, 2},
                      {0, 2},
                      {0, 16},
                      {4, 16},
                      {4, 2},
                      {7, 2},
                      {7, 12},
                      {11, 12},
                      {11, -5},
                      {5, -15},
                      {-6, -15},
                      {-12, -10}});
    }
}

} // namespace

void VaultControlGlyph::OnPopulateMesh(engine::gui::VertexHelper& mesh) {
    // The pen appends to the mesh, so strokes from an earlier fill have to go first.
    mesh.Clear();
    GlyphPen pen(mesh, GetRectTransform(), GetPixelAdjustedRect(), engine::Color32::FromColor(GetColor()));
    Draw(pen, symbol);
}

} // namespace velmora
