#pragma once

namespace velmora::test {

/// Clears every static of the engine and the game services a screen case touches (scenes, clocks, preferences
/// saved empty, the virtual display, the interface and renderer, resources, input, cursor, physics, the run and
/// presentation services, translations and the phone controls), so a case starts as a fresh process does.
void ResetScreenTestState();

} // namespace velmora::test
