#pragma once

#include <string>

namespace velmora::bench {

/// Loads the composed vault scene headless (null renderer and interface, the game's input actions, sounds and coin
/// assets), its saves in a fresh folder `dataFolder` under the system temp folder.
void LoadHeadlessVault(const std::string& dataFolder);

} // namespace velmora::bench
