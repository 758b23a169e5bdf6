#include "CoreTestFixture.h"

#include "engine/core/PlayerLoop.h"
#include "engine/core/Weak.h"

#include <string>
#include <vector>

namespace {

class Marker : public engine::Component {
public:
    int configured = 0;
    int configuredAtAwake = -1;
    void Configure(int value) { configured = value; }
    void Awake() override { configuredAtAwake = configured; }
};

class SceneManagerTest : public velmora::test::CoreTest {};

TEST_F(SceneManagerTest, SceneLoadsOnALaterFrameWithProgressAndRaisesSceneLoadedOnce) {
    engine::SceneManager::RegisterScene("Scenes/Vault", [](engine::Scene& scene) {
        scene.CreateGameObject("Floor").AddComponent<Marker>().Configure(5);
    });
    std::vector<std::string> loaded;
    engine::Subscription listening = engine::SceneManager::SceneLoaded().Subscribe(
        [&](engine::Scene& scene, engine::LoadSceneMode) { loaded.push_back(scene.Path()); });

    std::shared_ptr<engine::AsyncOperation> operation = engine::SceneManager::LoadSceneAsync("Scenes/Vault");
    ASSERT_NE(operation, nullptr);
    EXPECT_FALSE(operation->IsDone());
    EXPECT_TRUE(loaded.empty());

    engine::PlayerLoop::RunFrame(0.016);
    EXPECT_FALSE(operation->IsDone());
    EXPECT_GT(operation->Progress(), 0.0f);
    EXPECT_LT(operation->Progress(), 1.0f);

    engine::PlayerLoop::RunFrames(3, 0.016);
    EXPECT_TRUE(operation->IsDone());
    EXPECT_EQ(operation->Progress(), 1.0f);
    EXPECT_EQ(loaded, (std::vector<std::string>{"Scenes/Vault"}));
    EXPECT_FALSE(engine::SceneManager::IsLoading());
}

TEST_F(SceneManagerTest, ConfigureCallsOfTheBuilderLandBeforeAwake) {
    engine::SceneManager::RegisterScene(
        "S", [](engine::Scene& scene) { scene.CreateGameObject("A").AddComponent<Marker>().Configure(42); });
    ASSERT_TRUE(engine::SceneManager::LoadScene("S"));
    Marker* marker = engine::SceneManager::FindObjectOfType<Marker>();
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->configuredAtAwake, 42);
}

TEST_F(SceneManagerTest, UnknownSceneIsRefused) {
    EXPECT_EQ(engine::SceneManager::LoadSceneAsync("Scenes/Missing"), nullptr);
    EXPECT_FALSE(engine::SceneManager::LoadScene("Scenes/Missing"));
}

class Tag : public engine::Component {};

TEST_F(SceneManagerTest, PersistentObjectsSurviveASingleLoadAndOthersDoNot) {
    engine::SceneManager::RegisterScene("A", [](engine::Scene& scene) {
        engine::GameObject& music = scene.CreateGameObject("Music");
        music.AddComponent<Tag>();
        engine::SceneManager::DontDestroyOnLoad(music);
        scene.CreateGameObject("Level");
    });
    engine::SceneManager::RegisterScene("B", [](engine::Scene&) {});
    engine::SceneManager::LoadScene("A");
    engine::Weak<engine::GameObject> level = engine::SceneManager::ActiveScene().RootGameObjects().front();
    engine::Weak<Tag> music = engine::SceneManager::FindObjectOfType<Tag>();
    ASSERT_TRUE(level);
    ASSERT_TRUE(music);

    engine::SceneManager::LoadScene("B");
    EXPECT_FALSE(level);
    ASSERT_TRUE(music);
    EXPECT_TRUE(engine::SceneManager::IsPersistent(music->GetGameObject()));
    EXPECT_EQ(engine::SceneManager::FindObjectOfType<Tag>(), music.Get());
}

TEST_F(SceneManagerTest, FindObjectsOfTypeIsInCreationOrderAndIncludesInactiveOnRequest) {
    engine::GameObject& a = engine::GameObject::Create("a");
    engine::GameObject& b = engine::GameObject::Create("b");
    Tag& second = b.AddComponent<Tag>();
    Tag& first = a.CreateChild("deep").AddComponent<Tag>();
    b.SetActive(false);
    EXPECT_EQ(engine::SceneManager::FindObjectsOfType<Tag>(), (std::vector<Tag*>{&first}));
    EXPECT_EQ(engine::SceneManager::FindObjectsOfType<Tag>(true), (std::vector<Tag*>{&second, &first}));
}

TEST_F(SceneManagerTest, TemplatesInstantiateAsIndependentCopies) {
    engine::SceneManager::RegisterTemplate("Infrastructure/WallChute", [](engine::GameObject& root) {
        root.CreateChild("Intake").CreateChild("Open tapered hopper");
        root.AddComponent<Marker>().Configure(3);
    });
    engine::GameObject* first = engine::SceneManager::Instantiate("Infrastructure/WallChute");
    engine::GameObject* second = engine::SceneManager::Instantiate("Infrastructure/WallChute");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->Name(), "WallChute");
    EXPECT_NE(first->FindChild("Intake/Open tapered hopper"), nullptr);
    EXPECT_EQ(first->GetComponent<Marker>()->configuredAtAwake, 3);
    EXPECT_EQ(engine::SceneManager::Instantiate("Infrastructure/Missing"), nullptr);
}

} // namespace
