#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"
#include "input/touch/MobileControlLayout.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::gui {
class Font;
class RectTransform;
struct PointerEventData;
} // namespace engine::gui

namespace velmora {

class IMobileControlsHud;
class NativePixelText;
class VaultControlGraphic;

/// The phone touch layer's static touch state: per action name the frame of the last press and release and a hold
/// count, the joystick vector and this frame's look drag. The input layer folds it into its queries, so gameplay
/// code never asks the touch layer for actions; the heads-up display asks it for pointer ownership and the bag dock.
/// Frames are the engine's frame count. While no touch layer is installed (every desktop run) `Active` is false and
/// every query answers false or zero. Main thread only.
///
/// The component is the on-screen layer itself (phones only): a joystick, an invisible look region, thirteen
/// buttons and the bag dock on an overlay canvas, movable in a layout editor. It is installed before the first scene
/// and survives every scene change.
class MobileControls : public engine::Component {
public:
    /// Canvas units the joystick's thumb moves at full deflection.
    static constexpr float JoystickTravel = 64.0f;
    /// Canvas units per interface unit of the display's bag readout (328 dock units for 292 readout units).
    static constexpr float BagCanvasPerGui = 1.1232877f;

    /// True while the touch layer exists.
    static bool Active();
    /// The joystick after its dead zone, length at most 1; zero while inactive.
    static engine::Vector2 Move();
    /// The look drag of this frame in look units; zero while inactive or when nothing was dragged this frame.
    static engine::Vector2 Look();
    /// True in the frame in which the action's first hold began.
    static bool Pressed(std::string_view action);
    /// True in the frame in which the action's last hold ended (or a clear released it); a hold that began and
    /// ended within one frame ends in the next.
    static bool Released(std::string_view action);
    /// True while at least one pointer holds the action, and through the frame of a tap shorter than a frame.
    static bool Held(std::string_view action);

    /// One more pointer holds the action (only while active); the first one stamps a press.
    static void Down(std::string_view action);
    /// One pointer less holds the action; the last one stamps a release. Not gated by `Active`.
    static void Up(std::string_view action);
    /// Sets the joystick from a raw value (longer than 1 is clamped) through its radial dead zone of 0.08.
    static void SetMove(engine::Vector2 value);
    /// Adds a look drag of `pixels` for this frame, scaled by 140 per screen height and "mobile.lookSensitivity".
    static void AddLook(engine::Vector2 pixels);
    /// Releases every hold (stamping releases this frame) and zeroes the joystick and the look drag.
    static void Clear();

    /// True when a touch control took a pointer event this frame.
    static bool GuiPointerConsumed();
    /// Marks this frame as one in which a touch control took a pointer event.
    static void ConsumeGuiPointer();
    /// True while a two-finger gesture owns the proficiency tree; never without the touch layer.
    static bool TreeGestureCaptured();
    /// True when a screen point (pixels, origin bottom left) lies on a touch control; never without the layer.
    static bool IsControlScreenPoint(engine::Vector2 point);
    /// The bag dock in interface units of a `uiWidth` × `uiHeight` canvas for a readout `height` units tall, and
    /// its scale. False, with a zero rectangle and scale 1, without the touch layer.
    static bool TryBagGuiRect(float uiWidth, float uiHeight, float height, engine::Rect& rect, float& scale);

    /// True while the touch layout editor is open; never without the layer.
    static bool IsEditingLayout();
    /// True in the frame the touch layout editor closed; never without the layer.
    static bool LayoutClosedThisFrame();
    /// Opens the touch layout editor; nothing without the layer.
    static void BeginLayoutEditing();
    /// Closes the touch layout editor without saving; nothing without the layer.
    static void CancelLayoutEditing();

    /// The dock's rectangle in interface units of a display scaled by `guiScale` whose native readout is
    /// `nativeHeight` tall, on a screen `screenHeight` pixels tall (top-left origin, bottom edge on the dock's).
    static engine::Rect BagGuiRect(const engine::gui::RectTransform& dock, float guiScale, float nativeHeight,
                                   float screenHeight);

    /// Layout-editor drags from the controls' pointers while the editor is open.
    static void BeginLayoutDrag(std::string_view action, const engine::gui::PointerEventData& data);
    static void DragLayout(const engine::gui::PointerEventData& data);
    static void EndLayoutDrag(int owner);

    /// On phones: chooses Simplified Chinese when no language was ever stored and creates the persistent layer.
    static void Install();

    /// Start-up reset: forgets the layer and every press, release, hold and look drag (the consumed-pointer frame
    /// is kept).
    static void ResetStatics();

    MobileControls();
    ~MobileControls() override;

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    /// One movable control of the layout editor.
    struct LayoutSlot {
        std::string id;
        std::string label;
        engine::gui::RectTransform* rect = nullptr;
        engine::Vector2 anchor{0.0f};
        engine::Vector2 offset{0.0f};
        float defaultScale = 1.0f;
    };

    // The overlay (MobileControlsBuild.cpp).
    void Build();
    void BuildJoystick();
    void MakeButton(std::string_view action, std::string label, engine::Vector2 anchor, engine::Vector2 position,
                    engine::Vector2 size);
    void BuildDock();
    void BuildEditor();

    // Each frame (MobileControlsFrame.cpp).
    /// A display that dropped its registration (disabled or destroyed) is no longer used.
    void ForgetUnregisteredHud();
    void SampleTreeGesture();
    void ApplySafeArea();
    void UpdateDockGeometry();
    void UpdateVisibility(bool world);
    void UpdatePlates();
    void ReleasePointers();
    void SceneLoaded(const std::string& path);
    void Paused(bool paused);
    void FocusChanged(bool focused);

    // The layout and its editor (MobileControlsLayout.cpp).
    void InitialiseLayouts();
    void ApplyLayouts();
    void TickLayoutEditor();
    void BeginEditor();
    void EndEditor(bool save);
    void ResizeSelected(float delta);
    void SetSlot(const LayoutSlot& slot, engine::Vector2 centre, float scale);
    void ResetDraft();
    std::string LayoutConflict() const;
    engine::Vector2 SafeSize() const;
    engine::Vector2 SlotShift(const LayoutSlot& slot) const;
    const MobileLayoutProfile& CurrentLayout() const;
    LayoutSlot* FindSlot(std::string_view id);

    engine::gui::RectTransform* _safeRoot = nullptr;
    engine::gui::RectTransform* _worldRoot = nullptr;
    engine::gui::RectTransform* _lookRoot = nullptr;
    IMobileControlsHud* _hud = nullptr;
    std::shared_ptr<engine::gui::Font> _font;
    engine::gui::RectTransform* _joystickThumb = nullptr;
    engine::gui::RectTransform* _outerRim = nullptr;
    std::vector<std::pair<std::string, engine::gui::RectTransform*>> _controls;
    std::vector<std::pair<std::string, VaultControlGraphic*>> _plates;
    bool _wasWorld = false;
    bool _treeGestureCaptured = false;
    engine::Vector2 _pinchMid{0.0f};
    float _pinchDistance = -1.0f;
    double _nextDiscovery = 0.0;
    engine::Rect _lastSafe{-1.0f, -1.0f, -1.0f, -1.0f};
    engine::gui::RectTransform* _toolDock = nullptr;
    VaultControlGraphic* _dockFrame = nullptr;
    engine::gui::RectTransform* _bagPreview = nullptr;
    NativePixelText* _bagPreviewCount = nullptr;
    float _dockExtra = 0.0f;

    std::vector<LayoutSlot> _slots;
    std::optional<MobileLayoutProfile> _savedLayout;
    MobileLayoutProfile _draftLayout;
    engine::gui::RectTransform* _editorRoot = nullptr;
    engine::gui::RectTransform* _editorShade = nullptr;
    NativePixelText* _editorInfo = nullptr;
    NativePixelText* _editorError = nullptr;
    VaultControlGraphic* _editorSavePlate = nullptr;
    std::string _selectedSlot = "Move";
    bool _editing = false;
    int _editOwner;
    int _layoutClosedFrame = -1;
    engine::Vector2 _editOffset{0.0f};

    engine::Subscription _sceneLoaded;
    engine::Subscription _paused;
    engine::Subscription _focus;

    /// The live touch layer; set only by the layer itself, which does not exist on desktop.
    static inline MobileControls* _instance = nullptr;
    static inline std::map<std::string, int, std::less<>> _presses;
    static inline std::map<std::string, int, std::less<>> _releases;
    static inline std::map<std::string, int, std::less<>> _holds;
    static inline engine::Vector2 _movement{0.0f};
    static inline engine::Vector2 _look{0.0f};
    static inline int _lookFrame = -1;
    static inline int _guiConsumedFrame = -1;
};

} // namespace velmora
