#pragma once

#include "progression/ToolId.h"

#include <span>
#include <string>

namespace velmora {

class HeldToolDisplay;
class ToolController;

/// The authored models of the held tools, made in code from primitive shapes and registered as templates at
/// "Meshes/AuthoredTools/<tool>". Each root carries the tool's animation component above one handle,
/// "ANIM_Handling", that holds every part: the moving parts named "ANIM_<part>", the coin intake "SOCKET_Intake" and
/// glowing surfaces whose materials are named with "Energy" (and "HeatMetal" on the drill's bit, "FTStatus" on the
/// pocket bank's lamps). Sizes suit the held view at the display's scale for the tool; the pocket bank and the
/// grenade also stand in the world as they are (the bank's base on y = 0). Metres.
class AuthoredToolModels {
public:
    AuthoredToolModels() = delete;

    static constexpr const char* CyclonePath = "Meshes/AuthoredTools/Cyclone";
    static constexpr const char* VortexPath = "Meshes/AuthoredTools/Vortex";
    static constexpr const char* VacuumGrenadePath = "Meshes/AuthoredTools/VacuumGrenade";

    /// The tools with an authored model, in tool order (the shovel and the magnet keep their plain models).
    static std::span<const ToolId> Tools();
    /// The template path of `tool`'s model; empty for a tool without one.
    static std::string PathOf(ToolId tool);

    /// Registers every model's template and the ghost glove's (again is harmless).
    static void Register();
    /// Gives the player its authored tools: one model of each under the held-tool display, listed there (the tool
    /// shown stays shown), and the winch, grenade, pocket-bank and glove templates handed to the tool controller.
    static void Equip(HeldToolDisplay& display, ToolController& tools);
};

} // namespace velmora
