#pragma once

#include "engine/gui/GuiDrawList.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/render/Texture2D.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace velmora::test {

/// One draw of interface code recorded and then shown in the window, so that each recorded text's rectangle and
/// colour can be looked for in the screenshot.
class RecordedInterfaceShot {
public:
    /// The window's clear grey behind the interface, 0 to 1 in each channel.
    static constexpr float Background = 0.42f;

    /// Records `draw`'s layout and drawing passes, then draws them in the window over `Background` into
    /// "<name>.png" among the artefacts and reads it back.
    std::unique_ptr<engine::Texture2D> Take(const std::string& name, const std::function<void()>& draw);
    /// The rectangle on screen of the first recorded text reading `text`; fails the case when none was drawn.
    engine::Rect TextRect(std::string_view text) const;
    /// The recorded colour of the first text reading `text` (its first run's, for rich text); the default colour
    /// when none was drawn.
    engine::Color TextColor(std::string_view text) const;

private:
    engine::gui::GuiDrawList _painted;
};

} // namespace velmora::test
