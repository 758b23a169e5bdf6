#pragma once

#include <optional>
#include <string>

namespace velmora {

/// The tree screen's own texts, in English; the kit's label translates them when drawn.
struct ProficiencyTreeTexts {
    /// How the details panel invites a learn when nothing stands in the way.
    enum class LearnPrompt { Click, Controller, Phone };

    /// The header's points box: "1 POINT", else "{n} POINTS".
    static std::string PointsLabel(int available);
    /// The final build's points box: "{n} POINTS SPENT".
    static std::string SpentLabel(int spent);
    /// The reason a node cannot be learned, with what it still lacks: the shortfall replaces a missing reason and
    /// one that begins with "Collect " or "Need "; any other reason gets a line break and the shortfall appended.
    static std::optional<std::string> LockReason(const std::optional<std::string>& reason,
                                                 const std::optional<std::string>& shortfall);
    /// The details panel's status line of an unlearned node costing `cost` points: "{n} point{s} · " followed by
    /// the lock reason or, without one, the learn prompt (`submitKey` names the controller's submit prompt).
    static std::string StatusLine(int cost, const std::optional<std::string>& lockReason, LearnPrompt prompt,
                                  const std::string& submitKey);
};

} // namespace velmora
