#include "presentation/text/LocalizationFonts.h"

#include "presentation/text/GameLocalization.h"

#include "engine/gui/text/Font.h"
#include "engine/resources/Resources.h"

#include <algorithm>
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

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// Which of the two substituted scripts `text` holds, in one pass over its UTF-8 bytes without decoding: Cyrillic
// U+0400..U+04FF is led by 0xD0..0xD3, the Chinese ranges U+3400..U+9FFF and U+F900..U+FAFF by 0xE3 (second byte
// from 0x90), 0xE4..0xE9 and 0xEF (second byte 0xA4..0xAB). Bytes that form no character are skipped.
struct Scripts {
    bool cyrillic = false;
    bool chinese = false;
};

Scripts ScriptsIn(std::string_view text) {
    Scripts found;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    for (std::size_t i = 0; i < size;) {
        const unsigned char lead = bytes[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 1;
        bool whole = length > 1 && i + length <= size;
        for (std::size_t k = 1; whole && k < length; ++k) {
            whole = IsContinuation(bytes[i + k]);
        }
        if (!whole) {
            ++i;
            continue;
        }
        const unsigned char second = bytes[i + 1];
        found.cyrillic = found.cyrillic || (length == 2 && lead >= 0xD0 && lead <= 0xD3);
        found.chinese =
            found.chinese || (length == 3 && ((lead == 0xE3 && second >= 0x90) || (lead >= 0xE4 && lead <= 0xE9) ||
                                              (lead == 0xEF && second >= 0xA4 && second <= 0xAB)));
        i += length;
    }
    return found;
}

// "Bold" anywhere in the name, ignoring ASCII case.
bool NamedBold(const std::string& name) {
    constexpr std::string_view Bold = "bold";
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; };
    return !std::ranges::search(name, Bold, {}, lower).empty();
}

const std::shared_ptr<Font>& Loaded(std::shared_ptr<Font>& slot, const char* path) {
    if (!slot) {
        slot = engine::Resources::Load<Font>(path);
    }
    return slot;
}

} // namespace

bool LocalizationFonts::ContainsCyrillic(std::string_view text) {
    return ScriptsIn(text).cyrillic;
}

bool LocalizationFonts::ContainsChinese(std::string_view text) {
    return ScriptsIn(text).chinese;
}

std::shared_ptr<Font> LocalizationFonts::ForText(const std::shared_ptr<Font>& original, std::string_view text,
                                                 FontStyle weight) {
    const bool bold = engine::gui::IsBold(weight) ||
                      (original && (NamedBold(original->Name()) || original->Name().starts_with("Bangers")));
    FontState& state = State();
    const auto [cyrillic, chinese] = ScriptsIn(text);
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
