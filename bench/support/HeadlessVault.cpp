#include "support/HeadlessVault.h"

#include "scenes/vault/VaultScene.h"

#include "coins/CoinAssets.h"
#include "input/GameInput.h"
#include "presentation/audio/SoundAssets.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/SceneManager.h"
#include "engine/gui/GuiSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderSystem.h"

#include <cstdlib>
#include <filesystem>

namespace velmora::bench {

void LoadHeadlessVault(const std::string& dataFolder) {
    const std::filesystem::path data = std::filesystem::temp_directory_path() / dataFolder;
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    setenv("VELMORA_DATA_DIR", data.c_str(), 1);
    engine::InputSystem::Initialize();
    engine::RenderSystem::StartHeadless();
    engine::gui::GuiSystem::StartHeadless();
    GameInput::Ensure();
    engine::AudioSystem::Initialize();
    SoundAssets::Register();
    CoinAssets::Register();
    VaultScene::Register();
    engine::SceneManager::LoadScene(std::string(VaultScene::Path));
}

} // namespace velmora::bench
