#pragma once

#include "progression/SkillId.h"

#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace engine {
class Texture2D;
}

namespace velmora {

class GameProgressManager;

/// The proficiency tree's node icons, cached per skill tree and preloaded by a routine on the main thread in
/// batches of at most 24 asynchronous loads (the branch roots first), together with three prompt glyphs. A node
/// whose icon is missing falls back to its source node's icon; one without either is remembered as having none.
class ProficiencyIconCache {
public:
    /// At most this many icon loads are in flight at once.
    static constexpr std::size_t BatchSize = 24;

    ProficiencyIconCache() = default;
    ProficiencyIconCache(const ProficiencyIconCache&) = delete;
    ProficiencyIconCache& operator=(const ProficiencyIconCache&) = delete;
    ~ProficiencyIconCache();

    /// Empties the cache (stopping a warm-up) when the run's tree is not the one the cache holds.
    void EnsureTree(const GameProgressManager* run);
    /// Starts the warm-up unless one runs, there is no run or the cache already covers the run's tree.
    void BeginWarmup(const GameProgressManager* run);
    /// Stops a running warm-up.
    void Stop();
    /// Draws a node's icon fitted into `rect`, tinted by `tint`'s colour with the interface's alpha; starts the
    /// warm-up and draws nothing while the icon is not yet loaded.
    void Draw(const engine::Rect& rect, SkillId id, const engine::Color& tint, const GameProgressManager* run);

    bool WarmupRunning() const;
    /// Nodes with a known result (an icon or none).
    std::size_t Count() const { return _icons.size(); }
    /// The cached icon of a node; null when it has none or is not yet loaded.
    std::shared_ptr<engine::Texture2D> Icon(SkillId id) const;

private:
    engine::Routine Warm(const GameProgressManager* run);

    std::unordered_map<SkillId, std::shared_ptr<engine::Texture2D>> _icons;
    engine::Routines::Id _warmup = 0;
    std::string _tree;
};

} // namespace velmora
