#pragma once

#include "engine/input/InputStateChange.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class InputAction;
class InputControl;

/// An interactive rebinding of one binding: waits for the player to actuate a control, picks the first that fits
/// (or, with a wait, the most strongly actuated one seen within it) and applies it as the binding's override, or
/// hands it to the caller. Controls count only when an input event after the start moves them to the press point;
/// computed controls (stick directions, "anyKey") never count. Configure, then Start; the operation stops
/// itself when it completes or is cancelled, and destroying it stops it without callbacks. Callbacks may destroy
/// the operation. The action must outlive a running operation.
class InputRebinding {
public:
    using ControlCallback = std::function<void(InputRebinding&, InputControl&)>;
    using Callback = std::function<void(InputRebinding&)>;

    /// Throws std::out_of_range when the action has no binding at `bindingIndex`.
    InputRebinding(InputAction& action, int bindingIndex);
    ~InputRebinding();
    InputRebinding(const InputRebinding&) = delete;
    InputRebinding& operator=(const InputRebinding&) = delete;

    /// Only controls whose layout is or derives from `layout` ("Button", "Vector2") count.
    InputRebinding& WithExpectedControlType(std::string layout);
    /// Controls `path` names, or their children, never count ("<Mouse>/scroll" excludes "scroll/up" as well).
    InputRebinding& WithControlsExcluding(std::string path);
    /// When any such path is given, a control counts only if one of them names it or an ancestor ("<Gamepad>").
    InputRebinding& WithControlsHavingToMatchPath(std::string path);
    /// Actuating a control `path` names cancels the operation.
    InputRebinding& WithCancelingThrough(std::string path);
    /// Cancels the operation when no control counted within this many seconds of real time; 0 waits for ever.
    InputRebinding& WithTimeout(float seconds);
    /// After the first control that counts, waits this many seconds of real time for a more strongly actuated one.
    InputRebinding& OnMatchWaitForAnother(float seconds);
    /// Hands the chosen control to `apply` instead of applying it as the binding's override.
    InputRebinding& OnApplyBinding(ControlCallback apply);
    InputRebinding& OnComplete(Callback complete);
    InputRebinding& OnCancel(Callback cancel);

    /// Starts listening; throws std::logic_error when already running.
    void Start();
    /// Stops a running operation and calls the cancel callback; nothing when not running.
    void Cancel();

    bool IsStarted() const { return _running; }
    bool IsCompleted() const { return _completed; }
    bool IsCanceled() const { return _canceled; }
    /// The control chosen so far (while waiting for a better one) or in the end; nullptr before any.
    InputControl* SelectedControl() const { return _selected; }
    /// Real time (Time::realtimeSinceStartup) of the start, in seconds.
    double StartTime() const { return _startTime; }
    InputAction& Action() const { return _action; }
    int BindingIndex() const { return _bindingIndex; }

private:
    friend class InputSystem;

    void OnStateChange(const InputStateChange& change);
    void Tick(double now);
    /// Stops without callbacks (destruction, InputSystem::Reset).
    void Abandon();
    bool Counts(const InputControl& control) const;
    bool CancelsThrough(const InputControl& control) const;
    void Complete();
    void Stop();

    InputAction& _action;
    int _bindingIndex;
    std::string _expectedControlType;
    std::vector<std::string> _excluded;
    std::vector<std::string> _included;
    std::string _cancelPath;
    float _timeoutSeconds = 0.0f;
    float _waitSeconds = 0.0f;
    ControlCallback _apply;
    Callback _complete;
    Callback _cancel;

    bool _running = false;
    bool _completed = false;
    bool _canceled = false;
    InputControl* _selected = nullptr;
    double _startTime = 0.0;
    double _selectedTime = 0.0;
    std::shared_ptr<int> _life = std::make_shared<int>(0);
};

} // namespace engine
