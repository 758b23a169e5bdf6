/*
 * Keeps one table that links each authored tool to its template path and its builder, and derives
 * the rest from it. Register turns the rows into templates, and Equip instantiates one copy of
 * each under the held-tool display before passing paths to the controller's effects. Adding a tool
 * therefore means adding a row and raising the array size.
 */
#include "tools/visuals/models/AuthoredToolModels.h"

#include "tools/ToolController.h"
#include "tools/visuals/AuthoredToolVisual.h"
#include "tools/visuals/GhostGloveModel.h"
#include "tools/visuals/HeldToolDisplay.h"
#include "tools/visuals/models/AuthoredToolBuilders.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

#include <array>
#include <vector>

namespace velmora {

namespace {

struct Model {
    ToolId tool;
    const char* path;
    void (*build)(engine::GameObject& handle);
};

// Row order is the order Tools reports and Equip lists. The size must match the rows: a missing
// one would leave an entry with a null builder.
constexpr std::array<Model, 14> Models{{
    {ToolId::Vacuum, "Meshes/AuthoredTools/Vacuum", BuildVacuumModel},
    {ToolId::TinyMagnet, "Meshes/AuthoredTools/TinyMagnet", BuildTinyMagnetModel},
    {ToolId::Cyclone, AuthoredToolModels::CyclonePath, BuildCycloneModel},
    {ToolId::Vortex, AuthoredToolModels::VortexPath, BuildVortexModel},
    {ToolId::Singularity, "Meshes/AuthoredTools/Singularity", BuildSingularityModel},
    {ToolId::CoinRake, "Meshes/AuthoredTools/CoinRake", BuildCoinRakeModel},
    {ToolId::CoinRailgun, "Meshes/AuthoredTools/CoinRailgun", BuildCoinRailgunModel},
    {ToolId::DrillVac, "Meshes/AuthoredTools/DrillVac", BuildDrillVacModel},
    {ToolId::VacuumGrenade, AuthoredToolModels::VacuumGrenadePath, BuildVacuumGrenadeModel},
    {ToolId::CoinShotgun, "Meshes/AuthoredTools/CoinShotgun", BuildCoinShotgunModel},
    {ToolId::TeslaFork, "Meshes/AuthoredTools/TeslaFork", BuildTeslaForkModel},
    {ToolId::SeismicThumper, "Meshes/AuthoredTools/SeismicThumper", BuildSeismicThumperModel},
    {ToolId::PrismRail, "Meshes/AuthoredTools/PrismRail", BuildPrismRailModel},
    {ToolId::GravityAnchor, "Meshes/AuthoredTools/GravityAnchor", BuildGravityAnchorModel},
}};

// Computed at compile time from the table, so the two cannot drift apart; its static storage keeps
// the span from Tools valid.
constexpr std::array<ToolId, Models.size()> ModelTools = [] {
    std::array<ToolId, Models.size()> tools{};
    for (std::size_t i = 0; i < Models.size(); ++i) {
        tools[i] = Models[i].tool;
    }
    return tools;
}();

} // namespace

std::span<const ToolId> AuthoredToolModels::Tools() {
    return ModelTools;
}

std::string AuthoredToolModels::PathOf(ToolId tool) {
    // A linear search. An unlisted tool falls through to the empty string, so callers must check
    // for that.
    for (const Model& model : Models) {
        if (model.tool == tool) {
            return model.path;
        }
    }
    return {};
}

void AuthoredToolModels::Register() {
    for (const Model& model : Models) {
        // The row is captured by value, and the handle is fully built before the animation
        // component is added and configured.
        engine::SceneManager::RegisterTemplate(model.path, [model](engine::GameObject& root) {
            model.build(root.CreateChild("ANIM_Handling"));
            root.AddComponent<AuthoredToolVisual>().Configure(ToItemId(model.tool));
        });
    }
    GhostGloveModel::Register();
}

void AuthoredToolModels::Equip(HeldToolDisplay& display, ToolController& tools) {
    // Templates must exist before the loop below instantiates them by path.
    Register();
    std::vector<HeldToolDisplay::AdditionalVisual> held;
    for (const Model& model : Models) {
        // A failed instantiation is skipped, so the list may be shorter than the table.
        if (engine::GameObject* copy = engine::SceneManager::Instantiate(model.path, &display.GetGameObject())) {
            held.push_back({model.tool, copy});
        }
    }
    // Read before the list is replaced, then shown again afterwards; with no tool shown, nothing
    // is.
    const std::optional<ToolId> shown = display.ShownTool();
    display.ConfigureAdditional(std::move(held));
    if (shown.has_value()) {
        display.Show(*shown);
    }
    // These receive template paths, not the copies made above.
    tools.Winch().ConfigureWinchVisual(VortexPath);
    tools.Grenade().ConfigureGrenadeVisual(VacuumGrenadePath);
    tools.Bank().ConfigureBankVisual(CyclonePath);
    tools.Ghosts().ConfigureGhostGloveVisual(GhostGloveModel::GlovePath);
}

} // namespace velmora
