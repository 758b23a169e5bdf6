#include "screens/support/TextFit.h"

#include "engine/core/PlayerLoop.h"
#include "engine/gui/GuiSystem.h"
#include "engine/gui/RecordingGuiRenderer.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string_view>

namespace velmora::test {
namespace {

constexpr float Tolerance = 0.75f;
constexpr float Margin = 2.0f;
// Areas at least this tall (buttons, rows) keep the margin; a text at the floor size cannot shrink further.
constexpr float ButtonHeight = 28.0f;
constexpr float MinimumSize = 12.0f;

bool SubstituteFont(std::string_view font) {
    return font.rfind("Oswald", 0) == 0 || font.rfind("NotoSansSC", 0) == 0;
}

std::string Describe(const engine::gui::GuiDrawnItem& item, std::string_view fault) {
    std::ostringstream text;
    text << '"' << item.text << "\" (" << item.font << ' ' << item.fontSize << ") " << fault << ": text " << item.rect.x
         << ',' << item.rect.y << ' ' << item.rect.width << 'x' << item.rect.height << " in " << item.area.x << ','
         << item.area.y << ' ' << item.area.width << 'x' << item.area.height;
    return text.str();
}

} // namespace

std::vector<std::string> MisfitTexts(const engine::gui::GuiDrawList& painted, float scale) {
    std::vector<std::string> misfits;
    for (const engine::gui::GuiDrawnItem& item : painted.Items()) {
        if (item.kind != engine::gui::GuiDrawnKind::Text || item.area.width <= 0.0f || item.area.height <= 0.0f) {
            continue;
        }
        const float tolerance = Tolerance * scale;
        if (item.rect.XMin() < item.area.XMin() - tolerance || item.rect.XMax() > item.area.XMax() + tolerance) {
            misfits.push_back(Describe(item, "is wider than its area"));
            continue;
        }
        // Substitute fonts run taller than the interface's own faces: a one-line text above the 12-point floor never
        // overflows its area, and in a button-high area keeps its margins above and below.
        const bool oneLine =
            item.text.find('\n') == std::string::npos && item.rect.height < 1.7f * item.fontSize * scale;
        if (!SubstituteFont(item.font) || !oneLine || item.fontSize <= MinimumSize) {
            continue;
        }
        if (item.area.height >= ButtonHeight * scale) {
            if (item.rect.height > item.area.height - 2.0f * Margin * scale + tolerance) {
                misfits.push_back(Describe(item, "has no margin above and below"));
            }
        } else if (item.rect.height > item.area.height + tolerance) {
            misfits.push_back(Describe(item, "is taller than its area"));
        }
    }
    return misfits;
}

void ExpectTextsFit(std::string_view screen) {
    engine::PlayerLoop::RunFrame(1.0 / 60.0);
    for (const std::string& misfit : MisfitTexts(engine::gui::GuiSystem::Recorder()->LastFrame())) {
        ADD_FAILURE() << screen << ": " << misfit;
    }
}

} // namespace velmora::test
