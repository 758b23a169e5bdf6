#include "screens/hud/ProficiencyTreeTexts.h"

namespace velmora {

std::string ProficiencyTreeTexts::PointsLabel(int available) {
    return std::to_string(available) + (available == 1 ? " POINT" : " POINTS");
}

std::string ProficiencyTreeTexts::SpentLabel(int spent) {
    return std::to_string(spent) + " POINTS SPENT";
}

std::optional<std::string> ProficiencyTreeTexts::LockReason(const std::optional<std::string>& reason,
                                                            const std::optional<std::string>& shortfall) {
    if (!shortfall)
        return reason;
    if (!reason || reason->starts_with("Collect ") || reason->starts_with("Need "))
        return shortfall;
    return *reason + "\n" + *shortfall;
}

std::string ProficiencyTreeTexts::StatusLine(int cost, const std::optional<std::string>& lockReason, LearnPrompt prompt,
                                             const std::string& submitKey) {
    std::string line = std::to_string(cost) + (cost == 1 ? " point · " : " points · ");
    if (lockReason)
        return line + *lockReason;
    switch (prompt) {
    case LearnPrompt::Phone:
        return line + "点击下方习得按钮";
    case LearnPrompt::Controller:
        return line + "Press " + submitKey + " to learn";
    case LearnPrompt::Click:
        break;
    }
    return line + "Click node to learn";
}

} // namespace velmora
