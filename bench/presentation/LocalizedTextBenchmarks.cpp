// Translation figures: `Translate` of an exact key, a text matched by one template among 200 and a 12-line text,
// each cached (the same text every call) and uncached (4,096 distinct texts in turn, so every call misses the
// 2,048-entry cache); and 200 German labels drawn through the fitted interface text in an input event's pass, the
// layout pass and the drawing pass, beside the same texts drawn as plain engine labels. One label iteration is one
// frame.
#include "presentation/text/GameLocalization.h"
#include "presentation/text/LocalizationFonts.h"
#include "presentation/text/LocalizedGUI.h"
#include "presentation/text/TranslationCatalog.h"
#include "support/InterfacePasses.h"

#include "engine/gui/GUI.h"
#include "engine/gui/GuiDrawList.h"
#include "engine/gui/GuiSystem.h"
#include "engine/gui/text/Font.h"
#include "engine/io/Json.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TextAsset.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace velmora {
namespace {

constexpr int Templates = 200;
constexpr int DistinctTexts = 4'096;
constexpr int Labels = 200;

// 4,096 exact keys, 200 templates with different literal beginnings, and the twelve lines of the long text.
std::unique_ptr<TranslationCatalog> BenchmarkCatalog() {
    engine::Json items = engine::Json::array();
    for (int i = 0; i < DistinctTexts; ++i) {
        items.push_back({{"en", "Label " + std::to_string(i)}, {"text", "Beschriftung " + std::to_string(i)}});
    }
    for (int i = 0; i < Templates; ++i) {
        const std::string n = std::to_string(i);
        items.push_back({{"en", "Rule " + n + ": collect {0} coins from {1}"},
                         {"text", "Regel " + n + ": {0} Münzen aus {1} sammeln"},
                         {"match", "template"}});
    }
    return TranslationCatalog::FromJson(engine::Json{{"id", "de"}, {"items", items}}.dump(), "de");
}

std::string TemplateText(int variant) {
    return "Rule 137: collect " + std::to_string(variant) + " coins from the vault";
}

std::string TwelveLines(int variant) {
    std::string text;
    for (int line = 0; line < 12; ++line) {
        text += (line > 0 ? "\n" : "") + ("Label " + std::to_string((variant + line * 311) % DistinctTexts));
    }
    return text;
}

template <class MakeText> void TranslateCached(benchmark::State& state, MakeText make) {
    const auto catalog = BenchmarkCatalog();
    const std::string text = make(7);
    for (auto _ : state) {
        benchmark::DoNotOptimize(catalog->Translate(text));
    }
}

template <class MakeText> void TranslateUncached(benchmark::State& state, MakeText make) {
    const auto catalog = BenchmarkCatalog();
    std::vector<std::string> texts;
    for (int i = 0; i < DistinctTexts; ++i) {
        texts.push_back(make(i));
    }
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(catalog->Translate(texts[next]));
        next = (next + 1) % texts.size();
    }
}

std::string ExactText(int variant) {
    return "Label " + std::to_string(variant);
}

BENCHMARK_CAPTURE(TranslateCached, Exact, ExactText);
BENCHMARK_CAPTURE(TranslateUncached, Exact, ExactText);
BENCHMARK_CAPTURE(TranslateCached, TemplateAmong200, TemplateText);
BENCHMARK_CAPTURE(TranslateUncached, TemplateAmong200, TemplateText);
BENCHMARK_CAPTURE(TranslateCached, TwelveLines, TwelveLines);
BENCHMARK_CAPTURE(TranslateUncached, TwelveLines, TwelveLines)->Unit(benchmark::kMicrosecond);

// The English keys of the shipped German catalog, repeated up to 200 labels.
std::vector<std::string> GermanLabelKeys() {
    std::vector<std::string> keys;
    const auto asset = engine::Resources::Load<engine::TextAsset>("Localization/de");
    const std::optional<engine::Json> document =
        asset ? engine::JsonFields::ParseObject(asset->text) : std::optional<engine::Json>();
    if (!document) {
        return keys;
    }
    while (keys.size() < Labels) {
        for (const engine::Json& item : document->at("items")) {
            if (keys.size() < Labels) {
                keys.push_back(item.value("en", ""));
            }
        }
    }
    return keys;
}

// Runs `label` for 200 labels (four columns of fifty, 180 wide, so the long German names shrink) through an input
// event's pass, the layout pass and the drawing pass per iteration, with German current.
template <class DrawLabel> void DrawLabelsThroughThreePasses(benchmark::State& state, DrawLabel label) {
    engine::gui::GuiSystem::Reset();
    engine::gui::GuiSystem::RegisterResourceLoaders();
    engine::PlayerPrefs::Reset();
    GameLocalization::ResetRuntime();
    LocalizationFonts::ResetRuntime();
    // German through the in-memory preference, never saved, so no player's preferences are touched.
    engine::PlayerPrefs::SetString(GameLocalization::PreferenceKey, "de");
    const std::vector<std::string> keys = GermanLabelKeys();
    if (keys.empty()) {
        state.SkipWithError("Localization/de is missing");
        return;
    }
    engine::gui::GUIStyle style;
    style.font = engine::Resources::Load<engine::gui::Font>("UI/Fonts/Rajdhani-SemiBold");
    style.fontSize = 22;
    const std::function<void()> draw = [&] {
        for (int i = 0; i < Labels; ++i) {
            const engine::Rect rect{20.0f + 300.0f * static_cast<float>(i % 4),
                                    20.0f + 15.0f * static_cast<float>(i / 4), 180.0f, 28.0f};
            label(rect, keys[static_cast<std::size_t>(i)], style);
        }
    };
    engine::gui::GuiDrawList painted;
    for (auto _ : state) {
        bench::RunInputFrame(draw, painted);
        benchmark::DoNotOptimize(painted);
    }
    GameLocalization::ResetRuntime();
    LocalizationFonts::ResetRuntime();
    engine::PlayerPrefs::Reset();
    engine::gui::GuiSystem::Reset();
}

void DrawGermanLabelsThroughThreePasses(benchmark::State& state) {
    DrawLabelsThroughThreePasses(state,
                                 [](const engine::Rect& rect, const std::string& english,
                                    const engine::gui::GUIStyle& style) { LocalizedGUI::Label(rect, english, style); });
}
BENCHMARK(DrawGermanLabelsThroughThreePasses)->Unit(benchmark::kMicrosecond);

// The engine's own share: the same German texts, translated once beforehand, drawn as plain labels, unfitted.
void DrawPretranslatedPlainLabelsThroughThreePasses(benchmark::State& state) {
    std::map<std::string, engine::gui::GUIContent> translated;
    DrawLabelsThroughThreePasses(
        state, [&translated](const engine::Rect& rect, const std::string& english, const engine::gui::GUIStyle& style) {
            auto found = translated.find(english);
            if (found == translated.end()) {
                found = translated.emplace(english, engine::gui::GUIContent(GameLocalization::Text(english))).first;
            }
            engine::gui::GUI::Label(rect, found->second, style);
        });
}
BENCHMARK(DrawPretranslatedPlainLabelsThroughThreePasses)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace velmora
