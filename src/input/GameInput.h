#pragma once

#include "engine/io/Json.h"
#include "engine/math/Vector.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class InputAction;
class InputDevice;
} // namespace engine

namespace velmora {

/// The game's one input service: 32 named actions over keyboard, mouse and any pad, read from one snapshot taken
/// right after each frame's input update, with device tracking, stick dead zones, the menu step repeat and the
/// blocking rules; the phone touch state is folded into the same queries. The rebinding side keeps every
/// rebindable binding as a slot, captures new controls with conflict resolution and stores changed slots under
/// "input.bindings.v1". Action names are compared exactly. Static; main thread only.
class GameInput {
public:
    /// One rebindable binding of an action, in slot order. Built once with the actions; stays where it is until
    /// the start-up reset.
    class BindingSlot {
    public:
        /// A slot of one binding of `action`; the fields are filled in by the slot builder.
        explicit BindingSlot(engine::InputAction& action) : _action(&action) {}

        /// Bit set of where a slot is used.
        static constexpr int GameplayContext = 1;
        static constexpr int MenuContext = 2;

        /// Action name, "|", part name (empty outside a composite), "|", default path: the stored override's key.
        std::string Id;
        std::string Action;
        /// English label for the controls screen ("Move · Up", "Menu navigation · D-pad").
        std::string Label;
        /// The path the binding was created with (empty for the unbound keyboard slots of the tool cycling).
        std::string DefaultPath;
        /// Binding index within the action.
        int Index = 0;
        /// 1 gameplay, 2 menus, 3 both.
        int Context = GameplayContext;
        /// Takes pad controls (its default path begins "<Gamepad>"); the others take keys and mouse buttons.
        bool Controller = false;
        /// A slot of a menu action (Pin, Cancel, Submit, Navigate, MenuFocus, ResetTree, TreeFocus,
        /// DetailScroll, Prerequisite).
        bool Menu = false;
        /// A stick or D-pad binding outside a composite of a two-dimensional action.
        bool Vector = false;

        /// The path in effect: the override when one is set, else the default path.
        const std::string& Path() const;
        /// The part name of a composite part ("Up", "Modifier"), else empty.
        const std::string& PartName() const;
        /// True when the binding carries an override (also one equal to its default).
        bool HasOverride() const;
        /// False for the slots of Grenade, Tool5 and Tool6, which keep their bindings but are not listed.
        bool AvailableInControls() const;

    private:
        friend class GameInput;
        engine::InputAction* _action;
    };

    /// One stored override: the slot id and the path to use, in this field order.
    struct SavedBinding {
        std::string id;
        std::string path;
    };
    /// The stored document: {"bindings":[...]}.
    struct SavedBindings {
        std::vector<SavedBinding> bindings;
    };

    /// The preference key of the stored bindings.
    static constexpr std::string_view BindingSaveKey = "input.bindings.v1";
    /// Seconds a capture waits for a control before it cancels itself.
    static constexpr float RebindTimeoutSeconds = 10.0f;

    /// Builds the actions once, applies the stored bindings, enables them and starts taking snapshots; later calls
    /// return at once.
    static void Ensure();
    /// Start-up reset: tears down any capture, disposes every action and returns every field to its initial
    /// state, then resets menu focus navigation.
    static void Reset();

    /// True when the snapshot holds a press of the action, or (while input is not blocked) the touch layer
    /// pressed it this frame. False for an unknown name.
    static bool Pressed(std::string_view action);
    /// True when the snapshot holds a release of the action, or the touch layer released it this frame (even while
    /// input is blocked). False for an unknown name.
    static bool Released(std::string_view action);
    /// True while the action is actuated past its press point now, or held on the touch layer; false while input
    /// is blocked or the display-mode shortcut is held, and for an unknown name.
    static bool Held(std::string_view action);
    /// Pressed of "Cancel" or of "Pause".
    static bool BackPressed();
    /// The snapshot's movement plus the touch joystick, at most length 1.
    static engine::Vector2 Move();
    /// This frame's look in degrees with the unscaled frame time.
    static engine::Vector2 LookDelta(float mouseSensitivity);
    /// Mouse motion × look multiplier × `mouseSensitivity`, plus the right stick × controller look multiplier ×
    /// 180 degrees per second × `frameSeconds`, plus the touch look drag.
    static engine::Vector2 LookDelta(float mouseSensitivity, float frameSeconds);
    /// +1 when NextTool was pressed, −1 for PreviousTool, else the wheel's direction this frame (0 under 0.01).
    static int ToolCycle();
    /// The live detail-scroll value (page keys ±1 on y, the right stick through its dead zone); zero while input
    /// is blocked.
    static engine::Vector2 DetailScroll();
    /// This frame's menu step: (±1, 0) or (0, ±1) with −1 on y meaning up; at once, after 0.35 s and then every
    /// 0.1 s of unscaled time while a direction is held; zero otherwise. Computed once per snapshot.
    static engine::Vector2 NavigationPulse();
    /// How many menu steps this frame's pulse takes: one for each press of a key or D-pad direction within the
    /// frame (at least one), one for a repeat or a stick; zero without a pulse.
    static int NavigationSteps();
    /// True in controller mode.
    static bool UsesController();
    /// The pad in use in controller mode; null in keyboard mode.
    static engine::InputDevice* ActiveGamepad();
    /// True when the last keyboard-side input came from the mouse; never while the touch layer exists.
    static bool MouseWasLastInput();
    /// True when the device that last performed the action is a mouse.
    static bool PerformedWithMouse(std::string_view action);
    /// True while the window lacks focus, a capture runs, through the snapshot after a capture or binding change,
    /// and while the control that ended the last capture is still held.
    static bool InputBlocked();
    /// True while Alt with Enter or numpad Enter is held, or was performed in this snapshot.
    static bool DisplayModeShortcutActive();
    /// True when the QuickBuy input also drives Overdrive now (Shift+R held with the default keys, or the touch
    /// QuickBuy button).
    static bool QuickBuyConsumesOverdrive();
    /// Number of the current snapshot.
    static int FrameStamp();
    /// Grows by one at every switch of the device in use.
    static int DeviceRevision();
    /// The action of that name; throws std::invalid_argument for a name that is not one of the 32.
    static engine::InputAction& GetAction(std::string_view action);
    /// The English label of an action; the action's own name for those without one.
    static std::string ActionLabel(std::string_view action);

    /// All 61 slots in slot order.
    static const std::vector<BindingSlot>& Bindings();
    /// The first slot of `action` and device class; with `part`, only one whose part name equals it ignoring
    /// case. Null when there is none.
    static const BindingSlot* FindBinding(std::string_view action, bool controller,
                                          std::optional<std::string_view> part = std::nullopt);
    /// The current path of that slot; none when there is no such slot.
    static std::optional<std::string> BindingPath(std::string_view action, bool controller,
                                                  std::optional<std::string_view> part = std::nullopt);
    /// True when the action's first keyboard/mouse slot is mouse button `button` (0 left, 1 right, 2 middle).
    static bool MatchesMouseButton(std::string_view action, int button);
    /// True when `slot` can take `path`: a pad path for a pad slot, a keyboard or mouse path otherwise, never the
    /// left button for Cancel, Pause or Proficiencies, and a control of the slot's kind (two-dimensional or button).
    static bool ValidPath(const BindingSlot& slot, std::string_view path);

    /// Starts capturing one control for `slot` (cancelling any capture and pending binding first).
    static void BeginRebind(const BindingSlot& slot);
    /// Cancels the running capture with "Rebinding cancelled."; nothing when none runs.
    static void CancelRebind();
    /// Whole seconds left before the running capture times out, rounded up; 0 when none runs.
    static int RebindSecondsRemaining();
    static bool IsRebinding();
    /// The slot being captured, or null.
    static const BindingSlot* CapturingBinding();
    /// The path that cancels the running capture (the device class's Cancel binding); empty when none runs.
    static const std::string& CaptureCancelPath();
    /// A captured path waiting for its conflicts to be resolved: the slot (or null), the path and the conflicts.
    static const BindingSlot* PendingBinding();
    static const std::string& PendingPath();
    static const std::vector<const BindingSlot*>& PendingConflicts();
    /// The last message for the controls screen (English), or none.
    static const std::optional<std::string>& BindingMessage();
    /// Grows by one whenever the bindings change.
    static int BindingRevision();
    /// True when the conflict dialog may offer to swap: one conflict of the same kind, the pending slot has a path
    /// and the conflicting slot can take it.
    static bool CanSwapPending();
    /// True when the conflict dialog may offer to keep both (no forbidden sharing).
    static bool CanUsePending();
    /// Applies the pending binding, swapping with its one conflict or sharing the input; stores the bindings.
    static void AcceptPendingBinding(bool swap);
    /// Drops the pending binding without changing anything.
    static void CancelPendingBinding();
    /// Sets `path` as the slot's override (stored when `save`). A missing slot or an unusable path changes nothing,
    /// sets `BindingMessage` to "Unsupported input for this binding." and returns false.
    static bool SetBinding(const BindingSlot* slot, std::string_view path, bool save);
    /// Removes every override, deletes the stored bindings and saves; "Default controls restored.".
    static void ResetBindings();
    /// The compact JSON document of the current overrides, in slot order.
    static std::string SaveBindings();
    /// Replaces every override with those of a stored document; an unreadable one leaves the defaults with the
    /// message "Saved controls could not be read. Defaults restored." (the stored text itself is kept).
    static void LoadBindings(std::string_view document);
    /// Stores the current overrides under "input.bindings.v1" and saves the preference store.
    static void PersistBindings();
};

VELMORA_JSON_RECORD(GameInput::SavedBinding, id, path)
VELMORA_JSON_RECORD(GameInput::SavedBindings, bindings)

} // namespace velmora
