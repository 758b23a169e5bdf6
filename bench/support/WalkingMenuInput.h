// Menu input of a controller player walking a screen laid out as a grid, for the focus navigation benchmarks.
#pragma once

#include "presentation/IMenuInput.h"

namespace velmora::bench {

/// A controller player stepping right along a row of `columns` and down at its end, one step a frame, pressing
/// "Submit" every other frame when told to. The benchmark advances `stamp` once a frame.
class WalkingMenuInput final : public IMenuInput {
public:
    WalkingMenuInput(int columns, bool submits) : _columns(columns), _submits(submits) {}

    int FrameStamp() const override { return stamp; }
    engine::Vector2 NavigationPulse() override {
        return stamp % (_columns + 1) == 0 ? engine::Vector2{0.0f, 1.0f} : engine::Vector2{1.0f, 0.0f};
    }
    bool UsesController() const override { return true; }
    bool MouseWasLastInput() const override { return false; }
    bool SubmitPressed() const override { return _submits && stamp % 2 == 0; }
    bool DisplayModeShortcutActive() const override { return false; }
    engine::Vector2 DetailScroll() const override { return engine::Vector2{0.0f, 0.0f}; }

    int stamp = 0;

private:
    int _columns;
    bool _submits;
};

} // namespace velmora::bench
