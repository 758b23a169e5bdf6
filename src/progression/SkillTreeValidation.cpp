/*
 * Checks a skill tree's data and throws on the first fault. Validate first indexes the authored
 * nodes by id, then uses that index to test branch roots, dependencies and exclusions, and last
 * walks the coin thresholds. CycleCheck follows the same dependency lists depth-first and keeps
 * its results across all nodes of one validation.
 */
#include "progression/SkillTreeDefinition.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

namespace velmora {

namespace {

constexpr std::int32_t FirstAuthoredId = 1000000;
constexpr std::int32_t MostCoins = 1000000;

bool IsBlank(const std::string& text) {
    // Empty text counts as blank too. The cast is needed because isspace is undefined for negative
    // char values.
    return std::all_of(text.begin(), text.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
}

// The nodes a node depends on, in the order they are checked: parent, then requirements, then connections.
std::vector<std::int32_t> Dependencies(const AuthoredSkill& node) {
    std::vector<std::int32_t> dependencies;
    // A negative parentId means no parent. The two lists have no such marker, so a negative entry
    // there fails as an invalid dependency.
    if (node.parentId >= 0) {
        dependencies.push_back(node.parentId);
    }
    dependencies.insert(dependencies.end(), node.requiredIds.begin(), node.requiredIds.end());
    dependencies.insert(dependencies.end(), node.connections.begin(), node.connections.end());
    return dependencies;
}

// Borrows the index, which must outlive it. After a true result the path stays filled, so the
// object is not fit for another walk; Validate throws at once.
class CycleCheck {
public:
    explicit CycleCheck(const std::unordered_map<std::int32_t, const AuthoredSkill*>& byId) : _byId(byId) {}

    // Depth-first over the dependencies with the nodes of the current path; a node whose whole walk found no cycle
    // is remembered, since no walk through it can find one later.
    bool HasCycleFrom(std::int32_t id) {
        if (_cycleFree.contains(id)) {
            return false;
        }
        // An id already on the path closes a loop: with A needing B and B needing A, the second
        // visit to A fails to insert.
        if (!_path.insert(id).second) {
            return true;
        }
        // An unknown id ends the walk quietly. A walk can reach nodes Validate has not checked
        // yet, and it reports the missing id when it gets to the node that names it.
        if (const auto found = _byId.find(id); found != _byId.end()) {
            for (const std::int32_t dependency : Dependencies(*found->second)) {
                if (HasCycleFrom(dependency)) {
                    return true;
                }
            }
        }
        _path.erase(id);
        // A prerequisite shared by two nodes is found here on the second visit, so a diamond is
        // not taken for a cycle.
        _cycleFree.insert(id);
        return false;
    }

private:
    const std::unordered_map<std::int32_t, const AuthoredSkill*>& _byId;
    std::unordered_set<std::int32_t> _path;
    std::unordered_set<std::int32_t> _cycleFree;
};

} // namespace

void SkillTreeDefinition::Validate() const {
    if (IsBlank(id)) {
        throw std::logic_error("A skill tree needs a stable ID.");
    }
    if (HasVaultFlag()) {
        return;
    }

    const auto branchCount = static_cast<std::int32_t>(branches.size());
    std::unordered_map<std::int32_t, const AuthoredSkill*> byId;
    for (const AuthoredSkill& node : nodes) {
        const bool fits = node.id >= FirstAuthoredId && node.cost >= 1 && node.branch >= 0 && node.branch < branchCount;
        // The short circuit keeps an unfit node out of the index; emplace fails on a repeated id.
        if (!fits || !byId.emplace(node.id, &node).second) {
            throw std::logic_error("Invalid or duplicate custom skill, branch or cost in " + name);
        }
    }
    for (const SkillTreeBranch& branch : branches) {
        if (!byId.contains(branch.rootId)) {
            throw std::logic_error("Missing branch root in " + name);
        }
    }

    CycleCheck cycles(byId);
    for (const AuthoredSkill& node : nodes) {
        for (const std::int32_t dependency : Dependencies(node)) {
            if (dependency == node.id || !byId.contains(dependency)) {
                throw std::logic_error("Invalid skill dependency in " + name);
            }
        }
        // Exclusions are not dependencies, so two nodes may exclude each other without forming a
        // cycle.
        if (node.excludesId >= 0 && (node.excludesId == node.id || !byId.contains(node.excludesId))) {
            throw std::logic_error("Invalid exclusive skill in " + name);
        }
        if (cycles.HasCycleFrom(node.id)) {
            throw std::logic_error("Cyclic skill dependencies in " + name);
        }
    }

    // Starting from 0 makes the first threshold at least 1. An empty list passes, while 100, 250,
    // 250 fails at the third entry.
    std::int32_t previous = 0;
    for (const std::int32_t threshold : pointThresholds) {
        if (threshold <= previous || threshold > MostCoins) {
            throw std::logic_error("Point thresholds must increase in " + name);
        }
        previous = threshold;
    }
}

} // namespace velmora
