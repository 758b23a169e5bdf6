#pragma once

namespace engine {
class Scene;
}

namespace velmora {

class GameAudio;

/// A level's sound-effect player: an object "Game audio" with `voices` one-shot voices under it and the level's
/// clips (coin pickup, burst, dropping pile, purchase, and the vacuum's start, loop and end) loaded by path.
GameAudio& BuildLevelAudio(engine::Scene& scene, int voices);

} // namespace velmora
