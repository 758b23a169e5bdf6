// The interface passes of one frame driven straight through a draw callback, for the benchmarks of screens.
#pragma once

#include "engine/gui/Event.h"
#include "engine/gui/GuiDrawList.h"
#include "engine/gui/GuiSystem.h"
#include "engine/math/Vector.h"

#include <functional>

namespace velmora::bench {

/// A layout pass and a drawing pass of `draw` with the pointer at `pointer`, the drawing recorded into `painted`
/// (cleared first).
inline void RunDrawPasses(const std::function<void()>& draw, engine::gui::GuiDrawList& painted,
                          engine::Vector2 pointer = {-1.0f, -1.0f}) {
    engine::gui::Event layout = engine::gui::Event::Layout(pointer);
    engine::gui::GuiSystem::RunPass(layout, draw, nullptr);
    painted.Clear();
    engine::gui::Event repaint = engine::gui::Event::Repaint(pointer);
    engine::gui::GuiSystem::RunPass(repaint, draw, &painted);
}

/// One input frame of `draw`: the pointer's move to `pointer` by `delta` pixels, then the layout and drawing passes.
inline void RunInputFrame(const std::function<void()>& draw, engine::gui::GuiDrawList& painted,
                          engine::Vector2 pointer = {-1.0f, -1.0f}, engine::Vector2 delta = {0.0f, 0.0f}) {
    engine::gui::Event moved = engine::gui::Event::MouseMove(pointer, delta);
    engine::gui::GuiSystem::RunPass(moved, draw, nullptr);
    RunDrawPasses(draw, painted, pointer);
}

} // namespace velmora::bench
