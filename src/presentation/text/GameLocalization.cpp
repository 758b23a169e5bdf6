#include "presentation/text/GameLocalization.h"

#include "presentation/text/LocalizedWorldText.h"

#include "run/SaveServices.h"

#include "engine/core/SceneManager.h"
#include "engine/gui/TextMesh.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TextAsset.h"

#include <optional>

namespace velmora {

namespace {

// The slot texts of the saves, translated by the current language.
class SaveSlotTexts final : public ISaveTexts {
public:
    std::string Text(std::string_view english) const override { return GameLocalization::Text(english); }
};

std::vector<GameLocalization::LanguageOption> MakeLanguages() {
    std::vector<GameLocalization::LanguageOption> languages;
    languages.reserve(4);
    languages.emplace_back("en", "English", "", "");
    languages.emplace_back("de", "Deutsch", "Localization/de", "Localization/de-additions");
    languages.emplace_back("ru", "Русский", "Localization/ru", "Localization/ru-additions");
    languages.emplace_back("zh-Hans", "简体中文", "Localization/zh-Hans", "Localization/zh-Hans-additions");
    return languages;
}

struct LocalizationState {
    std::vector<GameLocalization::LanguageOption> languages = MakeLanguages();
    /// Index into `languages` once read.
    std::optional<std::size_t> language;
    int revision = 0;
    engine::Event<> changed;
    engine::Subscription sceneLoaded;
    SaveSlotTexts saveTexts;
};

LocalizationState& State() {
    static LocalizationState state;
    return state;
}

// The option for `id`, compared ordinally; any other id means English.
std::size_t Lookup(std::string_view id) {
    const auto& languages = State().languages;
    for (std::size_t index = 0; index < languages.size(); ++index) {
        if (languages[index].Id() == id) {
            return index;
        }
    }
    return 0;
}

std::size_t CurrentIndex() {
    LocalizationState& state = State();
    if (!state.language) {
        state.language = Lookup(engine::PlayerPrefs::GetString(GameLocalization::PreferenceKey, "en"));
    }
    return *state.language;
}

} // namespace

GameLocalization::LanguageOption::LanguageOption(std::string id, std::string nativeName, std::string resource,
                                                 std::string additionalResource)
    : _resource(std::move(resource)), _additionalResource(std::move(additionalResource)), _id(std::move(id)),
      _nativeName(std::move(nativeName)) {}

TranslationCatalog* GameLocalization::LanguageOption::Catalog() const {
    if (_resource.empty()) {
        return nullptr;
    }
    if (!_catalog) {
        const auto document = engine::Resources::Load<engine::TextAsset>(_resource);
        const auto additions = engine::Resources::Load<engine::TextAsset>(_additionalResource);
        _catalog = TranslationCatalog::FromJson(document ? document->text : std::string(), _id,
                                                additions ? additions->text : std::string());
    }
    return _catalog.get();
}

void GameLocalization::LanguageOption::Reset() {
    _catalog.reset();
}

const std::vector<GameLocalization::LanguageOption>& GameLocalization::SupportedLanguages() {
    return State().languages;
}

int GameLocalization::Revision() {
    return State().revision;
}

engine::Event<>& GameLocalization::Changed() {
    return State().changed;
}

const std::string& GameLocalization::Language() {
    return CurrentLanguage().Id();
}

void GameLocalization::SetLanguage(std::string_view id) {
    LocalizationState& state = State();
    const std::size_t next = Lookup(id);
    if (next == CurrentIndex()) {
        return;
    }
    state.language = next;
    engine::PlayerPrefs::SetString(PreferenceKey, state.languages[next].Id());
    engine::PlayerPrefs::Save();
    ++state.revision;
    state.changed.Raise();
    if (next != 0) {
        for (engine::Scene* scene : engine::SceneManager::LoadedScenes()) {
            LocalizeWorldText(*scene);
        }
    }
}

const GameLocalization::LanguageOption& GameLocalization::CurrentLanguage() {
    return State().languages[CurrentIndex()];
}

bool GameLocalization::IsGerman() {
    return Language() == "de";
}

bool GameLocalization::IsRussian() {
    return Language() == "ru";
}

bool GameLocalization::IsSimplifiedChinese() {
    return Language() == "zh-Hans";
}

std::string GameLocalization::Text(std::string_view english) {
    TranslationCatalog* catalog = CurrentLanguage().Catalog();
    return catalog != nullptr ? catalog->Translate(english) : std::string(english);
}

std::string GameLocalization::WithBindings(std::string_view english, const TranslationCatalog::Formatter& formatter) {
    TranslationCatalog* catalog = CurrentLanguage().Catalog();
    if (catalog != nullptr) {
        return catalog->Translate(english, formatter);
    }
    return formatter ? formatter(std::string(english)) : std::string(english);
}

void GameLocalization::ResetRuntime() {
    LocalizationState& state = State();
    state.language.reset();
    state.changed.Clear();
    state.revision = 0;
    for (LanguageOption& option : state.languages) {
        option.Reset();
    }
    state.sceneLoaded.Reset();
    SaveServices::SetTexts(nullptr);
}

void GameLocalization::Initialize() {
    LocalizationState& state = State();
    state.sceneLoaded = engine::SceneManager::SceneLoaded().Subscribe(
        [](engine::Scene& scene, engine::LoadSceneMode mode) { SceneLoaded(scene, mode); });
    SaveServices::SetTexts(&state.saveTexts);
}

void GameLocalization::SceneLoaded(engine::Scene& scene, engine::LoadSceneMode /*mode*/) {
    if (CurrentIndex() != 0) {
        LocalizeWorldText(scene);
    }
}

void GameLocalization::LocalizeWorldText(engine::Scene& scene) {
    if (!scene.IsLoaded()) {
        return;
    }
    for (engine::gui::TextMesh* mesh : scene.FindComponents<engine::gui::TextMesh>(true)) {
        engine::GameObject& object = mesh->GetGameObject();
        if (object.GetComponent<LocalizedWorldText>() == nullptr && Text(mesh->Text()) != mesh->Text()) {
            object.AddComponent<LocalizedWorldText>();
        }
    }
}

} // namespace velmora
