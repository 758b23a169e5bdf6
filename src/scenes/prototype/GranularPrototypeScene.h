#pragma once

#include <string_view>

namespace velmora {

/// The pile's developer scene: the vault's pile at the world origin inside a shaft on a floor slab, six landings
/// (floor 0 above the pile at the workshop height, floors 1 to 5 from the first landing height down in 3 m steps),
/// each with its approach point and a deposit station, the player at home on floor 0, and the prototype that drives
/// it all. "-granularBenchmark" boots into it for the stress benchmark; "-editor -granularPrototype" opens it to play.
class GranularPrototypeScene {
public:
    GranularPrototypeScene() = delete;

    static constexpr std::string_view Path = "Scenes/GranularPrototype";
    static constexpr std::string_view PlayFlag = "-granularPrototype";
    static constexpr float LandingStep = 3.0f;

    /// Registers the scene's builder.
    static void Register();
    /// The scene the program should open first instead of the main menu: this one with the benchmark's flag, or in
    /// the editor with the play flag; otherwise empty.
    static std::string_view StartScene();
};

} // namespace velmora
