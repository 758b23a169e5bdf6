#pragma once

#include "engine/input/InputControl.h"
#include "engine/input/InputDeviceDescription.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The kinds of device the game tells apart.
enum class InputDeviceKind { Keyboard = 0, Mouse = 1, Gamepad = 2, Touchscreen = 3 };

/// One input device with the controls of its layout. Devices are created by InputSystem::AddDevice and stay valid,
/// marked disconnected once removed, until InputSystem::Reset.
class InputDevice {
public:
    /// Builds the controls of `layout`, which must be a registered device layout (else std::invalid_argument).
    InputDevice(int deviceId, std::string name, std::string layout, InputDeviceDescription description);
    virtual ~InputDevice();
    InputDevice(const InputDevice&) = delete;
    InputDevice& operator=(const InputDevice&) = delete;

    /// Unique within the process until InputSystem::Reset.
    int DeviceId() const { return _deviceId; }
    /// Unique name: the layout, numbered from the second device of a layout on ("Gamepad", "Gamepad1").
    const std::string& Name() const { return _name; }
    /// "/" followed by the name.
    std::string Path() const { return "/" + _name; }
    /// Device layout ("Keyboard", "DualSenseGamepad", ...).
    const std::string& Layout() const { return _layout; }
    InputDeviceKind Kind() const { return _kind; }
    const InputDeviceDescription& Description() const { return _description; }
    /// The product name, else the layout.
    const std::string& DisplayName() const { return _description.Product.empty() ? _layout : _description.Product; }
    /// False once the device was removed.
    bool IsConnected() const { return _connected; }

    /// Every control in layout order.
    const std::vector<InputControl*>& AllControls() const { return _controlList; }
    /// The control at `controlPath` ("dpad/up", names ignoring case), or nullptr.
    InputControl* TryGetControl(std::string_view controlPath) const;
    /// The control at `controlPath`; throws std::invalid_argument when the layout has none.
    InputControl& Control(std::string_view controlPath) const;

private:
    friend class InputSystem;

    /// Sets a reported control and recomputes the controls derived from it; every control whose value changed is
    /// appended to `changed`, the reported one first.
    void Apply(InputControl& control, Vector2 value, std::vector<InputControl*>& changed);
    /// Every reported control back to zero (a removed device lets go of everything).
    void ResetState(std::vector<InputControl*>& changed);
    void MarkDisconnected() { _connected = false; }

    int _deviceId;
    std::string _name;
    std::string _layout;
    InputDeviceKind _kind;
    InputDeviceDescription _description;
    bool _connected = true;
    std::vector<std::unique_ptr<InputControl>> _controls;
    std::vector<InputControl*> _controlList;
    /// Per control (same order): the derived controls to recompute when it changes.
    std::vector<std::vector<InputControl*>> _dependents;
};

} // namespace engine
