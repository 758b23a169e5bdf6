#pragma once

#include "engine/gui/GuiTestSupport.h"

#include "presentation/IMenuInput.h"
#include "presentation/PresentationServices.h"
#include "presentation/ui/MenuNavigation.h"

#include "engine/core/Time.h"
#include "engine/gui/Event.h"
#include "engine/math/Rect.h"

#include <cmath>
#include <functional>

namespace velmora::test {

/// Menu input set by the case: a new frame stamp per input frame, and whatever the frame reports.
class FakeMenuInput final : public IMenuInput {
public:
    int FrameStamp() const override { return Stamp; }
    engine::Vector2 NavigationPulse() override { return Pulse; }
    int NavigationSteps() override { return Steps; }
    bool UsesController() const override { return Controller; }
    bool MouseWasLastInput() const override { return MouseLast; }
    bool SubmitPressed() const override { return Submit; }
    bool DisplayModeShortcutActive() const override { return Shortcut; }
    engine::Vector2 DetailScroll() const override { return Detail; }

    int Stamp = 0;
    engine::Vector2 Pulse{0.0f, 0.0f};
    int Steps = 1;
    bool Controller = false;
    bool MouseLast = false;
    bool Submit = false;
    bool Shortcut = false;
    engine::Vector2 Detail{0.0f, 0.0f};
};

inline constexpr engine::Vector2 Up{0.0f, -1.0f};
inline constexpr engine::Vector2 Down{0.0f, 1.0f};
inline constexpr engine::Vector2 Left{-1.0f, 0.0f};
inline constexpr engine::Vector2 Right{1.0f, 0.0f};
inline constexpr engine::Vector2 Still{0.0f, 0.0f};

/// A fresh interface and navigation with the fake input registered; `Frame` runs one input frame of a screen as
/// the interface does: an input event's pass, the layout pass and the drawing pass.
class MenuNavigationTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        engine::Time::Reset();
        MenuNavigation::Reset();
        PresentationServices::SetMenuInput(&Input);
    }
    void TearDown() override {
        PresentationServices::Reset();
        MenuNavigation::Reset();
        engine::Time::Reset();
        GuiTest::TearDown();
    }

    /// One input frame with `pulse` (the pulse lasts only this frame, as the input layer gives it).
    void Frame(const std::function<void()>& screen, engine::Vector2 pulse = Still, bool submit = false) {
        ++Input.Stamp;
        Input.Pulse = pulse;
        Input.Submit = submit;
        Pass(engine::gui::Event::MouseMove(engine::Vector2{-1.0f, -1.0f}, engine::Vector2{0.0f, 0.0f}), screen);
        Paint(screen);
    }

    /// True when the last drawing pass framed `rect` with the four gold focus bars.
    bool Framed(const engine::Rect& rect) const {
        const engine::Rect bars[] = {
            {rect.x - 3.0f, rect.y - 3.0f, rect.width + 6.0f, 2.0f},
            {rect.x - 3.0f, rect.y + rect.height + 1.0f, rect.width + 6.0f, 2.0f},
            {rect.x - 3.0f, rect.y - 3.0f, 2.0f, rect.height + 6.0f},
            {rect.x + rect.width + 1.0f, rect.y - 3.0f, 2.0f, rect.height + 6.0f},
        };
        for (const engine::Rect& bar : bars) {
            if (!PaintedGold(bar)) {
                return false;
            }
        }
        return true;
    }

    /// The number of gold bars the last drawing pass painted (4 per framed control).
    int FocusBars() const {
        int bars = 0;
        for (const auto& item : _painted.Items()) {
            bars += IsGold(item.color) ? 1 : 0;
        }
        return bars;
    }

    FakeMenuInput Input;

private:
    static bool IsGold(const engine::Color& color) {
        return std::abs(color.r - 1.0f) < 1e-3f && std::abs(color.g - 0.76f) < 1e-3f &&
               std::abs(color.b - 0.2f) < 1e-3f && std::abs(color.a - 1.0f) < 1e-3f;
    }

    bool PaintedGold(const engine::Rect& bar) const {
        for (const auto& item : _painted.Items()) {
            if (IsGold(item.color) && std::abs(item.guiRect.x - bar.x) < 1e-3f &&
                std::abs(item.guiRect.y - bar.y) < 1e-3f && std::abs(item.guiRect.width - bar.width) < 1e-3f &&
                std::abs(item.guiRect.height - bar.height) < 1e-3f) {
                return true;
            }
        }
        return false;
    }
};

} // namespace velmora::test
