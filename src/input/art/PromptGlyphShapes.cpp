/*
 * Draws keys, mouse parts and pad buttons as stacked fills on the 64-pixel canvas. A light body
 * goes down first and dark marks follow, so the order of the fills decides what is seen. Captions
 * are queued on the canvas and laid on at the end. Coordinates start at the top left with y
 * growing downwards, which is why upward offsets are negative.
 */
#include "input/art/PromptGlyphShapes.h"

#include <array>

namespace velmora::glyphs {
namespace {

using engine::Rect;
using engine::Vector2;
using engine::gui::RasterShape;

constexpr engine::Color Lip{0.7f, 0.69f, 0.66f, 1.0f};
// Half of the 64-pixel canvas in both directions.
constexpr Vector2 Centre{32.0f, 32.0f};

void Fill(PromptGlyphCanvas& canvas, const RasterShape& shape, const engine::Color& color) {
    canvas.Painter().Fill(shape, color);
}

/// A triangle pointing `direction`, centred on `centre`, `size` pixels across.
RasterShape Arrow(Vector2 centre, Direction direction, float size) {
    // Half the size, measured from the centre to the tip and to the base. An up arrow of size 24
    // at (32, 29) has its tip at y 17 and its base at y 41, from x 20 to 44.
    const float h = size / 2.0f;
    switch (direction) {
    case Direction::Up:
        return RasterShape::Polygon(
            {{centre.x, centre.y - h}, {centre.x + h, centre.y + h}, {centre.x - h, centre.y + h}});
    case Direction::Down:
        return RasterShape::Polygon(
            {{centre.x - h, centre.y - h}, {centre.x + h, centre.y - h}, {centre.x, centre.y + h}});
    case Direction::Left:
        return RasterShape::Polygon(
            {{centre.x - h, centre.y}, {centre.x + h, centre.y - h}, {centre.x + h, centre.y + h}});
    // None shares the right-pointing triangle so the function returns a shape for each value.
    // Callers here sort None out beforehand.
    case Direction::Right:
    case Direction::None:
        break;
    }
    return RasterShape::Polygon({{centre.x + h, centre.y}, {centre.x - h, centre.y + h}, {centre.x - h, centre.y - h}});
}

// Leaves out None, so loops over it draw one arrow per real direction.
constexpr std::array<Direction, 4> AllDirections{Direction::Up, Direction::Down, Direction::Left, Direction::Right};

// A step of `distance` pixels in the given direction; None gives no step.
Vector2 Offset(Direction direction, float distance) {
    switch (direction) {
    case Direction::Up:
        return {0.0f, -distance};
    case Direction::Down:
        return {0.0f, distance};
    case Direction::Left:
        return {-distance, 0.0f};
    case Direction::Right:
        return {distance, 0.0f};
    case Direction::None:
        break;
    }
    return {0.0f, 0.0f};
}

// The shared base of round buttons and sticks. Radius 28 leaves a margin of 4 pixels on each side.
void Disc(PromptGlyphCanvas& canvas) {
    Fill(canvas, RasterShape::Circle(Centre, 28.0f), PromptGlyphCanvas::Light);
}

} // namespace

void KeyCap(PromptGlyphCanvas& canvas, const std::string& label) {
    // The darker lip under the cap gives it depth.
    Fill(canvas, RasterShape::RoundedRect(Rect{5.0f, 8.0f, 54.0f, 52.0f}, 10.0f), Lip);
    // The cap ends at y 54 and the lip at y 60, so 6 pixels of lip show below. Drawn the other way
    // round, the lip would cover most of the cap.
    Fill(canvas, RasterShape::RoundedRect(Rect{5.0f, 4.0f, 54.0f, 50.0f}, 10.0f), PromptGlyphCanvas::Light);
    if (!label.empty()) {
        // Captions over two characters start at 22 pixels, shorter ones at 32: "Esc" is small, "Q"
        // large. The centre, y 29, is the middle of the cap's face, not of the canvas.
        canvas.Letter(label, Vector2{32.0f, 29.0f}, label.size() > 2 ? 22.0f : 32.0f, 44.0f);
    }
}

void ArrowKey(PromptGlyphCanvas& canvas, Direction direction) {
    KeyCap(canvas, "");
    const Vector2 middle{32.0f, 29.0f};
    if (direction != Direction::None) {
        Fill(canvas, Arrow(middle, direction, 24.0f), PromptGlyphCanvas::Dark);
        return;
    }
    for (Direction each : AllDirections) {
        // Each small arrow sits 12 pixels out from the middle of the cap. The up arrow is centred
        // at y 17 and covers 11 to 23, leaving the middle free.
        Fill(canvas, Arrow(middle + Offset(each, 12.0f), each, 12.0f), PromptGlyphCanvas::Dark);
    }
}

void Mouse(PromptGlyphCanvas& canvas, MousePart part) {
    // The radius is half the width of 34, so top and bottom are full half circles.
    const Rect body{15.0f, 4.0f, 34.0f, 56.0f};
    Fill(canvas, RasterShape::RoundedRect(body, 17.0f), PromptGlyphCanvas::Light);
    const engine::Color& dark = PromptGlyphCanvas::Dark;
    switch (part) {
    case MousePart::Left:
        // Left and right marks mirror each other about x 32: 18 to 30 and 34 to 46. The gap
        // between them holds the seam.
        Fill(canvas, RasterShape::RoundedRect(Rect{18.0f, 7.0f, 12.0f, 20.0f}, 6.0f), dark);
        break;
    case MousePart::Right:
        Fill(canvas, RasterShape::RoundedRect(Rect{34.0f, 7.0f, 12.0f, 20.0f}, 6.0f), dark);
        break;
    case MousePart::Wheel:
    case MousePart::WheelUp:
    case MousePart::WheelDown:
        // The three wheel parts share this mark; an arrow added further down tells the scroll
        // directions apart.
        Fill(canvas, RasterShape::RoundedRect(Rect{28.5f, 9.0f, 7.0f, 15.0f}, 3.5f), dark);
        break;
    case MousePart::SideBack:
    case MousePart::SideForward:
        // Both side buttons are marked at the same place on the left edge, so only the arrow drawn
        // later distinguishes them.
        Fill(canvas, RasterShape::RoundedRect(Rect{15.0f, 30.0f, 8.0f, 16.0f}, 3.0f), dark);
        break;
    }
    // The seam between the two buttons.
    Fill(canvas, RasterShape::Stroke({{32.0f, 6.0f}, {32.0f, 28.0f}}, 1.5f), dark);
    // Closes off the buttons just below their marks, which end at y 27.
    Fill(canvas, RasterShape::Stroke({{16.0f, 28.0f}, {48.0f, 28.0f}}, 1.5f), dark);
    if (part == MousePart::WheelUp || part == MousePart::WheelDown) {
        const Direction direction = part == MousePart::WheelUp ? Direction::Up : Direction::Down;
        // Placed on the palm area, from y 37.5 to 50.5, clear of the seam at 28.
        Fill(canvas, Arrow(Vector2{32.0f, 44.0f}, direction, 13.0f), dark);
    }
    if (part == MousePart::SideBack || part == MousePart::SideForward) {
        // The front of the mouse is at the top of the picture, so forward points up and back
        // points down.
        const Direction direction = part == MousePart::SideBack ? Direction::Down : Direction::Up;
        Fill(canvas, Arrow(Vector2{34.0f, 42.0f}, direction, 11.0f), dark);
    }
}

void FaceButton(PromptGlyphCanvas& canvas, const std::string& letter) {
    Disc(canvas);
    canvas.Letter(letter, Centre, 36.0f, 36.0f);
}

void ShapeButton(PromptGlyphCanvas& canvas, FaceShape shape) {
    Disc(canvas);
    const engine::Color& dark = PromptGlyphCanvas::Dark;
    switch (shape) {
    case FaceShape::Cross:
        // Two diagonals crossing at the centre of the disc.
        Fill(canvas, RasterShape::Stroke({{20.0f, 20.0f}, {44.0f, 44.0f}}, 5.0f), dark);
        Fill(canvas, RasterShape::Stroke({{44.0f, 20.0f}, {20.0f, 44.0f}}, 5.0f), dark);
        break;
    case FaceShape::Circle:
        Fill(canvas, RasterShape::Circle(Centre, 14.0f), dark);
        // A light disc over the dark one leaves a ring 4.5 pixels wide, the same as the strokes of
        // the square and the triangle.
        Fill(canvas, RasterShape::Circle(Centre, 9.5f), PromptGlyphCanvas::Light);
        break;
    case FaceShape::Square:
        // The first point is repeated at the end to close the outline; without it the left side
        // would be missing.
        Fill(
            canvas,
            RasterShape::Stroke({{20.0f, 20.0f}, {44.0f, 20.0f}, {44.0f, 44.0f}, {20.0f, 44.0f}, {20.0f, 20.0f}}, 4.5f),
            dark);
        break;
    case FaceShape::Triangle:
        Fill(canvas, RasterShape::Stroke({{32.0f, 17.0f}, {46.0f, 42.0f}, {18.0f, 42.0f}, {32.0f, 17.0f}}, 4.5f), dark);
        break;
    }
}

void PillButton(PromptGlyphCanvas& canvas, const std::string& word) {
    // Radius 13 is half the height of 26, which rounds the ends completely.
    Fill(canvas, RasterShape::RoundedRect(Rect{2.0f, 19.0f, 60.0f, 26.0f}, 13.0f), PromptGlyphCanvas::Light);
    canvas.Letter(word, Centre, 17.0f, 50.0f);
}

void SymbolButton(PromptGlyphCanvas& canvas, const std::string& symbol) {
    Fill(canvas, RasterShape::Circle(Centre, 22.0f), PromptGlyphCanvas::Light);
    const engine::Color& dark = PromptGlyphCanvas::Dark;
    if (symbol == "menu") {
        // Three bars 8 pixels apart, the middle one on the centre line.
        for (float y : {24.0f, 32.0f, 40.0f}) {
            Fill(canvas, RasterShape::Stroke({{22.0f, y}, {42.0f, y}}, 3.5f), dark);
        }
    } else if (symbol == "view") {
        Fill(
            canvas,
            RasterShape::Stroke({{20.0f, 22.0f}, {36.0f, 22.0f}, {36.0f, 34.0f}, {20.0f, 34.0f}, {20.0f, 22.0f}}, 2.5f),
            dark);
        // The front window is solid and overlaps the lower right corner of the outlined one behind
        // it.
        Fill(canvas, RasterShape::RoundedRect(Rect{27.0f, 29.0f, 17.0f, 13.0f}, 1.5f), dark);
    } else {
        // The horizontal bar serves both plus and minus. A symbol not named in these branches also
        // ends up as a minus.
        Fill(canvas, RasterShape::Stroke({{21.0f, 32.0f}, {43.0f, 32.0f}}, 5.0f), dark);
        if (symbol == "+") {
            Fill(canvas, RasterShape::Stroke({{32.0f, 21.0f}, {32.0f, 43.0f}}, 5.0f), dark);
        }
    }
}

void Bumper(PromptGlyphCanvas& canvas, const std::string& label) {
    Fill(canvas, RasterShape::RoundedRect(Rect{3.0f, 16.0f, 58.0f, 32.0f}, 10.0f), PromptGlyphCanvas::Light);
    canvas.Letter(label, Centre, 24.0f, 46.0f);
}

void Trigger(PromptGlyphCanvas& canvas, const std::string& label) {
    Fill(canvas, RasterShape::RoundedRect(Rect{13.0f, 3.0f, 38.0f, 58.0f}, 16.0f), PromptGlyphCanvas::Light);
    if (!label.empty()) {
        // Lettered 2 pixels below the canvas centre.
        canvas.Letter(label, Vector2{32.0f, 34.0f}, 24.0f, 32.0f);
    }
}

void Dpad(PromptGlyphCanvas& canvas, Direction direction) {
    // Two bars of equal size cross in the square from 22 to 42 and form the pad.
    Fill(canvas, RasterShape::RoundedRect(Rect{22.0f, 3.0f, 20.0f, 58.0f}, 5.0f), PromptGlyphCanvas::Light);
    Fill(canvas, RasterShape::RoundedRect(Rect{3.0f, 22.0f, 58.0f, 20.0f}, 5.0f), PromptGlyphCanvas::Light);
    for (Direction each : AllDirections) {
        if (direction == Direction::None || direction == each) {
            // Four arrows together are smaller than a single marked one, 10 against 14 pixels. At
            // 19 pixels from the centre, the single up arrow covers y 6 to 20, inside its arm.
            const float size = direction == Direction::None ? 10.0f : 14.0f;
            Fill(canvas, Arrow(Centre + Offset(each, 19.0f), each, size), PromptGlyphCanvas::Dark);
        }
    }
}

void Stick(PromptGlyphCanvas& canvas, const std::string& side, bool press) {
    Disc(canvas);
    Fill(canvas, RasterShape::Circle(Centre, 19.0f), PromptGlyphCanvas::Dark);
    // Leaves a dark ring 3.5 pixels wide, the rim of the stick's cap.
    Fill(canvas, RasterShape::Circle(Centre, 15.5f), PromptGlyphCanvas::Light);
    if (!press) {
        canvas.Letter(side, Centre, 22.0f, 22.0f);
        return;
    }
    // Pressed in: the letter moves up to make room for the push mark.
    canvas.Letter(side, Vector2{32.0f, 27.0f}, 15.0f, 18.0f);
    // Covers y 36.5 to 44.5, below the raised letter and still inside the ring.
    Fill(canvas, Arrow(Vector2{32.0f, 40.5f}, Direction::Down, 8.0f), PromptGlyphCanvas::Dark);
}

void PlainCircle(PromptGlyphCanvas& canvas) {
    Disc(canvas);
}

void PlainSquare(PromptGlyphCanvas& canvas) {
    Fill(canvas, RasterShape::RoundedRect(Rect{5.0f, 5.0f, 54.0f, 54.0f}, 11.0f), PromptGlyphCanvas::Light);
}

} // namespace velmora::glyphs
