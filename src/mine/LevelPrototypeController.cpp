/*
 * Runs a level's shell: play, the pause menu and the proficiency screen, together with autosaving
 * and leaving. Configure supplies the collaborators and has to come before Start, which
 * initializes the save manager and the player with them. From then on SetMenu is the one way to
 * change screens, and input, focus loss and the drawn buttons all go through it, so the flags,
 * player, time scale and cursor stay in step. OnGUI scales the window to a design canvas and draws
 * whichever screen the two flags select.
 */
#include "mine/LevelPrototypeController.h"

#include "tools/player/FirstPersonController.h"

#include "input/GameInput.h"
#include "presentation/GameNavigation.h"
#include "presentation/text/LocalizedGUI.h"
#include "presentation/ui/MenuNavigation.h"
#include "presentation/ui/VaultTheme.h"
#include "presentation/ui/VaultUI.h"
#include "run/GameProgressManager.h"
#include "run/LevelDefinition.h"
#include "run/SaveManager.h"

#include "engine/core/Cursor.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/Window.h"
#include "engine/gui/GUI.h"
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cctype>

namespace velmora {

namespace {

using engine::Rect;
using engine::gui::GUI;

// Empty text counts as blank. The unsigned parameter matters because isspace is undefined for
// negative values, which plain char can yield for UTF-8 bytes.
bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

} // namespace

void LevelPrototypeController::Configure(GameProgressManager* state, SaveManager* store, FirstPersonController* mover,
                                         engine::Camera* camera) {
    _progress = state;
    _saves = store;
    _player = mover;
    _playerCamera = camera;
}

void LevelPrototypeController::Start() {
    GameInput::Ensure();
    if (_saves != nullptr && _progress != nullptr) {
        _saves->Initialize(static_cast<CoinFieldManager*>(nullptr), _progress);
    }
    if (_player != nullptr && _playerCamera != nullptr) {
        _player->Initialize(_playerCamera->GetTransform(), nullptr, nullptr, nullptr);
    }
    // Puts the time scale, cursor and player into the playing state, whatever was left behind by
    // the previous scene.
    SetMenu(false, false);
    // Autosaves follow unscaled time, since the scaled clock stands still while a menu is open.
    _nextSave = engine::Time::unscaledTime() + AutosaveSeconds;
}

// Both flags are replaced on each call, so opening one screen closes the other and passing false
// twice returns to play.
void LevelPrototypeController::SetMenu(bool pause, bool skills) {
    _paused = pause;
    _skills = skills;
    const bool menu = pause || skills;
    if (_player != nullptr) {
        _player->SetEnabled(!menu);
    }
    engine::Time::setTimeScale(menu ? 0.0f : 1.0f);
    engine::Cursor::SetLockState(menu ? engine::CursorLockMode::None : engine::CursorLockMode::Locked);
    // With a controller the menus are worked without a pointer, so it stays hidden.
    engine::Cursor::SetVisible(menu && !GameInput::UsesController());
}

void LevelPrototypeController::Update() {
    if (GameNavigation::IsLoading()) {
        return;
    }
    if (GameInput::BackPressed()) {
        // Back closes whichever menu is open, so from the proficiencies it returns to play, not to
        // the pause menu.
        SetMenu(!_paused && !_skills, false);
    } else if (GameInput::Pressed("Proficiencies")) {
        SetMenu(false, !_skills);
    }
    if (engine::Time::unscaledTime() >= _nextSave) {
        if (_saves != nullptr) {
            _saves->Save();
        }
        // Counted from now rather than from the missed deadline, so a long stall is followed by
        // one save and not a burst of them.
        _nextSave = engine::Time::unscaledTime() + AutosaveSeconds;
    }
}

// Regaining focus doesn't resume the level; the player comes back to the pause menu.
void LevelPrototypeController::OnApplicationFocus(bool focused) {
    if (!focused && _saves != nullptr) {
        _saves->Save();
        SetMenu(true, false);
    }
}

void LevelPrototypeController::OnApplicationQuit() {
    if (_saves != nullptr) {
        _saves->Save();
    }
}

void LevelPrototypeController::OnDestroy() {
    // The time scale is global: leaving from the pause menu would otherwise start the next scene
    // frozen.
    engine::Time::setTimeScale(1.0f);
}

std::string LevelPrototypeController::Title() const {
    const LevelDefinition* level = _progress != nullptr ? _progress->Level() : nullptr;
    if (level == nullptr) {
        return {};
    }
    return IsBlank(level->title) ? level->id : level->title;
}

// On failure the reason is kept in `_message`, which the pause panel shows, and the callers stay
// in the level so that progress isn't dropped unnoticed.
bool LevelPrototypeController::SaveBeforeLeaving() {
    if (_saves != nullptr && _saves->Save()) {
        return true;
    }
    const std::optional<std::string> status = _saves != nullptr ? _saves->StatusMessage() : std::nullopt;
    _message = status ? *status : std::string(SaveFailedLine);
    return false;
}

void LevelPrototypeController::LeaveForMenu() {
    if (SaveBeforeLeaving()) {
        GameNavigation::MainMenu();
    }
}

void LevelPrototypeController::QuitGame() {
    if (SaveBeforeLeaving()) {
        GameNavigation::Quit();
    }
}

void LevelPrototypeController::OnGUI() {
    VaultUI::Ensure();
    const float width = static_cast<float>(engine::Window::Width());
    const float height = static_cast<float>(engine::Window::Height());
    // The smaller ratio makes the whole design canvas fit; along the other axis Draw gets more
    // units than the design size, which is why it places things from the width and height passed
    // in.
    const float scale = std::min(width / CanvasWidth, height / CanvasHeight);
    // A window without area would make the divisions below fail.
    if (scale <= 0.0f) {
        return;
    }
    const engine::Matrix4x4 previous = GUI::matrix();
    GUI::setMatrix(glm::scale(engine::Matrix4x4{1.0f}, engine::Vector3{scale, scale, 1.0f}));
    Draw(width / scale, height / scale);
    // The matrix is shared by all immediate-mode drawing, so it is put back for whatever draws
    // next.
    GUI::setMatrix(previous);
}

void LevelPrototypeController::Draw(float width, float height) {
    const VaultTheme& theme = VaultUI::Theme();
    if (!_paused && !_skills) {
        LocalizedGUI::Label(Rect{28.0f, 22.0f, 500.0f, 42.0f}, Title(), VaultUI::Heading());
        LocalizedGUI::Label(Rect{28.0f, height - 52.0f, width - 56.0f, 30.0f}, std::string(HintText), VaultUI::Small());
        return;
    }
    VaultTheme::DrawBackdrop(Rect{0.0f, 0.0f, width, height}, true);
    // Must be paired with End. The playing branch returns before this point, and buttons that
    // change the screen below still fall through to End.
    MenuNavigation::Begin(_skills ? "level-proficiencies" : "level-pause", true);
    if (_skills) {
        if (_progress != nullptr) {
            // The tree ends at 40 + height - 124 = height - 84, which leaves 16 units above the
            // Close button.
            _tree.Draw(Rect{60.0f, 40.0f, width - 120.0f, height - 124.0f}, *_progress);
        }
        if (VaultUI::ActionButton(Rect{width - 260.0f, height - 68.0f, 200.0f, 42.0f}, "Close", theme.Compact())) {
            SetMenu(false, false);
        }
    } else {
        DrawPause(width, height);
    }
    MenuNavigation::End();
}

void LevelPrototypeController::DrawPause(float width, float height) {
    const VaultTheme& theme = VaultUI::Theme();
    // Centred on the canvas. The buttons are 66 units apart and 54 high, leaving gaps of 12, and
    // the message line ends at 400, 18 above the panel's lower edge.
    const Rect panel{(width - 420.0f) / 2.0f, (height - 418.0f) / 2.0f, 420.0f, 418.0f};
    theme.Panel(panel, 68.0f);
    const float x = panel.x + 24.0f;
    const float y = panel.y;
    LocalizedGUI::Label(Rect{x, y + 22.0f, 372.0f, 40.0f}, "Paused", VaultUI::Title());
    if (VaultUI::ActionButton(Rect{x, y + 86.0f, 372.0f, 54.0f}, "Resume", theme.Primary())) {
        SetMenu(false, false);
    }
    if (VaultUI::ActionButton(Rect{x, y + 152.0f, 372.0f, 54.0f}, "Proficiencies", theme.Button())) {
        SetMenu(false, true);
    }
    if (VaultUI::ActionButton(Rect{x, y + 218.0f, 372.0f, 54.0f}, "Main menu", theme.Button())) {
        LeaveForMenu();
    }
    if (VaultUI::ActionButton(Rect{x, y + 284.0f, 372.0f, 54.0f}, "Quit Game", theme.Button())) {
        QuitGame();
    }
    LocalizedGUI::Label(Rect{x, y + 350.0f, 372.0f, 50.0f}, _message.value_or(""), VaultUI::Small());
}

} // namespace velmora
