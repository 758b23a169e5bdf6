#include "run/SaveRecordText.h"

#include <algorithm>
#include <string_view>

namespace velmora {

namespace {

// The pile string's member while it is empty; an unescaped quote only ever stands for JSON syntax, so this text
// occurs once, as the member itself.
constexpr std::string_view EmptyPileMember = "\"granularPileBase64\":\"\"";

bool IsBase64(const std::string& text) {
    return std::ranges::all_of(text, [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/' ||
               c == '=';
    });
}

} // namespace

std::string SaveRecordText(const GameSaveData& data, const std::string& pile) {
    GameSaveData record = data;
    if (!IsBase64(pile)) {
        record.granularPileBase64 = pile;
        return record.ToJson();
    }
    record.granularPileBase64.clear();
    std::string text = record.ToJson();
    const std::size_t member = text.find(EmptyPileMember);
    if (member == std::string::npos) {
        record.granularPileBase64 = pile;
        return record.ToJson();
    }
    text.insert(member + EmptyPileMember.size() - 1, pile);
    return text;
}

} // namespace velmora
