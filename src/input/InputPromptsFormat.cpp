// Prompt texts: after translation, the language passes turn loose key letters and mouse words into tokens, and
// the token pass replaces every binding token with the label of the current binding for the device in use.
#include "input/InputPrompts.h"

#include "input/GameInput.h"
#include "input/PromptFamily.h"
#include "presentation/text/GameLocalization.h"
#include "presentation/text/LocalizationFonts.h"

#include "engine/io/Regex.h"

#include <array>
#include <functional>
#include <unordered_map>

namespace velmora {
namespace {

using engine::Regex;
using engine::RegexMatch;
using engine::RegexOptions;

const Regex& BindingTokens() {
    static const Regex pattern(
        R"(\{(?<action>Primary|Secondary|Interact|Relocate|Overdrive|Tool[1-6])\}|right[- ]mouse|left[- ]mouse|)"
        R"(\bLMB\b|\bRMB\b|SHIFT\s*\+\s*R|\[(?<bracket>E|F|G|Q|R|Esc|Space|[1-6])\]|)"
        R"(\b(?<gesture>Hold|Press)\s+(?<gestureKey>E|F|G|Q|R|Space)\b|Equip with (?<tool>[1-6])(?=[.;])|)"
        R"(Equip with (?:I or )?(?:the )?mouse wheel)",
        RegexOptions::IgnoreCase);
    return pattern;
}

const Regex& ChineseLetters() {
    static const Regex pattern(R"((?<![A-Za-z0-9_\[{])(?:E|F|G|Q|R)(?![A-Za-z0-9_\]}]))");
    return pattern;
}

const Regex& RussianMouseWords() {
    static const Regex pattern(R"(\b(?:ЛКМ|ПКМ)\b)");
    return pattern;
}

const Regex& RussianLetters() {
    static const Regex pattern(R"((?<![\p{L}\p{N}_\[{])(?:E|F|G|Q|R)(?![\p{L}\p{N}_\]}]))");
    return pattern;
}

const Regex& GermanMouseWords() {
    static const Regex pattern(R"(\b(?:rechte Maustaste|Rechtsklick|linke Maustaste|Linksklick)\b)",
                               RegexOptions::IgnoreCase);
    return pattern;
}

std::string Bracketed(const RegexMatch& match) {
    return "[" + match.Value + "]";
}

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

/// The action names of the action tokens, as the input layer spells them.
constexpr std::array<std::string_view, 11> TokenActions{
    "Primary", "Secondary", "Interact", "Relocate", "Overdrive", "Tool1", "Tool2", "Tool3", "Tool4", "Tool5", "Tool6"};

std::string CanonicalAction(std::string_view written) {
    const std::string lower = prompts::Lower(written);
    for (std::string_view action : TokenActions) {
        if (prompts::Lower(action) == lower) {
            return std::string(action);
        }
    }
    return std::string(written);
}

bool IsToolAction(std::string_view action) {
    return action.starts_with("Tool");
}

std::string ReplaceToken(const RegexMatch& match) {
    const bool controller = GameInput::UsesController();
    // The pad's tool cycling stands in for the number keys.
    const auto tools = [] { return InputPrompts::Label("tools_previous") + " / " + InputPrompts::Label("tools_next"); };
    if (const engine::RegexGroup& action = match.Group("action"); action.Success) {
        const std::string name = CanonicalAction(action.Value);
        if (controller && IsToolAction(name)) {
            return tools();
        }
        return InputPrompts::BindingLabel(GameInput::BindingPath(name, controller).value_or(""));
    }
    if (const engine::RegexGroup& bracket = match.Group("bracket"); bracket.Success) {
        const bool digit = bracket.Value.size() == 1 && bracket.Value[0] >= '1' && bracket.Value[0] <= '6';
        return "[" + (controller && digit ? tools() : InputPrompts::Label(bracket.Value)) + "]";
    }
    if (const engine::RegexGroup& gesture = match.Group("gesture"); gesture.Success) {
        return gesture.Value + " " + InputPrompts::Label(match.Group("gestureKey").Value);
    }
    if (const engine::RegexGroup& tool = match.Group("tool"); tool.Success) {
        return "Equip with " + (controller ? tools() : InputPrompts::Label(tool.Value));
    }
    const std::string lower = prompts::Lower(match.Value);
    if (lower.starts_with("equip with")) {
        return "Equip with " + tools();
    }
    if (lower.starts_with("shift")) {
        return InputPrompts::Label("quick_buy");
    }
    if (lower.starts_with("rmb") || lower.starts_with("right")) {
        return InputPrompts::Label("mouse_right");
    }
    return InputPrompts::Label("mouse_left");
}

std::string FillBindings(const std::string& text) {
    std::string filled = text;
    if (GameLocalization::IsSimplifiedChinese() && LocalizationFonts::ContainsChinese(filled)) {
        filled = ReplaceAll(ReplaceAll(std::move(filled), "鼠标左键", "{Primary}"), "鼠标右键", "{Secondary}");
        filled = ChineseLetters().Replace(filled, Bracketed);
    } else if (GameLocalization::IsRussian() && LocalizationFonts::ContainsCyrillic(filled)) {
        filled = RussianMouseWords().Replace(
            filled, [](const RegexMatch& match) { return match.Value == "ЛКМ" ? "{Primary}" : "{Secondary}"; });
        filled = RussianLetters().Replace(filled, Bracketed);
    }
    filled = BindingTokens().Replace(filled, ReplaceToken);
    if (GameLocalization::IsGerman() && !filled.empty()) {
        filled = GermanMouseWords().Replace(filled, [](const RegexMatch& match) {
            return InputPrompts::Label(prompts::Lower(match.Value).starts_with("recht") ? "mouse_right" : "mouse_left");
        });
    }
    return filled;
}

/// Formatted texts, valid while everything they were formatted from stays as it was.
struct FormattedTexts {
    static constexpr std::size_t Capacity = 1'024;

    std::string language;
    int languageRevision = -1;
    int bindingRevision = -1;
    int deviceRevision = -1;
    std::string family;
    std::unordered_map<std::string, std::string, prompts::TextHash, std::equal_to<>> texts;
};

FormattedTexts& Formatted() {
    static FormattedTexts formatted;
    return formatted;
}

} // namespace

void prompts::ForgetFormattedTexts() {
    Formatted() = FormattedTexts{};
}

std::string InputPrompts::FormatText(std::string_view english) {
    FormattedTexts& formatted = Formatted();
    const std::string& language = GameLocalization::Language();
    const std::string family = ControllerFamily();
    if (formatted.language != language || formatted.languageRevision != GameLocalization::Revision() ||
        formatted.bindingRevision != GameInput::BindingRevision() ||
        formatted.deviceRevision != GameInput::DeviceRevision() || formatted.family != family) {
        formatted = FormattedTexts{
            language, GameLocalization::Revision(), GameInput::BindingRevision(), GameInput::DeviceRevision(), family,
            {}};
    }
    if (const auto found = formatted.texts.find(english); found != formatted.texts.end()) {
        return found->second;
    }
    if (formatted.texts.size() >= FormattedTexts::Capacity) {
        formatted.texts.clear();
    }
    std::string text = GameLocalization::WithBindings(english, FillBindings);
    formatted.texts.emplace(std::string(english), text);
    return text;
}

} // namespace velmora
