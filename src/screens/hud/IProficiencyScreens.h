#pragma once

#include "progression/SkillId.h"

#include "engine/math/Vector.h"

namespace velmora {

/// The screens the heads-up display hosts but does not draw itself: the proficiency tree, its build-stats page
/// and the equipment locker. The display owns when they are open, the Back chain, the cursor and the time scale;
/// an attached implementation draws and navigates them. With none attached nothing opens.
class IProficiencyScreens {
public:
    virtual ~IProficiencyScreens() = default;

    /// The tree over the `width` × `height` canvas (also the final build over the results).
    virtual void DrawTree(float width, float height) = 0;
    /// The build-stats page.
    virtual void DrawStats(float width, float height) = 0;
    /// The equipment locker.
    virtual void DrawLocker(float width, float height) = 0;
    /// Resets and fits the tree view; `overview` shows the whole tree.
    virtual void ResetAndFit(bool overview) = 0;
    /// The tree's keyboard and controller navigation of one frame.
    virtual void Navigate() = 0;
    /// True while keyboard focus sits in the tree's chrome rather than on the tree.
    virtual bool ChromeFocus() const = 0;
    /// Returns keyboard focus from the chrome to the tree.
    virtual void FocusTree() = 0;
    /// Drops the cached build statistics.
    virtual void InvalidateStats() = 0;
    /// Drops a drag of the locker in progress.
    virtual void DropDrag() = 0;
    /// Starts (again) and stops the proficiency icon warm-up.
    virtual void StartIconWarmup() = 0;
    virtual void StopIconWarmup() = 0;
    /// A skill was learned.
    virtual void OnSkillLearned(SkillId skill) = 0;
    /// The touch layer's two-finger step over the open tree: `pixelPan` in screen pixels (y up), `zoomFactor` the
    /// change of the fingers' distance.
    virtual void TreeGesture(engine::Vector2 pixelPan, float zoomFactor) = 0;
    /// True when a screen point (pixels, origin bottom left) lies on the open tree's phone toolbar.
    virtual bool TreeToolbarContains(engine::Vector2 point) const = 0;
    /// Equips the locker's inspected tool while the locker is open.
    virtual void EquipSelection() = 0;
};

} // namespace velmora
