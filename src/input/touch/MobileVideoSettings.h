#pragma once

namespace velmora {

/// The phone's picture-quality and frame-rate preferences as the settings dialog's phone page sets them. The touch
/// layer binds the object that stores and applies them; while none is bound (every desktop run) the calls do
/// nothing. Main thread only.
class MobileVideoSettings {
public:
    /// What a bound implementation does with each call.
    class Target {
    public:
        virtual ~Target() = default;
        /// Stores "mobile.quality" (0 performance, 1 balanced, 2 quality) and applies it; saves with `save`.
        virtual void SetQuality(int quality, bool save) = 0;
        /// Stores and applies "mobile.targetFPS" (30 for values up to 30, else 60); saves with `save`.
        virtual void SetFPS(int fps, bool save) = 0;
    };

    MobileVideoSettings() = delete;

    /// Binds the implementation (not owned); null unbinds it.
    static void Bind(Target* target) { _target = target; }
    /// Binds the phone's own implementation (the preference store and the renderer) and applies the stored level
    /// and cap without saving. The touch layer calls it when it is created.
    static void Apply();
    static void SetQuality(int quality, bool save) {
        if (_target != nullptr) {
            _target->SetQuality(quality, save);
        }
    }
    static void SetFPS(int fps, bool save) {
        if (_target != nullptr) {
            _target->SetFPS(fps, save);
        }
    }

private:
    static inline Target* _target = nullptr;
};

} // namespace velmora
