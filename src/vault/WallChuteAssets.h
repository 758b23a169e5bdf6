#pragma once

namespace engine {
class GameObject;
}

namespace velmora {

/// The wall chute's assets made in code: the chute template and its ready beep.
class WallChuteAssets {
public:
    /// A short bright double beep (about 0.3 s).
    static constexpr const char* BeepPath = "Sounds/Beep";

    /// Registers the chute template and the beep (again is harmless).
    static void Register();
    /// Builds a chute on `root`, in the chute's frame with the pile towards -z: a plate on the wall and an open
    /// tapered hopper (slot 0 its body, slots 1 and 2 its lamps) with the "Intake" point at its mouth.
    static void Build(engine::GameObject& root);
};

} // namespace velmora
