/*
 * Keeps the icon textures of one skill tree in a map and fills it from a coroutine while drawing
 * goes on. An absent entry means not loaded yet, a null entry means loading ended without an icon,
 * and anything else is drawn. Both drawing and starting a warm-up pass through the tree check
 * first, so a changed tree empties the map before it is read. The coroutine writes its results
 * straight into the map, so icons turn up batch by batch.
 */
#include "screens/hud/ProficiencyIconCache.h"

#include "input/InputPrompts.h"

#include "run/GameProgressManager.h"
#include "run/VaultRulesets.h"

#include "engine/gui/GUI.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace velmora {

using engine::Texture2D;
using engine::gui::GUI;

namespace {

using Request = std::shared_ptr<engine::ResourceRequest<Texture2D>>;

constexpr std::array<std::string_view, 3> PromptKeys{"mouse_left", "arrows", "mouse_right"};
constexpr int BranchCount = 7;

bool AllDone(const std::vector<Request>& requests) {
    return std::all_of(requests.begin(), requests.end(), [](const Request& r) { return r->IsDone(); });
}

std::string IconPath(const GameProgressManager& run, SkillId id) {
    return VaultRulesets::IconRoot(run.VaultRulesetId()) + std::to_string(ToInt(id));
}

} // namespace

ProficiencyIconCache::~ProficiencyIconCache() {
    Stop();
}

void ProficiencyIconCache::EnsureTree(const GameProgressManager* run) {
    if (run == nullptr || run->SkillTree().Id() == _tree) {
        return;
    }
    // The warm-up has to end before the map is cleared; otherwise it would go on adding the old
    // tree's icons to the new tree's cache.
    Stop();
    _icons.clear();
    _tree = run->SkillTree().Id();
}

void ProficiencyIconCache::BeginWarmup(const GameProgressManager* run) {
    EnsureTree(run);
    // Null entries count as covered too, so icons that do not exist are not requested again. A
    // tree without nodes starts nothing, since any size is at least 0.
    if (run == nullptr || WarmupRunning() || _icons.size() >= run->SkillTree().All().size()) {
        return;
    }
    _warmup = engine::Routines::Start(Warm(run), run);
}

void ProficiencyIconCache::Stop() {
    if (_warmup != 0) {
        engine::Routines::Stop(_warmup);
        _warmup = 0;
    }
}

bool ProficiencyIconCache::WarmupRunning() const {
    // A non-zero handle alone is not proof, so the scheduler is asked as well.
    return _warmup != 0 && engine::Routines::IsRunning(_warmup);
}

std::shared_ptr<Texture2D> ProficiencyIconCache::Icon(SkillId id) const {
    const auto found = _icons.find(id);
    return found != _icons.end() ? found->second : nullptr;
}

void ProficiencyIconCache::Draw(const engine::Rect& rect, SkillId id, const engine::Color& tint,
                                const GameProgressManager* run) {
    EnsureTree(run);
    const auto found = _icons.find(id);
    // Only an absent entry starts loading; a null one returns quietly below, or each draw would
    // ask for a missing icon again.
    if (found == _icons.end()) {
        BeginWarmup(run);
        return;
    }
    if (!found->second) {
        return;
    }
    const engine::Color previous = GUI::color();
    // The tint's own alpha is dropped: a tint with alpha 0.5 under an interface alpha of 1 draws
    // at 1. The previous colour is put back afterwards for whatever is drawn next.
    GUI::setColor(engine::Color{tint.r, tint.g, tint.b, previous.a});
    GUI::DrawTexture(rect, found->second, engine::gui::ScaleMode::ScaleToFit);
    GUI::setColor(previous);
}

engine::Routine ProficiencyIconCache::Warm(const GameProgressManager* run) {
    // Yields before requesting anything, so the call that starts the warm-up issues no loads
    // itself.
    co_await engine::NextFrame{};

    std::vector<std::pair<std::string, Request>> glyphs;
    for (const std::string_view key : PromptKeys) {
        if (InputPrompts::IsCached(key)) {
            continue;
        }
        if (const std::optional<std::string> path = InputPrompts::ResourcePath(key)) {
            glyphs.emplace_back(*path, engine::Resources::LoadAsync<Texture2D>(*path));
        }
    }
    co_await engine::NextFrame{};
    // `glyphs` lives in the coroutine's frame, so the reference stays valid while the wait is
    // suspended.
    co_await engine::WaitUntil([&glyphs] {
        return std::all_of(glyphs.begin(), glyphs.end(), [](const auto& g) { return g.second->IsDone(); });
    });
    for (const auto& [path, request] : glyphs) {
        InputPrompts::CachePath(path, request->Asset());
    }

    // `tree` and `run` are used across the waits below, so the run must stay alive until the
    // warm-up ends or is stopped.
    const SkillTreeDefinition& tree = run->SkillTree();
    std::vector<SkillId> pending;
    std::unordered_set<SkillId> listed;
    const auto add = [&](SkillId id) {
        // Skips ids with a known result and ids already listed, as a root met again among the
        // tree's nodes would otherwise load twice.
        if (!_icons.contains(id) && listed.insert(id).second) {
            pending.push_back(id);
        }
    };
    for (int branch = 0; branch < BranchCount; ++branch) {
        // Gives 1000, 1100 and so on up to 1600.
        add(ToSkillId(1000 + 100 * branch));
    }
    for (const SkillDefinition& node : tree.All()) {
        add(node.Id());
    }

    // With 60 pending ids the batches cover 0 to 23, 24 to 47 and 48 to 59.
    for (std::size_t start = 0; start < pending.size(); start += BatchSize) {
        const std::size_t end = std::min(pending.size(), start + BatchSize);
        std::vector<Request> batch;
        for (std::size_t i = start; i < end; ++i) {
            batch.push_back(engine::Resources::LoadAsync<Texture2D>(IconPath(*run, pending[i])));
        }
        co_await engine::WaitUntil([&batch] { return AllDone(batch); });

        std::vector<std::pair<SkillId, Request>> fallbacks;
        for (std::size_t i = start; i < end; ++i) {
            const SkillId id = pending[i];
            const Request& request = batch[i - start];
            const SkillDefinition* node = tree.Get(id);
            // The result is final, even if null, when the icon was found, the tree lacks the id,
            // or the node is its own source and a second load would ask for the same path.
            if (request->Asset() || node == nullptr || node->SourceId() == id) {
                _icons[id] = request->Asset();
            } else {
                fallbacks.emplace_back(id, engine::Resources::LoadAsync<Texture2D>(IconPath(*run, node->SourceId())));
            }
        }
        // The fallbacks start after the whole batch has finished and number no more than it, so
        // the limit on loads in flight still holds.
        if (!fallbacks.empty()) {
            co_await engine::WaitUntil([&fallbacks] {
                return std::all_of(fallbacks.begin(), fallbacks.end(),
                                   [](const auto& f) { return f.second->IsDone(); });
            });
            for (const auto& [id, request] : fallbacks) {
                _icons[id] = request->Asset();
            }
        }
    }
    _warmup = 0;
}

} // namespace velmora
