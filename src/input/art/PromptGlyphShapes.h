#pragma once

// The shapes prompt glyphs are made of; only the glyph art includes this.

#include "input/art/PromptGlyphCanvas.h"

#include <string>

namespace velmora::glyphs {

enum class Direction { None, Up, Down, Left, Right };
enum class MousePart { Left, Right, Wheel, WheelUp, WheelDown, SideBack, SideForward };
enum class FaceShape { Cross, Circle, Square, Triangle };

/// A key cap with `label` on it (empty: none).
void KeyCap(PromptGlyphCanvas& canvas, const std::string& label);
/// A key cap with an arrow pointing `direction`; with Direction::None all four arrows.
void ArrowKey(PromptGlyphCanvas& canvas, Direction direction);
/// The mouse with `part` marked.
void Mouse(PromptGlyphCanvas& canvas, MousePart part);
/// A round face button with a letter.
void FaceButton(PromptGlyphCanvas& canvas, const std::string& letter);
/// A round face button with a PlayStation shape.
void ShapeButton(PromptGlyphCanvas& canvas, FaceShape shape);
/// A small pill-shaped button with a word ("OPTIONS").
void PillButton(PromptGlyphCanvas& canvas, const std::string& word);
/// A small round button with a symbol: "menu" (three lines), "view" (two windows), "+" or "-".
void SymbolButton(PromptGlyphCanvas& canvas, const std::string& symbol);
/// A shoulder button with its name.
void Bumper(PromptGlyphCanvas& canvas, const std::string& label);
/// A trigger with its name (empty: plain).
void Trigger(PromptGlyphCanvas& canvas, const std::string& label);
/// The D-pad with one arm marked, or all four with Direction::None.
void Dpad(PromptGlyphCanvas& canvas, Direction direction);
/// A stick with its side letter; `press` adds the push-down mark.
void Stick(PromptGlyphCanvas& canvas, const std::string& side, bool press);
/// A plain filled circle or rounded square (the Generic pad's shapes, labelled when drawn).
void PlainCircle(PromptGlyphCanvas& canvas);
void PlainSquare(PromptGlyphCanvas& canvas);

} // namespace velmora::glyphs
