#include "screens/hud/ProficiencyTreeScreen.h"

#include "screens/hud/ProficiencyIconCache.h"
#include "screens/hud/ProficiencyTreeDisc.h"
#include "screens/hud/ProficiencyTreePalette.h"
#include "screens/hud/SkillResourceShortfall.h"

#include "presentation/text/LocalizedGUI.h"
#include "presentation/ui/VaultTheme.h"
#include "presentation/ui/VaultUI.h"
#include "run/GameProgressManager.h"

#include "engine/core/Time.h"
#include "engine/gui/Event.h"
#include "engine/gui/GUI.h"
#include "engine/gui/GUIUtility.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velmora {

using engine::Color;
using engine::Rect;
using engine::Vector2;
using engine::gui::GUI;
using Palette = ProficiencyTreePalette;

namespace {

constexpr float Pi = std::numbers::pi_v<float>;
constexpr Color LearnGlow{0.96f, 0.72f, 0.29f, 1.0f};
constexpr Color Spark{1.0f, 0.82f, 0.42f, 1.0f};

float Clamp01(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

Color WithAlpha(Color color, float alpha) {
    color.a = alpha;
    return color;
}

void Disc(Vector2 centre, float radius, const Color& color) {
    ProficiencyTreeDisc::Square(centre, radius, radius, color);
}

} // namespace

void ProficiencyTreeScreen::DrawSkillNode(const SkillDefinition& skill) {
    const SkillId id = skill.Id();
    Vector2 centre = _view.SkillScreenPosition(id);
    if (centre.x < -100.0f || centre.x >= _width + 100.0f || centre.y < -100.0f || centre.y >= _height + 100.0f) {
        return;
    }
    const double now = engine::Time::unscaledTime();
    const float denial = Denial(id, now);
    centre.x += 2.0f * std::sin((1.0f - denial) * 6.0f * Pi) * denial;
    float radius = _view.TreeNodeRadius(skill);

    const double real = engine::Time::realtimeSinceStartup();
    const auto sinceLearn = static_cast<float>(real - _learnedAt);
    if (_animated == id && sinceLearn < LearnAnimationSeconds) {
        const float t = sinceLearn;
        Disc(centre, radius + 38.0f * t, WithAlpha(LearnGlow, 0.32f * (1.0f - t / LearnAnimationSeconds)));
        radius += 8.0f * std::sin(Pi * Clamp01(t / 0.65f));
        for (int i = 0; i < 10; ++i) {
            const float angle = static_cast<float>(i) * 36.0f * Pi / 180.0f;
            const Vector2 at = centre + Vector2{std::cos(angle), std::sin(angle)} * (48.0f * t + radius);
            VaultUI::Fill(Rect{at.x - 2.0f, at.y - 2.0f, 4.0f, 4.0f},
                          WithAlpha(Spark, 1.0f - t / LearnAnimationSeconds), 2.0f);
        }
    }
    const Color previousColor = GUI::color();
    if (_animated && skill.Parent() == _animated && sinceLearn < RevealSeconds) {
        GUI::setColor(Color{1.0f, 1.0f, 1.0f, Clamp01(2.0f * sinceLearn) * 0.75f + 0.25f});
    }

    const bool learned = Learned(id);
    const SkillAvailability availability = _progress->GetSkillAvailability(id);
    const bool focused = _selected == id || _hovered == id;
    const bool onRoute = _route.contains(id);
    const bool parentLearned = ParentLearned(skill);
    const bool shortOfResources = parentLearned && !learned && SkillResourceShortfall(*_progress, skill).has_value();
    const Color& accent = BranchAccents.at(static_cast<std::size_t>(std::clamp(skill.Branch(), 0, 6)));

    if (availability == SkillAvailability::Affordable || focused || onRoute) {
        Disc(centre, radius + 6.0f,
             WithAlpha(onRoute ? VaultTheme::Requirement : VaultUI::Mint, focused ? 0.22f : 0.14f));
    }

    const Color unaffordableTarget = skill.IsKeystone() ? accent : skill.IsMilestone() ? Palette::Mechanic : accent;
    const Color unaffordableRim =
        Color::Lerp(Palette::Paper, unaffordableTarget, skill.IsKeystone() || skill.IsMilestone() ? 0.8f : 0.7f);
    Color rim = unaffordableRim;
    Color fill = VaultTheme::Navigation;
    float border = 3.0f;
    if (learned) {
        rim = Palette::Brass;
        fill = Color::Lerp(Palette::Ink, Palette::Brass, 0.22f);
    } else if (availability == SkillAvailability::Affordable) {
        rim = VaultUI::Mint;
        fill = Color::Lerp(VaultTheme::Navigation, VaultUI::Cream, 0.06f);
        border = 3.7f;
    } else if (availability == SkillAvailability::Locked) {
        rim = Color::Lerp(Palette::Ink, unaffordableRim, parentLearned || focused || onRoute ? 0.65f : 0.32f);
    }
    if (shortOfResources) {
        rim = Color::Lerp(Palette::Ink, VaultTheme::Danger, 0.72f);
    }
    if (onRoute) {
        rim = VaultTheme::Requirement;
    }
    rim = Color::Lerp(rim, Palette::DeniedRim, denial);
    fill = Color::Lerp(fill, Palette::DeniedFill, denial);
    DrawSkillFrame(skill, centre, radius, border, rim, fill);

    if (radius >= 7.0f) {
        Color tint = VaultUI::Cream;
        if (learned) {
            tint = VaultTheme::GoldLight;
        } else if (onRoute) {
            tint = VaultTheme::Requirement;
        } else if (shortOfResources) {
            tint = Color::Lerp(VaultUI::Muted, VaultTheme::Danger, 0.4f);
        } else if (availability == SkillAvailability::Locked) {
            tint = Color::Lerp(Palette::Ink, VaultUI::Muted, focused ? 0.8f : 0.55f);
        }
        const float half = 0.65f * radius;
        _icons.Draw(Rect{centre.x - half, centre.y - half, 2.0f * half, 2.0f * half}, id, tint, _progress);
    } else if (learned || skill.IsMilestone()) {
        Disc(centre, 0.4f * radius, learned ? Palette::Brass : accent);
    }
    if (availability == SkillAvailability::Locked && (parentLearned || focused || onRoute)) {
        DrawLockBadge(centre, radius);
    }
    GUI::setColor(previousColor);
}

void ProficiencyTreeScreen::DrawSkillFrame(const SkillDefinition& skill, Vector2 centre, float radius, float border,
                                           const Color& rim, const Color& fill) {
    const bool keystone = skill.IsKeystone();
    const float half = keystone ? 0.8f * radius : radius;
    const float corner = skill.IsMilestone() ? 6.0f : half;
    const engine::Matrix4x4 saved = GUI::matrix();
    if (keystone) {
        engine::gui::GUIUtility::RotateAroundPivot(45.0f, centre);
    }
    if (radius >= 10.0f) {
        ProficiencyTreeDisc::Square(centre + Vector2{0.0f, 1.0f}, half + 2.0f, corner + 2.0f, VaultTheme::Ink);
    }
    ProficiencyTreeDisc::Square(centre, half, corner, rim);
    const float inner = std::max(0.0f, half - border);
    ProficiencyTreeDisc::Square(centre, inner, std::min(corner, inner), fill);
    GUI::setMatrix(saved);
}

void ProficiencyTreeScreen::DrawLockBadge(Vector2 centre, float radius) {
    const float s = std::clamp(0.7f * radius, 9.0f, 16.0f);
    const float bx = centre.x + 0.6f * radius;
    const float by = centre.y + 0.55f * radius;
    VaultUI::Fill(Rect{bx - 2.0f, by - 0.5f * s - 2.0f, s + 4.0f, 1.5f * s + 4.0f}, Palette::Ink, 3.0f);
    VaultUI::Fill(Rect{bx + 0.2f * s, by - 0.45f * s, 0.6f * s, 0.7f * s}, VaultUI::Cream, 0.25f * s);
    VaultUI::Fill(Rect{bx + 0.34f * s, by - 0.3f * s, 0.32f * s, 0.5f * s}, Palette::Ink, 0.15f * s);
    VaultUI::Fill(Rect{bx, by, s, 0.7f * s}, VaultUI::Cream, 2.0f);
    VaultUI::Fill(Rect{bx + 0.44f * s, by + 0.2f * s, 0.12f * s, 0.3f * s}, Palette::Ink, 1.0f);
}

} // namespace velmora
