#pragma once

#include "engine/core/Event.h"
#include "engine/input/InputActionContext.h"
#include "engine/input/InputBinding.h"
#include "engine/input/InputStateChange.h"
#include "engine/math/Vector.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class InputControl;

/// How an action turns its bound controls into presses and values.
enum class InputActionType {
    /// Carries the value of its most strongly actuated control; performed whenever that value changes to another
    /// non-zero value.
    Value = 0,
    /// Pressed when a bound control reaches the press point, released when it falls back; performed on the press.
    Button = 1,
    /// Reports every change of every bound control; performed on each change, zero included.
    PassThrough = 2,
};

/// A named input action with bindings in a fixed order. Enabled actions follow their controls as input events are
/// applied, during InputSystem's update; "this frame" means during the latest update. Every action type tracks
/// presses from its strongest actuation against InputControl::PressPoint. Not copyable; stays where it was made.
class InputAction {
public:
    /// Adds the parts of one composite: `With` calls must follow AddCompositeBinding directly.
    class CompositeBuilder {
    public:
        /// Appends a part ("Up", "Down", "Left", "Right"; or "Modifier", "Button"); throws std::invalid_argument for
        /// another name and std::logic_error when a plain binding came in between.
        CompositeBuilder& With(std::string partName, std::string path, std::string groups = {});
        /// Binding index of the composite itself.
        int Index() const { return _index; }

    private:
        friend class InputAction;
        CompositeBuilder(InputAction& action, int index) : _action(action), _index(index) {}
        InputAction& _action;
        int _index;
    };

    /// `expectedControlType` names a control layout ("Button", "Vector2"); empty accepts any control.
    InputAction(std::string name, InputActionType type, std::string expectedControlType = {});
    ~InputAction();
    InputAction(const InputAction&) = delete;
    InputAction& operator=(const InputAction&) = delete;

    const std::string& Name() const { return _name; }
    InputActionType Type() const { return _type; }
    const std::string& ExpectedControlType() const { return _expectedControlType; }

    /// Appends a binding to a control path; returns its index.
    int AddBinding(std::string path, std::string groups = {});
    /// Appends a composite; its parts follow through the builder.
    CompositeBuilder AddCompositeBinding(InputCompositeKind kind);
    const std::vector<InputBinding>& Bindings() const { return _bindings; }

    /// Makes binding `bindingIndex` use `path` instead of its own. Throws std::out_of_range for a missing index and
    /// std::invalid_argument for a composite itself (its parts take overrides).
    void ApplyBindingOverride(int bindingIndex, std::string path);
    void RemoveBindingOverride(int bindingIndex);
    void RemoveAllBindingOverrides();

    /// Starts following the controls; an enabled action reads the controls' current state without reporting
    /// a press, so a key already held when enabling is held but not pressed this frame.
    void Enable();
    /// Stops following and forgets the state (values zero, nothing held).
    void Disable();
    bool Enabled() const { return _enabled; }

    /// Reached the press point during the latest update.
    bool WasPressedThisFrame() const;
    /// How many times the action reached the press point during the latest update (0 when it did not).
    int PressCountThisFrame() const;
    /// Fell back below the press point during the latest update. A button or value action pressed and let go
    /// within one update reads as released in the next one, so every press is seen held for one update.
    bool WasReleasedThisFrame() const;
    /// Actuated at least to the press point now, or pressed and let go during the latest update.
    bool IsPressed() const { return _pressed; }
    /// The value as one float: a button action's actuation, a scalar control's value, the x of a vector.
    float ReadValue() const { return _value.x; }
    /// The value as a vector: a scalar control reads (value, 0).
    Vector2 ReadValueVector2() const { return _value; }
    /// The strongest actuation among the bound controls now (composites count as one control).
    float Magnitude() const { return _magnitude; }
    /// The control driving the action (for a composite, its most actuated part control); nullptr while no bound
    /// control is actuated.
    InputControl* ActiveControl() const { return _activeControl; }
    /// Raised as the action type describes, with the performing control.
    Event<const InputActionContext&>& Performed() { return _performed; }

private:
    friend class InputSystem;

    /// One thing the action reads: a bound control, or a whole composite.
    struct Source {
        int bindingIndex;
        InputControl* control; // nullptr for a composite
        Vector2 lastValue{0.0f};
        InputControl* lastDriver = nullptr;
    };
    struct Reading {
        Vector2 value{0.0f};
        float magnitude = 0.0f;
        InputControl* driver = nullptr;
    };

    void CheckIndex(int bindingIndex) const;
    void BindingsChanged();
    void ResolveControls();
    bool ReadsDevice(const InputDevice& device) const;
    Reading Read(const Source& source) const;
    Reading ReadComposite(int compositeIndex) const;
    /// Follows an applied event (InputSystem calls it for enabled actions).
    void OnStateChange(const InputStateChange& change);
    /// At the start of an update: lets go of a press held over from the last one (InputSystem calls it).
    void EndHeldOverPress();
    /// Brings the state in line with the controls; with `report` stamps presses and raises Performed.
    void Evaluate(bool report);
    /// Takes `strongest` as the action's reading; a button action adds the control of a `press` to `performers`,
    /// a value action the control of a changed value.
    void TakeReading(const Reading& strongest, bool press, std::vector<InputControl*>& performers);
    /// Forgets resolved controls and state (disable, reset).
    void Forget();

    std::string _name;
    InputActionType _type;
    std::string _expectedControlType;
    std::vector<InputBinding> _bindings;
    bool _enabled = false;

    int _resolvedRevision = -1;
    std::vector<std::vector<InputControl*>> _resolved; // per binding index
    std::vector<Source> _sources;

    bool _pressed = false;
    /// The controls themselves are actuated to the press point; `_pressed` may still hold a press over.
    bool _actuated = false;
    /// Pressed and let go within update `_pressedUpdate`: reads pressed until the next update begins.
    bool _heldOver = false;
    int _pressedUpdate = -1;
    int _pressCount = 0;
    int _releasedUpdate = -1;
    Vector2 _value{0.0f};
    float _magnitude = 0.0f;
    InputControl* _activeControl = nullptr;
    Event<const InputActionContext&> _performed;
    /// Expires with the action, so notifications stop if a handler destroys it.
    std::shared_ptr<int> _life = std::make_shared<int>(0);
};

} // namespace engine
