#include "CoreTestFixture.h"

#include "engine/core/Log.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Weak.h"

#include <stdexcept>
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

TEST_F(SceneManagerTest, ABuilderThatThrowsLeavesNoSceneWakesNothingAndReportsTheFailure) {
    engine::SceneManager::RegisterScene("Scenes/Menu", [](engine::Scene& scene) { scene.CreateGameObject("Menu"); });
    engine::SceneManager::RegisterScene("Scenes/Vault", [](engine::Scene& scene) {
        scene.CreateGameObject("Floor").AddComponent<Marker>().Configure(5);
        throw std::invalid_argument("A material needs a shader.");
    });
    ASSERT_TRUE(engine::SceneManager::LoadScene("Scenes/Menu"));
    std::vector<std::string> loaded;
    std::vector<std::string> failed;
    engine::Subscription loading = engine::SceneManager::SceneLoaded().Subscribe(
        [&](engine::Scene& scene, engine::LoadSceneMode) { loaded.push_back(scene.Path()); });
    engine::Subscription failing = engine::SceneManager::SceneLoadFailed().Subscribe(
        [&](const std::string& path, const std::string& reason) { failed.push_back(path + ": " + reason); });

    std::vector<engine::LogLine> lines;
    std::shared_ptr<engine::AsyncOperation> operation = engine::SceneManager::LoadSceneAsync("Scenes/Vault");
    {
        engine::LogCapture capture;
        engine::PlayerLoop::RunFrames(3, 0.016);
        lines = capture.Take();
    }
    EXPECT_TRUE(operation->IsDone()) << "no one waits forever for a scene that will not come";
    EXPECT_FALSE(engine::SceneManager::IsLoading());
    EXPECT_TRUE(loaded.empty());
    EXPECT_EQ(failed, std::vector<std::string>{"Scenes/Vault: A material needs a shader."});
    EXPECT_TRUE(engine::SceneManager::LoadedScenes().empty()) << "the menu was unloaded and the vault taken down";
    EXPECT_EQ(engine::SceneManager::FindObjectOfType<Marker>(true), nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].type, engine::LogType::Error);
    EXPECT_EQ(lines[0].message, "Scene 'Scenes/Vault' could not be built: A material needs a shader.");

    EXPECT_FALSE(engine::SceneManager::LoadScene("Scenes/Vault"));
    EXPECT_TRUE(engine::SceneManager::LoadScene("Scenes/Menu")) << "another scene loads as usual";
    EXPECT_EQ(loaded, std::vector<std::string>{"Scenes/Menu"});
}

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
