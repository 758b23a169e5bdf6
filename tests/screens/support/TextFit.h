#pragma once

#include "engine/gui/GuiDrawList.h"

#include <string>
#include <string_view>
#include <vector>

namespace velmora::test {

/// Every text of `painted` that does not fit where it was drawn, each described with its rectangles: a text wider
/// than the area it was placed in (its rectangle less the style's padding, which also keeps a button's label clear
/// of its prompt glyph), or, in a substitute font (Oswald, Noto Sans SC) above the 12-point floor, a one-line text
/// taller than its area, or in an area of button height (28 units and more) one without 2 units above and below.
/// `scale` is the screen pixels per interface unit.
std::vector<std::string> MisfitTexts(const engine::gui::GuiDrawList& painted, float scale = 1.0f);

/// Runs one frame of 1/60 s and fails the case on every text of it that does not fit, naming `screen`.
void ExpectTextsFit(std::string_view screen);

} // namespace velmora::test
