#pragma once

#include "screens/hud/LevelSkillTreePanel.h"

#include "engine/core/Component.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Camera;
} // namespace engine

namespace velmora {

class FirstPersonController;
class GameProgressManager;
class SaveManager;

/// The small driver of a prototype level that has neither the vault's composition nor the mine's: it loads and
/// autosaves the level's run through the ordinary save manager, starts the player's body and draws its own
/// interface on a 1280 x 800 canvas: the level's title and a key hint during play, a pause menu and a full-screen
/// proficiency panel. While a menu is open the game clock stops, the body rests and the cursor is free (hidden
/// while a controller is in use). Main thread only.
class LevelPrototypeController : public engine::Component {
public:
    static constexpr float AutosaveSeconds = 30.0f;
    static constexpr float CanvasWidth = 1280.0f;
    static constexpr float CanvasHeight = 800.0f;
    static constexpr std::string_view HintText = "Move · WASD     Jump · Space     Proficiencies · Q     Pause · Esc";
    static constexpr std::string_view SaveFailedLine = "Save failed · Please retry";

    /// Scene authoring: the run state, its save manager, the player's body and camera.
    void Configure(GameProgressManager* state, SaveManager* store, FirstPersonController* mover,
                   engine::Camera* camera);

    /// Opens the pause menu or the proficiency panel, or with neither returns to play.
    void SetMenu(bool pause, bool skills);
    /// Draws the interface on a canvas `width` x `height` units large.
    void Draw(float width, float height);

    bool IsPaused() const { return _paused; }
    bool SkillsOpen() const { return _skills; }
    /// The pause menu's save-failure line; none at first.
    const std::optional<std::string>& Message() const { return _message; }
    /// The title drawn in the corner during play: the level's title, or its id when the title is blank.
    std::string Title() const;
    /// The pause menu's "Main menu" and "Quit Game": leave only after a successful save, else keep the line.
    void LeaveForMenu();
    void QuitGame();

    void Start() override;
    void Update() override;
    void OnGUI() override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    bool SaveBeforeLeaving();
    void DrawPause(float width, float height);

    GameProgressManager* _progress = nullptr;
    SaveManager* _saves = nullptr;
    FirstPersonController* _player = nullptr;
    engine::Camera* _playerCamera = nullptr;
    bool _paused = false;
    bool _skills = false;
    std::optional<std::string> _message;
    double _nextSave = 0.0;
    LevelSkillTreePanel _tree;
};

} // namespace velmora
