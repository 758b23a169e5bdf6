#pragma once

#include <optional>
#include <string>

namespace engine {

/// The two kinds of composite binding.
enum class InputCompositeKind {
    /// Parts "Up", "Down", "Left", "Right": each axis -1, 0 or +1 from held buttons, diagonals scaled to length 1,
    /// up is +y.
    TwoDimensional = 0,
    /// Parts "Modifier" and "Button": the Button part counts only while the Modifier part is held.
    OneModifier = 1,
};

/// One binding of an action, at a fixed index in the action's list. A composite takes one index for itself and one
/// for each of its parts, which follow it directly.
struct InputBinding {
    /// The control path as created ("<Keyboard>/w"; empty matches nothing); for a composite its kind's name
    /// ("2DVector", "OneModifier").
    std::string Path;
    /// Replaces `Path` while set (an empty override unbinds).
    std::optional<std::string> OverridePath;
    /// The part name for a part of a composite ("Up", "Modifier"), else empty.
    std::string Name;
    /// Free-form binding groups ("Keyboard&Mouse;Gamepad").
    std::string Groups;
    bool IsComposite = false;
    bool IsPartOfComposite = false;
    /// Meaningful for a composite.
    InputCompositeKind Composite = InputCompositeKind::TwoDimensional;

    /// The override when set, else the path.
    const std::string& EffectivePath() const { return OverridePath ? *OverridePath : Path; }
};

} // namespace engine
