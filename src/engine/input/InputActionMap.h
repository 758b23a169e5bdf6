#pragma once

#include "engine/input/InputAction.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A named set of actions, owned here in the order they were added, with their binding overrides saved and loaded
/// as one document.
class InputActionMap {
public:
    InputActionMap() = default;
    InputActionMap(const InputActionMap&) = delete;
    InputActionMap& operator=(const InputActionMap&) = delete;

    /// Adds an action; throws std::invalid_argument when the map already has one of that name.
    InputAction& AddAction(std::string name, InputActionType type, std::string expectedControlType = {});
    /// The action of that name (exact, case-sensitive), or nullptr.
    InputAction* FindAction(std::string_view name) const;
    const std::vector<std::unique_ptr<InputAction>>& Actions() const { return _actions; }

    void Enable();
    void Disable();

    /// Compact JSON of every override, in action order then binding order:
    /// {"bindings":[{"action":"Jump","index":0,"path":"<Keyboard>/f"}]}.
    std::string SaveBindingOverridesAsJson() const;
    /// Replaces every override with those of a document written by SaveBindingOverridesAsJson. Entries naming no
    /// action, no binding or a composite itself are skipped. Returns false (with a warning, nothing changed) when
    /// the text is not such a document.
    bool LoadBindingOverridesFromJson(std::string_view json);
    void RemoveAllBindingOverrides();

private:
    std::vector<std::unique_ptr<InputAction>> _actions;
};

} // namespace engine
