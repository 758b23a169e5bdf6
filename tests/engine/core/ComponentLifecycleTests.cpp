#include "CoreTestFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Weak.h"

#include <string>
#include <vector>

namespace {

std::vector<std::string> journal;

class Recorder : public engine::Component {
public:
    explicit Recorder(std::string tag) : _tag(std::move(tag)) {}
    void Awake() override { journal.push_back(_tag + ".Awake"); }
    void OnEnable() override { journal.push_back(_tag + ".OnEnable"); }
    void Start() override { journal.push_back(_tag + ".Start"); }
    void FixedUpdate() override { journal.push_back(_tag + ".FixedUpdate"); }
    void Update() override { journal.push_back(_tag + ".Update"); }
    void LateUpdate() override { journal.push_back(_tag + ".LateUpdate"); }
    void OnDisable() override { journal.push_back(_tag + ".OnDisable"); }
    void OnDestroy() override { journal.push_back(_tag + ".OnDestroy"); }

private:
    std::string _tag;
};

// Overrides none of the per-frame callbacks.
class Quiet : public engine::Component {};

class Thrower : public engine::Component {
public:
    void Update() override { throw std::runtime_error("boom"); }
};

class ComponentLifecycleTest : public velmora::test::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        journal.clear();
        engine::Time::setFixedDeltaTime(0.02f);
    }
};

TEST_F(ComponentLifecycleTest, CallbacksRunInTheDocumentedOrderWithinAFrame) {
    engine::GameObject& object = engine::GameObject::Create("a");
    object.AddComponent<Recorder>("a");
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    journal.clear();
    engine::PlayerLoop::RunFrame(0.02);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(ComponentLifecycleTest, DestructionIsDeferredToTheEndOfTheFrame) {
    engine::Time::setFixedDeltaTime(1.0f);
    engine::GameObject& object = engine::GameObject::Create("a");
    engine::Weak<Recorder> recorder = &object.AddComponent<Recorder>("a");
    engine::PlayerLoop::RunFrame(0.01);
    journal.clear();
    engine::Object::Destroy(object);
    EXPECT_TRUE(recorder);
    EXPECT_TRUE(journal.empty());
    engine::PlayerLoop::RunFrame(0.01);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
    EXPECT_FALSE(recorder);
}

TEST_F(ComponentLifecycleTest, TimedDestructionWaitsForScaledTime) {
    engine::GameObject& object = engine::GameObject::Create("a");
    engine::Weak<engine::GameObject> weak = &object;
    engine::Object::Destroy(object, 0.5f);
    engine::PlayerLoop::RunFrames(4, 0.1);
    EXPECT_TRUE(weak);
    engine::PlayerLoop::RunFrame(0.1);
    EXPECT_FALSE(weak);
}

TEST_F(ComponentLifecycleTest, DeactivatingAParentDisablesChildrenAndReactivationEnablesThem) {
    engine::GameObject& parent = engine::GameObject::Create("p");
    engine::GameObject& child = parent.CreateChild("c");
    parent.SetActive(false);
    child.AddComponent<Recorder>("c");
    EXPECT_TRUE(journal.empty()) << "an inactive object's component must not awake";
    parent.SetActive(true);
    parent.SetActive(false);
    EXPECT_EQ(journal, (std::vector<std::string>{"c.Awake", "c.OnEnable", "c.OnDisable"}));
}

TEST_F(ComponentLifecycleTest, DisabledComponentAwakesButDoesNotUpdate) {
    engine::GameObject& object = engine::GameObject::Create("a");
    Recorder& recorder = object.AddComponent<Recorder>("a");
    recorder.SetEnabled(false);
    engine::PlayerLoop::RunFrame(0.01);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.OnDisable"}));
}

TEST_F(ComponentLifecycleTest, CallbacksKeepRunningAcrossDisablingRemovalOfOthersAndALateStart) {
    engine::GameObject& object = engine::GameObject::Create("a");
    engine::Component& quiet = object.AddComponent<Quiet>();
    Recorder& first = object.AddComponent<Recorder>("a");
    Recorder& late = object.AddComponent<Recorder>("late");
    late.SetEnabled(false);
    engine::PlayerLoop::RunFrame(0.02);
    first.SetEnabled(false);
    first.SetEnabled(true);
    engine::Object::DestroyImmediate(quiet);
    late.SetEnabled(true);
    journal.clear();
    engine::PlayerLoop::RunFrame(0.02);
    EXPECT_EQ(journal, (std::vector<std::string>{"late.Start", "a.FixedUpdate", "late.FixedUpdate", "a.Update",
                                                 "late.Update", "a.LateUpdate", "late.LateUpdate"}));
    first.SetEnabled(false);
    journal.clear();
    engine::PlayerLoop::RunFrame(0.02);
    EXPECT_EQ(journal, (std::vector<std::string>{"late.FixedUpdate", "late.Update", "late.LateUpdate"}));
}

TEST_F(ComponentLifecycleTest, ExceptionInAComponentIsContainedAndOthersStillRun) {
    engine::GameObject& object = engine::GameObject::Create("a");
    object.AddComponent<Thrower>();
    object.AddComponent<Recorder>("r");
    journal.clear();
    EXPECT_NO_THROW(engine::PlayerLoop::RunFrame(0.01));
    EXPECT_NE(std::find(journal.begin(), journal.end(), "r.Update"), journal.end());
}

TEST_F(ComponentLifecycleTest, FindDescendantSeesInactiveObjectsDepthFirst) {
    engine::GameObject& root = engine::GameObject::Create("root");
    engine::GameObject& branch = root.CreateChild("branch");
    branch.SetActive(false);
    engine::GameObject& leaf = branch.CreateChild("Intake");
    root.CreateChild("Intake");
    EXPECT_EQ(root.FindDescendant("Intake"), &leaf);
    EXPECT_EQ(root.FindChild("branch/Intake"), &leaf);
    EXPECT_EQ(root.FindChild("branch/missing"), nullptr);
}

TEST_F(ComponentLifecycleTest, ReparentingKeepsTheWorldPoseAndRefusesCycles) {
    engine::GameObject& parent = engine::GameObject::Create("p");
    parent.GetTransform().SetPosition({10, 0, 0});
    engine::GameObject& other = engine::GameObject::Create("o");
    other.GetTransform().SetPosition({1, 2, 3});
    ASSERT_TRUE(other.SetParent(&parent));
    EXPECT_NEAR(other.GetTransform().LocalPosition().x, -9.0f, 1e-5f);
    EXPECT_NEAR(other.GetTransform().Position().y, 2.0f, 1e-5f);
    EXPECT_FALSE(parent.SetParent(&other));
}

} // namespace
