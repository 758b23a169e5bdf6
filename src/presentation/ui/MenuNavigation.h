#pragma once

#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

#include <map>
#include <string>
#include <vector>

namespace velmora {

/// Keyboard and controller focus for the immediate-mode screens, without a widget tree. Every interface pass of a
/// screen opens its scope with `Begin`, draws its controls (which register themselves) and closes with `End`; the
/// controls of the last drawing pass are the set the next navigation step searches. Once per input frame `Begin`
/// reads the navigation pulse and moves the focus to the best neighbour in its direction, once per step of the pulse
/// (several presses within one frame step as many times); the focused control shows
/// a gold frame, a focused button activates on "Submit", a focused slider steps on left and right and a focused
/// scroll view scrolls with the detail stick. Each scope's focus is remembered while another scope is open.
///
/// Input comes from `PresentationServices::MenuInput()`; all once-per-frame work is guarded by its frame stamp, so
/// the number of passes in a frame changes nothing. Rectangles are in interface units. Main thread only, inside
/// interface drawing.
class MenuNavigation {
public:
    /// One focusable control of a screen.
    struct Control {
        /// Built from position and kind ("480.0:374.5:button"), prefixed with the scroll group inside one.
        std::string Id;
        /// Where the control is on screen (inside a scroll group: clamped into the viewport).
        engine::Rect Rect;
        /// Sliders take left and right themselves.
        bool Slider = false;
        /// The scroll group it was registered in; empty outside one.
        std::string ScrollGroup;
        /// Its rectangle in the scroll view's content space; all zero outside a group.
        engine::Rect ContentRect;

        Control() = default;
        Control(std::string id, const engine::Rect& rect, bool slider);
    };

    /// Opens `scope` (a name of the screen's own; empty: none) for this interface pass and, once per input frame,
    /// takes a navigation step. With `navigation` false the focus neither moves nor acts and no frame is drawn,
    /// while the scope and its controls are still tracked (a text field or a key capture has the input).
    static void Begin(const std::string& scope, bool navigation = true);
    /// Closes the pass: in the drawing pass the registered controls become the set to navigate, and focus that
    /// has gone moves to the preferred control of the pass (`PreferFocus`), else to the first of them.
    static void End();
    /// A screen or dialog opening afresh (not coming back from a dialog of its own): its scope forgets the focus it
    /// had, so the next pass starts at its default control, and the press that opened it presses nothing.
    static void Open(const std::string& scope);
    /// Names the button at `rect` (as it is registered in this pass) as the one that takes the focus when the
    /// scope has none, in place of the first control: the button drawn as the screen's default.
    static void PreferFocus(const engine::Rect& rect);

    /// Registers a button at `rect`; true in the first pass of the input frame in which "Submit" is pressed while
    /// it has visible focus (never in the frame its scope opened, never twice in a frame, never while the
    /// display-mode shortcut is held). Draws the focus frame while focused.
    static bool Button(const engine::Rect& rect);
    /// Registers a slider at `rect`; while focused, steps `value` by `step` (or 5% of the range when `step` is 0)
    /// once per horizontal navigation pulse, clamped to `minimum`..`maximum`. Returns the value.
    static float Slider(const engine::Rect& rect, float value, float minimum, float maximum, float step = 0.0f);
    /// Registers a scroll view at `viewport` as one focusable control; while focused, the detail stick scrolls it.
    /// `contentHeight` in interface units. Returns the scroll position.
    static engine::Vector2 Scroll(const engine::Rect& viewport, engine::Vector2 scroll, float contentHeight);
    /// Detail-stick scrolling of any scroll view: 450 units a second at full deflection, by real time, clamped to
    /// 0..max(0, `contentHeight` − `viewportHeight`). The first view that asks in an input frame takes the stick;
    /// the others get `scroll` unchanged.
    static engine::Vector2 Scroll(engine::Vector2 scroll, float contentHeight, float viewportHeight);

    /// For a scroll view with focusable contents, before the view is begun: scrolls so the focused control of the
    /// view shows with 3 units to spare after a navigation step or "Submit", then applies detail-stick scrolling.
    /// The result always lies in 0..max(0, `contentHeight` − viewport height).
    static engine::Vector2 ScrollButtons(const engine::Rect& viewport, engine::Vector2 scroll, float contentHeight);
    /// Controls registered until `EndScrollButtons` are in the content space of `viewport` scrolled by `scroll`.
    static void BeginScrollButtons(const engine::Rect& viewport, engine::Vector2 scroll);
    static void EndScrollButtons();

    /// Forgets every scope, control and focus (start-up reset and tests).
    static void Reset();

    /// The controls committed by the last drawing pass, in registration order.
    static const std::vector<Control>& Controls() { return _controls; }
    /// The index in `controls` of the best neighbour of control `current` in the unit `direction` (y down), or
    /// `current` when there is none (also when `current` is not an index of `controls`).
    static int FindNeighbor(const std::vector<Control>& controls, int current, engine::Vector2 direction);
    /// The group name of a scroll view at `viewport`: "scroll:" and its x and y with one decimal.
    static std::string ScrollGroup(const engine::Rect& viewport);

private:
    /// Registers a control for this pass; its id, or empty when the interface is disabled or no scope is open.
    static std::string Register(const engine::Rect& rect, bool slider);
    /// True when `id` is the focused control, navigation is on and the focus is shown.
    static bool HasVisibleFocus(const std::string& id);
    /// The gold focus frame around `rect`, in the drawing pass.
    static void DrawFocus(const engine::Rect& rect);
    /// "x:y" with one decimal place each, whatever the locale.
    static std::string Coordinates(float x, float y);

    static inline std::vector<Control> _controls;
    static inline std::vector<Control> _drawing;
    static inline std::map<std::string, std::string> _savedFocus;
    static inline std::string _scope;
    static inline std::string _focus;
    static inline std::string _default;
    static inline bool _enabled = false;
    static inline bool _visibleFocus = false;
    static inline int _frame = -1;
    static inline int _openedFrame = -1;
    static inline int _submittedFrame = -1;
    static inline int _adjustedFrame = -1;
    static inline int _scrolledFrame = -1;
    static inline engine::Vector2 _pulse{0.0f, 0.0f};
    /// Steps of this input frame's pulse (several presses within one frame step as many times).
    static inline int _steps = 0;
    static inline std::string _scrollGroup;
    static inline engine::Rect _scrollViewport;
    static inline engine::Vector2 _scrollOffset{0.0f, 0.0f};
};

} // namespace velmora
