#include "presentation/text/LocalizationFonts.h"

#include "presentation/text/GameLocalization.h"

#include "engine/gui/text/Font.h"
#include "engine/io/Utf8.h"
#include "engine/resources/Resources.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <utility>

namespace velmora {

namespace {

using engine::gui::Font;
using engine::gui::FontStyle;
using engine::gui::GUIStyle;

struct FontState {
    std::shared_ptr<Font> regular;
    std::shared_ptr<Font> bold;
    std::shared_ptr<Font> chineseRegular;
    std::shared_ptr<Font> chineseBold;
    /// Clones by (base style, substitute font); shared so a clone a caller still draws with outlives a clear.
    std::map<std::pair<const GUIStyle*, const Font*>, std::shared_ptr<GUIStyle>> styles;
};

FontState& State() {
    static FontState state;
    return state;
}

template <class Test> bool AnyCharacter(std::string_view text, Test test) {
    const std::u32string characters = engine::Utf8::Decode(text);
    return std::ranges::any_of(characters, test);
}

bool ContainsIgnoringCase(std::string_view text, std::string_view word) {
    const auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
    return !std::ranges::search(text, word, {}, lower, lower).empty();
}

const std::shared_ptr<Font>& Loaded(std::shared_ptr<Font>& slot, const char* path) {
    if (!slot) {
        slot = engine::Resources::Load<Font>(path);
    }
    return slot;
}

} // namespace

bool LocalizationFonts::ContainsCyrillic(std::string_view text) {
    // Pure ASCII text, the common case, holds neither script.
    if (std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        return false;
    }
    return AnyCharacter(text, [](char32_t c) { return c >= 0x0400 && c <= 0x04FF; });
}

bool LocalizationFonts::ContainsChinese(std::string_view text) {
    if (std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        return false;
    }
    return AnyCharacter(text, [](char32_t c) { return (c >= 0x3400 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF); });
}

std::shared_ptr<Font> LocalizationFonts::ForText(const std::shared_ptr<Font>& original, std::string_view text,
                                                 FontStyle weight) {
    const bool bold =
        engine::gui::IsBold(weight) ||
        (original && (ContainsIgnoringCase(original->Name(), "bold") || original->Name().starts_with("Bangers")));
    FontState& state = State();
    const bool chinese = ContainsChinese(text);
    const bool cyrillic = ContainsCyrillic(text);
    std::shared_ptr<Font> substitute;
    if (chinese || (GameLocalization::IsSimplifiedChinese() && !cyrillic)) {
        substitute = bold ? Loaded(state.chineseBold, "UI/Fonts/NotoSansSC-Bold")
                          : Loaded(state.chineseRegular, "UI/Fonts/NotoSansSC-Regular");
    } else if (GameLocalization::IsRussian() || cyrillic) {
        substitute =
            bold ? Loaded(state.bold, "UI/Fonts/Oswald-Bold") : Loaded(state.regular, "UI/Fonts/Oswald-Regular");
    } else {
        return original;
    }
    return substitute ? substitute : original;
}

std::shared_ptr<const GUIStyle> LocalizationFonts::Style(const GUIStyle& original, std::string_view text) {
    const std::shared_ptr<Font> font = ForText(original.font, text, original.fontStyle);
    if (!font || font == original.font) {
        // Owns nothing: the caller owns the base style.
        return std::shared_ptr<const GUIStyle>(std::shared_ptr<const GUIStyle>(), &original);
    }
    FontState& state = State();
    const auto key = std::make_pair(&original, font.get());
    auto found = state.styles.find(key);
    if (found == state.styles.end()) {
        if (state.styles.size() >= StyleCacheCapacity) {
            state.styles.clear();
        }
        found = state.styles.emplace(key, std::make_shared<GUIStyle>()).first;
    }
    GUIStyle& clone = *found->second;
    clone = original;
    clone.font = font;
    clone.fontStyle = engine::gui::IsItalic(original.fontStyle) ? FontStyle::Italic : FontStyle::Normal;
    return found->second;
}

void LocalizationFonts::ResetRuntime() {
    State() = FontState{};
}

} // namespace velmora
