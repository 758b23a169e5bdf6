/*
 * Keeps a list of actions that can be found by exact name, switches them on and off together, and
 * carries their binding overrides to and from JSON text. Saving records an override by action name
 * and binding index, so reordering an action's bindings makes an older document point at a
 * different binding. Loading first checks the entries into a temporary list, then clears the old
 * overrides and applies the new ones.
 */
#include "engine/input/InputActionMap.h"

#include "engine/core/Log.h"
#include "engine/io/Json.h"

#include <stdexcept>

namespace engine {
namespace {

// An entry that passed the checks, held until the old overrides are gone. The raw pointer stays
// good because the map owns the action and loading neither adds nor removes one.
struct Override {
    InputAction* action;
    int index;
    std::string path;
};

} // namespace

InputAction& InputActionMap::AddAction(std::string name, InputActionType type, std::string expectedControlType) {
    if (FindAction(name) != nullptr) {
        throw std::invalid_argument("The action map already has an action of that name.");
    }
    _actions.push_back(std::make_unique<InputAction>(std::move(name), type, std::move(expectedControlType)));
    return *_actions.back();
}

InputAction* InputActionMap::FindAction(std::string_view name) const {
    for (const auto& action : _actions) {
        if (action->Name() == name) {
            return action.get();
        }
    }
    return nullptr;
}

void InputActionMap::Enable() {
    for (const auto& action : _actions) {
        action->Enable();
    }
}

void InputActionMap::Disable() {
    for (const auto& action : _actions) {
        action->Disable();
    }
}

std::string InputActionMap::SaveBindingOverridesAsJson() const {
    Json entries = Json::array();
    for (const auto& action : _actions) {
        const std::vector<InputBinding>& bindings = action->Bindings();
        for (std::size_t i = 0; i < bindings.size(); ++i) {
            // Tests whether an override is set, not whether it has text, so an empty one that
            // unbinds is saved too.
            if (bindings[i].OverridePath) {
                entries.push_back(Json{{"action", action->Name()}, {"index", i}, {"path", *bindings[i].OverridePath}});
            }
        }
    }
    return Json{{"bindings", entries}}.dump();
}

bool InputActionMap::LoadBindingOverridesFromJson(std::string_view json) {
    const std::optional<Json> parsed = JsonFields::ParseObject(json);
    if (!parsed || !parsed->contains("bindings") || !(*parsed)["bindings"].is_array()) {
        Log::Warning("Binding overrides could not be read; the bindings stay as they are.");
        return false;
    }
    const Json& document = *parsed;
    std::vector<Override> overrides;
    for (const Json& entry : document["bindings"]) {
        // The object test comes first because value() throws on other JSON types. A missing key
        // yields null, which fails the type test, so the entry is skipped like a mistyped one.
        if (!entry.is_object() || !entry.value("action", Json()).is_string() ||
            !entry.value("index", Json()).is_number_integer() || !entry.value("path", Json()).is_string()) {
            continue;
        }
        InputAction* action = FindAction(entry["action"].get<std::string>());
        const auto index = entry["index"].get<std::int64_t>();
        // The index is checked as a signed 64-bit number before it is narrowed to int: with 3
        // bindings, 0 to 2 pass while -1 and 3 are skipped.
        if (action == nullptr || index < 0 || index >= static_cast<std::int64_t>(action->Bindings().size()) ||
            action->Bindings()[static_cast<std::size_t>(index)].IsComposite) {
            continue;
        }
        overrides.push_back(Override{action, static_cast<int>(index), entry["path"].get<std::string>()});
    }
    // Nothing before this point changes a binding, so a rejected document leaves the map as it
    // was. A readable one without a usable entry still clears the old overrides and returns true.
    RemoveAllBindingOverrides();
    for (Override& entry : overrides) {
        entry.action->ApplyBindingOverride(entry.index, std::move(entry.path));
    }
    return true;
}

void InputActionMap::RemoveAllBindingOverrides() {
    for (const auto& action : _actions) {
        action->RemoveAllBindingOverrides();
    }
}

} // namespace engine
