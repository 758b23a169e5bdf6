#include "screens/hud/ProficiencyTreeView.h"

#include "progression/SkillTreeLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace velmora {

using engine::Rect;
using engine::Vector2;

namespace {

constexpr float MinimumZoom = 0.1f;
constexpr float MaximumGestureZoom = 2.5f;

SkillId BranchRoot(int branch) {
    return ToSkillId(1000 + 100 * branch);
}

} // namespace

void ProficiencyTreeView::SetCanvas(float width, float height, bool phone) {
    _width = width;
    _height = height;
    _phone = phone;
}

Rect ProficiencyTreeView::TreeViewport() const {
    return Rect{12.0f, TreeHeaderHeight + 2.0f, _width - 24.0f, _height - TreeHeaderHeight - (_phone ? 148.0f : 40.0f)};
}

Rect ProficiencyTreeView::ProficiencyPointsRect() const {
    return Rect{_width - 400.0f, 24.0f, 200.0f, 40.0f};
}

float ProficiencyTreeView::BrowserLeft() const {
    return std::max(24.0f, (_width - 1220.0f) / 2.0f);
}

Rect ProficiencyTreeView::MobileTreeToolbarRect() const {
    const float buttons = std::min(140.0f, (_width - 108.0f) / 6.0f) * 6.0f + 50.0f;
    return Rect{(_width - buttons) / 2.0f - 12.0f, _height - 128.0f, buttons + 24.0f, 120.0f};
}

Rect ProficiencyTreeView::MobileTreeButtonRect(int index) const {
    const Rect r = MobileTreeToolbarRect();
    const float w = (r.width - 74.0f) / 6.0f;
    return Rect{r.x + 12.0f + (w + 10.0f) * static_cast<float>(index), r.y + 12.0f, w, 96.0f};
}

const SkillTreeMap& ProficiencyTreeView::Map() const {
    return SkillTreeLayout::For(*_tree);
}

Vector2 ProficiencyTreeView::TreeLayoutPosition(SkillId id) const {
    Vector2 position = Map().Position(id);
    position.x *= _widthScale;
    return position;
}

Vector2 ProficiencyTreeView::SkillScreenPosition(SkillId id) const {
    return TreeCenter() + _pan + TreeLayoutPosition(id) * _zoom;
}

Vector2 ProficiencyTreeView::StartingVaultPosition() const {
    return TreeCenter() + _pan + SkillTreeLayout::VaultPosition * _zoom;
}

float ProficiencyTreeView::StartingVaultRadius() const {
    return std::clamp(std::pow(_zoom, 0.8f) * 44.0f, 13.0f, 18.0f);
}

float ProficiencyTreeView::TreeNodeClearance(const SkillDefinition& skill) const {
    const auto found = _clearance.find(skill.Id());
    return found != _clearance.end() ? found->second : Map().NodeClearance(skill.Id()) * _zoom;
}

float ProficiencyTreeView::TreeNodeRadius(const SkillDefinition& skill) const {
    return std::min(std::pow(_zoom, 0.8f) * 68.0f * SkillTreeLayout::NodeWeight(skill), TreeNodeClearance(skill));
}

void ProficiencyTreeView::RefreshColumns() const {
    const Rect viewport = TreeViewport();
    if (_columnKey.tree == _tree && _columnKey.viewport == viewport && _columnKey.pan == _pan &&
        _columnKey.zoom == _zoom && _columnKey.widthScale == _widthScale) {
        return;
    }
    const SkillTreeMap& map = Map();
    float lowest = std::numeric_limits<float>::lowest();
    for (const SkillDefinition& node : _tree->All()) {
        lowest = std::max(lowest, SkillScreenPosition(node.Id()).y + TreeNodeRadius(node) + 32.0f);
    }
    float rootRadius = 0.0f;
    for (const int branch : SkillTreeMap::BranchOrder) {
        if (const SkillDefinition* root = _tree->Get(BranchRoot(branch))) {
            rootRadius = std::max(rootRadius, TreeNodeRadius(*root));
        }
    }
    for (const int branch : SkillTreeMap::BranchOrder) {
        const Vector2 root = _tree->Get(BranchRoot(branch)) != nullptr
                                 ? SkillScreenPosition(BranchRoot(branch))
                                 : TreeCenter() + _pan + Vector2{map.BranchX(branch) * _widthScale, -550.0f} * _zoom;
        const float w = map.BranchWidth(branch) * _zoom * _widthScale - 10.0f;
        _columns[static_cast<std::size_t>(branch)] = Rect{root.x - w / 2.0f, root.y - rootRadius - 43.0f, w,
                                                          rootRadius + (std::max(lowest, root.y) - root.y) + 49.0f};
    }
    _columnKey = {_tree, viewport, _pan, _zoom, _widthScale};
}

Rect ProficiencyTreeView::TreeColumnRect(int branch) const {
    RefreshColumns();
    return _columns.at(static_cast<std::size_t>(branch));
}

Rect ProficiencyTreeView::TreeColumnHeaderRect(int branch) const {
    const Rect c = TreeColumnRect(branch);
    return Rect{c.x + 4.0f, std::max(TreeViewport().y + 3.0f, c.y + 4.0f), c.width - 8.0f, 29.0f};
}

bool ProficiencyTreeView::TreeHeaderAt(Vector2 point) const {
    const float top = TreeViewport().y;
    for (const int branch : SkillTreeMap::BranchOrder) {
        if (TreeColumnRect(branch).YMax() >= top && TreeColumnHeaderRect(branch).Contains(point)) {
            return true;
        }
    }
    return false;
}

std::optional<SkillId> ProficiencyTreeView::SkillAt(Vector2 point) const {
    if (_tree == nullptr || !TreeViewport().Contains(point) || TreeHeaderAt(point)) {
        return std::nullopt;
    }
    for (const SkillDefinition& node : _tree->All()) {
        if (engine::Vec2::Distance(SkillScreenPosition(node.Id()), point) <= TreeNodeRadius(node) + 3.0f) {
            return node.Id();
        }
    }
    return std::nullopt;
}

void ProficiencyTreeView::Reset() {
    _fitted = false;
    _columnKey = {};
    _zoom = 0.75f;
    _widthScale = 1.0f;
    _pan = {0.0f, 0.0f};
}

void ProficiencyTreeView::Fit(const SkillTreeDefinition& tree) {
    _tree = &tree;
    _treeId = tree.Id();
    const SkillTreeMap& map = Map();
    Vector2 low = SkillTreeLayout::VaultPosition;
    Vector2 high = low;
    for (const SkillDefinition& node : tree.All()) {
        const Vector2 p = map.Position(node.Id());
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    const float half = map.TotalWidth() / 2.0f;
    low.x = std::min(low.x, -half);
    high.x = std::max(high.x, half);
    high.y += 100.0f;
    const Vector2 size{std::max(400.0f, high.x - low.x), std::max(400.0f, high.y - low.y)};
    const Rect viewport = TreeViewport();
    _zoom =
        std::clamp(std::min((viewport.width - 24.0f) / size.x, (viewport.height - 44.0f) / size.y), MinimumZoom, 1.0f);
    _widthScale = 1.0f;
    _pan = -((low + high) / 2.0f) * _zoom;
    _widthScale = std::max(1.0f, (viewport.width - 24.0f) / (_zoom * size.x));

    _clearance = SkillTreeLayout::Clearances(
        tree.All(), [this](const SkillDefinition& node) { return SkillScreenPosition(node.Id()); });
    _fitted = true;
    _fitSize = viewport.Size();
    _columnKey = {};
}

bool ProficiencyTreeView::NeedsFit(const SkillTreeDefinition& tree) const {
    return !_fitted || &tree != _tree || tree.Id() != _treeId ||
           engine::Vec2::SqrMagnitude(TreeViewport().Size() - _fitSize) >= 1e-10f;
}

void ProficiencyTreeView::ClampPan() {
    float reachY = 1200.0f;
    if (_tree != nullptr) {
        for (const SkillDefinition& node : _tree->All()) {
            reachY = std::max(reachY, std::abs(Map().Position(node.Id()).y) + 400.0f);
        }
    }
    const float total = _tree != nullptr ? Map().TotalWidth() : 0.0f;
    const float reachX = _zoom * (total * 0.5f * _widthScale + 400.0f);
    _pan.y = std::clamp(_pan.y, -reachY * _zoom, reachY * _zoom);
    _pan.x = std::clamp(_pan.x, -reachX, reachX);
}

void ProficiencyTreeView::Gesture(Vector2 pixelPan, float zoomFactor, float screenWidth, float screenHeight) {
    const float scale = std::max(0.01f, std::min(screenWidth / 1120.0f, screenHeight / 800.0f));
    _pan.x += pixelPan.x / scale;
    _pan.y -= pixelPan.y / scale;
    _zoom = std::clamp(_zoom * zoomFactor, MinimumZoom, MaximumGestureZoom);
    ClampPan();
}

std::optional<SkillId> ProficiencyTreeView::DirectionalPick(Vector2 pulse, std::optional<SkillId> selection) const {
    if (_tree == nullptr) {
        return std::nullopt;
    }
    const std::span<const SkillDefinition> nodes = _tree->All();
    std::vector<Vector2> positions;
    positions.reserve(nodes.size());
    for (const SkillDefinition& node : nodes) {
        positions.push_back(TreeLayoutPosition(node.Id()));
    }
    const Vector2 origin = selection ? TreeLayoutPosition(*selection) : Vector2{0.0f, 0.0f};
    const std::optional<std::size_t> pick = PickAhead(pulse, origin, positions);
    return pick ? std::optional<SkillId>(nodes[*pick].Id()) : std::nullopt;
}

std::optional<std::size_t> ProficiencyTreeView::PickAhead(Vector2 pulse, Vector2 origin,
                                                          std::span<const Vector2> positions) {
    std::optional<std::size_t> best;
    float bestScore = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const Vector2 d = positions[i] - origin;
        if (glm::dot(pulse, d) < 1.0f) {
            continue;
        }
        const float score = engine::Vec2::Magnitude(d) + 2.0f * std::abs(pulse.y * d.x - pulse.x * d.y);
        if (score < bestScore) {
            bestScore = score;
            best = i;
        }
    }
    return best;
}

} // namespace velmora
