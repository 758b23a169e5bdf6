// The interface passes of one frame driven straight through a draw callback, for the benchmarks of screens.
#pragma once

#include "engine/gui/Event.h"
#include "engine/gui/GuiDrawList.h"
#include "engine/gui/GuiSystem.h"
#include "engine/math/Vector.h"

#include <functional>

namespace velmora::bench {

/// One input frame of `draw`: the pointer's move to `pointer` by `delta` pixels, then the layout and drawing passes.
inline void RunInputFrame(const std::function<void()>& draw, engine::gui::GuiDrawList& painted,
                          engine::Vector2 pointer = {-1.0f, -1.0f}, engine::Vector2 delta = {0.0f, 0.0f}) {
    engine::gui::Event moved = engine::gui::Event::MouseMove(pointer, delta);
    engine::gui::GuiSystem::RunPass(moved, draw, nullptr);
    engine::gui::GuiSystem::RunDrawPasses(draw, painted, pointer);
}

} // namespace velmora::bench
