#pragma once

#include "presentation/text/TranslationCatalog.h"

#include "engine/core/Event.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Scene;
enum class LoadSceneMode;
} // namespace engine

namespace velmora {

/// The language service: the four supported languages, the current one kept under "localization.language" in the
/// preference store, one catalog per language loaded on first use, and the translation of every interface text
/// (`Text`) and of the 3D texts of loaded scenes. Static; main thread only.
class GameLocalization {
public:
    /// One supported language. Fixed, but for its catalog, which loads on first use and is held until the
    /// start-up reset.
    class LanguageOption {
    public:
        LanguageOption(std::string id, std::string nativeName, std::string resource, std::string additionalResource);

        /// "en", "de", "ru" or "zh-Hans".
        const std::string& Id() const { return _id; }
        /// The language's own name for itself ("Deutsch").
        const std::string& NativeName() const { return _nativeName; }
        /// The language's catalog; null for English. A missing or unreadable document gives an empty catalog.
        TranslationCatalog* Catalog() const;
        /// Forgets the loaded catalog.
        void Reset();

    private:
        std::string _resource;
        std::string _additionalResource;
        mutable std::unique_ptr<TranslationCatalog> _catalog;
        std::string _id;
        std::string _nativeName;
    };

    /// The preference key of the chosen language.
    static constexpr std::string_view PreferenceKey = "localization.language";

    /// English, German, Russian and Simplified Chinese, in that order.
    static const std::vector<LanguageOption>& SupportedLanguages();
    /// Raised by one on every change of language (0 at start); readers compare it to refresh their own caches.
    static int Revision();
    /// Raised after every change of language.
    static engine::Event<>& Changed();

    /// The current language id, read from the preferences on first use; an unsupported stored id reads "en".
    static const std::string& Language();
    /// Changes the language (an unsupported id means English): stores and saves it, raises `Revision` and
    /// `Changed`, then translates the 3D texts of every loaded scene unless the new language is English. Setting
    /// the current language does nothing.
    static void SetLanguage(std::string_view id);
    /// The option of the current language.
    static const LanguageOption& CurrentLanguage();
    static bool IsGerman();
    static bool IsRussian();
    static bool IsSimplifiedChinese();

    /// `english` in the current language (cached); English itself, or a text without translation, unchanged.
    static std::string Text(std::string_view english);
    /// `english` translated, then `formatter` applied to its pieces (the input layer's binding tokens); without a
    /// catalog, `formatter(english)`.
    static std::string WithBindings(std::string_view english, const TranslationCatalog::Formatter& formatter);

    /// Start-up reset hook: forgets the language, every `Changed` listener, the catalogs and the scene-loaded
    /// handler, sets `Revision` to 0 and unregisters the slot texts.
    static void ResetRuntime();
    /// Start-up preparation hook: registers the scene-loaded translation of 3D texts and the slot texts.
    static void Initialize();

private:
    static void SceneLoaded(engine::Scene& scene, engine::LoadSceneMode mode);
    static void LocalizeWorldText(engine::Scene& scene);
};

} // namespace velmora
