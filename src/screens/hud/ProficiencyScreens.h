#pragma once

#include "screens/hud/EquipmentLocker.h"
#include "screens/hud/IProficiencyScreens.h"
#include "screens/hud/ProficiencyIconCache.h"
#include "screens/hud/ProficiencyStatsPage.h"
#include "screens/hud/ProficiencyTreeScreen.h"

#include "engine/core/Component.h"

#include <memory>

namespace velmora {

class GameProgressManager;
class ToolController;
class VelmoraHUD;

/// The proficiency screens a heads-up display hosts: the tree with its header and details (or the plain card
/// panel of an authored tree), the build-stats page with the node icons and their warm-up, and the equipment
/// locker. It lives on the display's own object, so both hear their last callbacks before either goes away, and it
/// detaches itself when destroyed. Main thread only.
class ProficiencyScreens final : public engine::Component, public IProficiencyScreens {
public:
    /// Adds the screens to the display's object, binds the run and the tools, attaches them to the display and
    /// starts the icon warm-up.
    static ProficiencyScreens& AttachTo(VelmoraHUD& hud, GameProgressManager* progress, ToolController* tools);

    // IProficiencyScreens.
    void DrawTree(float width, float height) override;
    void DrawStats(float width, float height) override;
    void DrawLocker(float width, float height) override { _locker->Draw(width, height); }
    void ResetAndFit(bool) override { _tree->ResetAndFit(); }
    void Navigate() override { _tree->Navigate(); }
    bool ChromeFocus() const override { return _tree->ChromeFocus(); }
    void FocusTree() override { _tree->FocusTree(); }
    void InvalidateStats() override { _stats.Invalidate(); }
    void DropDrag() override { _locker->DropDrag(); }
    void StartIconWarmup() override { _icons.BeginWarmup(_progress); }
    void StopIconWarmup() override { _icons.Stop(); }
    void OnSkillLearned(SkillId skill) override { _tree->OnSkillLearned(skill); }
    void TreeGesture(engine::Vector2 pixelPan, float zoomFactor) override;
    bool TreeToolbarContains(engine::Vector2 point) const override;
    void EquipSelection() override { _locker->EquipSelection(); }

    ProficiencyTreeScreen& Tree() { return *_tree; }
    EquipmentLocker& Locker() { return *_locker; }
    ProficiencyStatsPage& StatsPage() { return _stats; }
    ProficiencyIconCache& Icons() { return _icons; }

    void OnDestroy() override;

private:
    void Bind(VelmoraHUD& hud, GameProgressManager* progress, ToolController* tools);

    VelmoraHUD* _hud = nullptr;
    GameProgressManager* _progress = nullptr;
    ProficiencyIconCache _icons;
    ProficiencyStatsPage _stats;
    std::unique_ptr<ProficiencyTreeScreen> _tree;
    std::unique_ptr<EquipmentLocker> _locker;
};

} // namespace velmora
