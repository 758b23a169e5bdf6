/*
 * Checks which faults SkillTreeDefinition::Validate refuses and with what message. Each test fills
 * a fresh tree through FillValidTree; the table-driven one then lets an entry of Cases damage it
 * and compares the text of the thrown std::logic_error. Since the untouched fixture has to pass, a
 * throw is caused by the damage alone. A change to the fixture must therefore keep it valid and
 * keep the node positions that the cases index.
 */
#include "progression/SkillTreeDefinition.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace velmora {
namespace {

// Sets only id, name and parent. Branch, cost and the dependency lists keep the defaults of
// AuthoredSkill, and those defaults have to pass validation for the fixture to work.
AuthoredSkill Skill(std::int32_t id, std::int32_t parent) {
    AuthoredSkill skill;
    skill.id = id;
    skill.name = "Skill";
    skill.parentId = parent;
    return skill;
}

// A valid two-branch tree that each case breaks in one place.
void FillValidTree(SkillTreeDefinition& tree) {
    tree.name = "Fixture";
    tree.id = "fixture";
    tree.branches = {{"A", 1000000}, {"B", 1000010}};
    tree.nodes = {Skill(1000000, -1), Skill(1000001, 1000000), Skill(1000002, 1000001), Skill(1000010, -1)};
    // Node 3 is the root of the second branch, so it needs that branch's index instead of the
    // default left by Skill().
    tree.nodes[3].branch = 1;
    // The last threshold sits on the highest accepted value; the case with 1000001 shows that one
    // more is refused.
    tree.pointThresholds = {10, 20, 1000000};
}

struct ValidationCase {
    const char* what;
    std::function<void(SkillTreeDefinition&)> breakTree;
    const char* message;
};

// Damage can have side effects: the low id also orphans 1000002, whose parent 1000001 is gone, yet
// the id message is expected, so ids must be reported before dependencies. The connection case
// links 1000001 to its own child, which is a cycle only because connections count as dependencies
// like parents do.
const ValidationCase Cases[] = {
    {"blank id", [](SkillTreeDefinition& t) { t.id = " \t"; }, "A skill tree needs a stable ID."},
    {"low id", [](SkillTreeDefinition& t) { t.nodes[1].id = 999999; },
     "Invalid or duplicate custom skill, branch or cost in Fixture"},
    {"duplicate id", [](SkillTreeDefinition& t) { t.nodes[2].id = 1000001; },
     "Invalid or duplicate custom skill, branch or cost in Fixture"},
    {"zero cost", [](SkillTreeDefinition& t) { t.nodes[1].cost = 0; },
     "Invalid or duplicate custom skill, branch or cost in Fixture"},
    {"branch past the list", [](SkillTreeDefinition& t) { t.nodes[1].branch = 2; },
     "Invalid or duplicate custom skill, branch or cost in Fixture"},
    {"negative branch", [](SkillTreeDefinition& t) { t.nodes[1].branch = -1; },
     "Invalid or duplicate custom skill, branch or cost in Fixture"},
    {"missing root", [](SkillTreeDefinition& t) { t.branches[1].rootId = 1000099; }, "Missing branch root in Fixture"},
    {"unknown parent", [](SkillTreeDefinition& t) { t.nodes[1].parentId = 1000050; },
     "Invalid skill dependency in Fixture"},
    {"requires itself", [](SkillTreeDefinition& t) { t.nodes[1].requiredIds = {1000001}; },
     "Invalid skill dependency in Fixture"},
    {"unknown connection", [](SkillTreeDefinition& t) { t.nodes[2].connections = {7}; },
     "Invalid skill dependency in Fixture"},
    {"excludes itself", [](SkillTreeDefinition& t) { t.nodes[2].excludesId = 1000002; },
     "Invalid exclusive skill in Fixture"},
    {"excludes an unknown node", [](SkillTreeDefinition& t) { t.nodes[2].excludesId = 1000077; },
     "Invalid exclusive skill in Fixture"},
    {"cycle through parents", [](SkillTreeDefinition& t) { t.nodes[0].parentId = 1000002; },
     "Cyclic skill dependencies in Fixture"},
    {"cycle through a connection", [](SkillTreeDefinition& t) { t.nodes[1].connections = {1000002}; },
     "Cyclic skill dependencies in Fixture"},
    {"threshold at zero",
     [](SkillTreeDefinition& t) {
         t.pointThresholds = {0, 10};
     },
     "Point thresholds must increase in Fixture"},
    {"repeated threshold",
     [](SkillTreeDefinition& t) {
         t.pointThresholds = {10, 10};
     },
     "Point thresholds must increase in Fixture"},
    {"threshold past the vault",
     [](SkillTreeDefinition& t) {
         t.pointThresholds = {10, 1000001};
     },
     "Point thresholds must increase in Fixture"},
};

TEST(SkillTreeValidationTests, AValidAuthoredTreePasses) {
    SkillTreeDefinition tree;
    FillValidTree(tree);
    EXPECT_NO_THROW(tree.Validate());
}

TEST(SkillTreeValidationTests, EachFaultIsReportedWithItsMessage) {
    for (const ValidationCase& c : Cases) {
        SkillTreeDefinition tree;
        FillValidTree(tree);
        c.breakTree(tree);
        SCOPED_TRACE(c.what);
        try {
            tree.Validate();
            // Reached only when Validate returns normally. The failure is non-fatal, so the
            // remaining cases still run.
            ADD_FAILURE() << "no fault reported";
        } catch (const std::logic_error& fault) {
            EXPECT_STREQ(fault.what(), c.message);
        }
    }
}

// Node id 5 and a zero threshold would both be refused in an authored tree; with useVaultCatalog
// set they pass, but the stable ID is still demanded.
TEST(SkillTreeValidationTests, AVaultTreePassesOnceItHasAnId) {
    SkillTreeDefinition tree;
    FillValidTree(tree);
    tree.useVaultCatalog = true;
    tree.nodes[1].id = 5;
    tree.pointThresholds = {0};
    EXPECT_NO_THROW(tree.Validate());
    tree.id.clear();
    EXPECT_THROW(tree.Validate(), std::logic_error);
}

} // namespace
} // namespace velmora
