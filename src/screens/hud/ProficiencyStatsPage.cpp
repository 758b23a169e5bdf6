/*
 * Captures the build's statistics once, then lays them out as a grid of cards on each draw until
 * they are invalidated. The text styles are private copies made on the first draw, and three of
 * them are adjusted from card to card. The shared interface styles must therefore be ready before
 * the copies are taken, and every adjusted property must be set again before its next use.
 */
#include "screens/hud/ProficiencyStatsPage.h"

#include "presentation/text/LocalizedGUI.h"
#include "presentation/ui/VaultTheme.h"
#include "presentation/ui/VaultUI.h"

#include "run/GameProgressManager.h"

#include <algorithm>
#include <string>

namespace velmora {

using engine::Rect;

namespace {

constexpr engine::Color ImprovedColour{0.56f, 0.85f, 0.65f, 1.0f};
constexpr int NoteSize = 17;
constexpr int MinimumNoteSize = 13;

engine::gui::GUIStyle Sized(const engine::gui::GUIStyle& source, int size, bool wrap) {
    engine::gui::GUIStyle style = source;
    style.fontSize = size;
    style.wordWrap = wrap;
    return style;
}

const char* ToolName(ToolId tool) {
    if (tool == ToolId::Shovel) {
        return "Shovel";
    }
    return tool == ToolId::Magnet ? "Magnet" : "Hands";
}

} // namespace

Rect ProficiencyStatsPage::CardLayout::Card(std::size_t index) const {
    // Card 4 lands in column 1, row 1: one card width plus 16 right of `left`, and one card height
    // plus 16 below 200.
    const auto column = static_cast<float>(index % 3);
    const auto row = static_cast<float>(index / 3);
    return Rect{left + (width + 16.0f) * column, 200.0f + (height + 16.0f) * row, width, height};
}

ProficiencyStatsPage::CardLayout ProficiencyStatsPage::Layout(float canvasWidth, float canvasHeight) {
    // The 32 taken from the content is the two gaps between three columns; the 260 taken from the
    // height is 200 above the cards, two gaps of 16 and 28 below. A 1280 × 720 canvas gives
    // content 1120, left 80, cards about 362.7 wide and 153.3 high.
    const float content = std::min(1120.0f, canvasWidth - 64.0f);
    return CardLayout{(canvasWidth - content) / 2.0f, (content - 32.0f) / 3.0f,
                      std::min(178.0f, (canvasHeight - 260.0f) / 3.0f)};
}

int ProficiencyStatsPage::ValueSize(const std::string& value) {
    // The length is in bytes, so a character encoded in several bytes counts more than once.
    return value.size() >= 18 ? 26 : 32;
}

void ProficiencyStatsPage::EnsureStyles() {
    // `_name` is the only optional style and stands for all four: once it is set, the others are
    // too.
    if (_name) {
        return;
    }
    _name = Sized(VaultUI::Heading(), 22, false);
    _value = Sized(VaultUI::Heading(), 32, false);
    _note = Sized(VaultUI::Small(), NoteSize, true);
    _gain = Sized(VaultUI::Body(), 19, false);
}

void ProficiencyStatsPage::Draw(const GameProgressManager& progress, float canvasWidth, float canvasHeight) {
    VaultUI::Ensure();
    EnsureStyles();
    // While a capture is held, `progress` is not read, so a change in the run shows only after
    // `Invalidate`.
    if (!_stats) {
        _stats = ProficiencyStats::Capture(progress, progress.EquippedTool(), true);
    }
    VaultTheme::DrawBackdrop(Rect{0.0f, 0.0f, canvasWidth, canvasHeight}, true);
    const float content = std::min(1120.0f, canvasWidth - 64.0f);
    const float left = (canvasWidth - content) / 2.0f;
    LocalizedGUI::Label(Rect{left, 112.0f, content, 40.0f},
                        std::string("Your build  /  ") + ToolName(_stats->SelectedTool.id), VaultUI::Heading());
    LocalizedGUI::Label(Rect{left, 153.0f, content, 30.0f},
                        _stats->FullStreak ? "At full streak. Short-lived boosts are not included."
                                           : "Your upgrades so far. Short-lived boosts are not included.",
                        _note);

    const CardLayout layout = Layout(canvasWidth, canvasHeight);
    for (std::size_t i = 0; i < _stats->Rows.size(); ++i) {
        const ProficiencyStat& row = _stats->Rows[i];
        const Rect card = layout.Card(i);
        VaultTheme::DrawPanel(card, VaultTheme::Gold, false);
        const float inner = card.width - 40.0f;
        LocalizedGUI::Label(Rect{card.x + 20.0f, card.y + 12.0f, inner, 30.0f}, row.Name, *_name);
        // The style is shared by all cards, so its size is set for each; a long value would
        // otherwise shrink the ones after it.
        _value.fontSize = ValueSize(row.Value);
        LocalizedGUI::Label(Rect{card.x + 20.0f, card.y + 47.0f, inner, 42.0f}, row.Value, _value);
        _gain.normal.textColor = row.Improved ? ImprovedColour : VaultTheme::Muted;
        LocalizedGUI::Label(Rect{card.x + 20.0f, card.y + 91.0f, inner, 28.0f}, row.Change, _gain);
        // A long note (longer still in other languages) steps down a size or four rather than run off the card.
        const float noteHeight = card.height - 129.0f;
        _note.fontSize = NoteSize;
        // Each card starts again from the full size. The loop stops at the minimum even if the
        // note is still too tall, so it ends after at most four steps.
        while (_note.fontSize > MinimumNoteSize && LocalizedGUI::Height(_note, row.Note, inner) > noteHeight) {
            --_note.fontSize;
        }
        LocalizedGUI::Label(Rect{card.x + 20.0f, card.y + 125.0f, inner, noteHeight}, row.Note, _note);
    }
    // The line under the heading uses this style as well and would otherwise take the last card's
    // reduced size on the next draw.
    _note.fontSize = NoteSize;
}

} // namespace velmora
