#pragma once

namespace engine {
class GameObject;
}

namespace velmora {

/// The held tools' models, made in code from primitive shapes: the shovel and the magnet are registered as
/// templates at their resource paths (a template is how a resource model is loaded), and the plain vacuum is built
/// into the player's display.
class ToolModels {
public:
    ToolModels() = delete;

    /// A steel blade on a wooden shaft with a D-grip, along +x (across the view as it is held).
    static constexpr const char* ShovelPath = "Meshes/Shovel/source/shovel";
    /// A red horseshoe with steel pole tips, its poles along +y.
    static constexpr const char* MagnetPath = "Meshes/stylised_magnet/scene";

    /// Registers the shovel's and the magnet's templates (again is harmless).
    static void Register();
    /// A plain vacuum (canister and nozzle) as a new child of `parent`, named "Vacuum", hidden.
    static engine::GameObject& BuildVacuum(engine::GameObject& parent);
};

} // namespace velmora
