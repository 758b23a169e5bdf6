#pragma once

namespace velmora {

class IProficiencyScreens;
class IVaultCurseEnding;

/// Which screens of the heads-up display are open, and the rules everything else asks of them each frame: whether
/// gameplay and the simulation are blocked, whether the carried player may look around in the lift, the one Back
/// step per press, the cursor and the game clock's time scale. Drawing is elsewhere; this class only keeps the
/// flags consistent. Main thread only; the rules are computed on every read and allocate nothing.
class HudScreenState {
public:
    /// The screen flags; all false at creation.
    struct Flags {
        bool paused = false;
        bool optionsOpen = false;
        bool leaveConfirmation = false;
        bool quitToDesktop = false;
        bool upgradeTreeOpen = false;
        bool proficiencyStatsOpen = false;
        bool finalBuildTreeOpen = false;
        bool inventoryOpen = false;
        bool elevatorOpen = false;
        bool elevatorMoving = false;
        bool completionOpen = false;
        bool startingNewGame = false;
    };

    const Flags& State() const { return _flags; }
    Flags& Edit() { return _flags; }

    /// The ending that may own the view (null: none).
    void SetEnding(IVaultCurseEnding* ending) { _ending = ending; }
    IVaultCurseEnding* Ending() const { return _ending; }
    /// The hosted proficiency screens (null: none attached).
    void SetScreens(IProficiencyScreens* screens) { _screens = screens; }
    IProficiencyScreens* Screens() const { return _screens; }
    /// Developer mode of the pile prototype: only the tree and the results, no outside-overlay pause.
    bool skillTreeOnly = false;

    /// An ending owns the view, a screen that stops the world is open, the window lost focus without background
    /// play, or the Steam overlay is open.
    bool BlocksSimulation() const;
    /// The proficiency screen is open, else `BlocksSimulation`.
    bool BlocksGameplay() const;
    /// A lift ride runs and none of pause, locker, proficiency screen and lift panel is open.
    bool CanLookDuringLift() const;
    /// True when a bound ending owns the view.
    bool EndingOwnsView() const;
    /// Locker, proficiency screen, lift panel, pause or results: the cursor is free.
    bool CursorScreenOpen() const;

    /// Opens the proficiency screen (requires a run state; refused when open already, or while the simulation is
    /// blocked and the game is not paused, or with no screens attached). True when it opened.
    bool OpenProficiency(bool hasRunState);
    /// Closes the proficiency screen and its build-stats page; restores the time scale and cursor when it was open.
    void CloseProficiency();
    /// Opens the locker over the pause screen or play (clears pause and the settings dialog; time scale 0, cursor
    /// free). Refused without a run state and tools, while the proficiency screen or the locker is open, while the
    /// simulation is blocked and the game is not paused, or with no screens attached. True when it opened.
    bool OpenLocker(bool hasRunStateAndTools);
    /// Closes the locker (time scale 1) when open, dropping a drag.
    void CloseLocker();
    /// Pause for an outside overlay (focus loss, phone pause, the Steam overlay, the session's pause).
    void PauseForOutsideOverlay();
    /// The pause screen's Resume: preferences flushed, pause and settings cleared, time scale 1, cursor locked.
    void Resume();
    /// The level session's menu request.
    void SetSessionMenu(bool pause, bool skills, bool hasRunState);
    /// One Back step: closes the front-most thing. `pausePressed`: the press was "Pause" itself (not "Cancel"),
    /// which alone pauses when nothing is open.
    void BackChain(bool pausePressed);
    /// Toggles the final build over the results (the proficiency action while the results show).
    void ToggleFinalBuild();
    /// Opens the results, closing the locker, the proficiency screen, its stats page and the final build.
    void OpenResults();

    /// Locks and hides the cursor (never while the touch layer exists); frees it (hidden while a gamepad is in
    /// use). Each written only on change.
    static void LockCursor();
    static void FreeCursor();
    /// Cursor locked exactly when no cursor screen is open.
    void SyncCursor() const;

private:
    Flags _flags;
    IVaultCurseEnding* _ending = nullptr;
    IProficiencyScreens* _screens = nullptr;
};

} // namespace velmora
