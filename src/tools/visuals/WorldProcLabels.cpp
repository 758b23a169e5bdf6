/*
 * Draws up to four pop-up labels on a screen overlay, each tied by index to an entry in the
 * owner's widget list. Initialize must come first, since it turns this component's own object into
 * the canvas and loads the font that new labels take. After that LateUpdate drives Present each
 * frame, which projects each widget's world point, asks LookAt for its lift, scale and alpha, and
 * updates the matching text. Faces are made when first needed and then hidden and reused.
 */
#include "tools/visuals/WorldProcLabels.h"

#include "tools/ToolController.h"

#include "presentation/text/GameLocalization.h"
#include "presentation/text/LocalizationFonts.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/gui/canvas/Canvas.h"
#include "engine/gui/canvas/CanvasScaler.h"
#include "engine/gui/canvas/RectTransform.h"
#include "engine/gui/canvas/Shadow.h"
#include "engine/gui/canvas/Text.h"
#include "engine/gui/text/Font.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"

#include <algorithm>

namespace velmora {

namespace {

constexpr const char* LabelFont = "UI/Fonts/Bangers-Regular";
constexpr int OverlaySortingOrder = 20;
constexpr float RisePerSecond = 24.0f;
constexpr engine::Color LabelShade{0.035f, 0.045f, 0.04f, 0.9f};

} // namespace

WorldProcLabels::Look WorldProcLabels::LookAt(const ProcWidget& label, float now) {
    Look look;
    // Two clocks run here: lift, pop and fade-in count from Started, while expiry and fade-out
    // count from Updated. Moving Updated forward alone keeps a label up without replaying its pop.
    const float age = now - label.Started;
    look.Live = now < label.Updated + Lifetime && age >= 0.0f;
    // Capped at 24 * 0.85 = 20.4 units, so a label kept alive by later updates stops rising
    // instead of drifting away.
    look.Lift = RisePerSecond * std::min(age, Lifetime);
    // Both branches meet at 1.1 when age is 0.07. Halfway through the pop, at 0.035 s, the scale
    // is 0.925.
    look.Scale = age < 0.07f ? 0.75f + 0.35f * engine::Mathf::Clamp01(age / 0.07f)
                             : 1.1f - 0.1f * engine::Mathf::Clamp01((age - 0.07f) / 0.11f);
    // The product lets either fade win. For a label started and updated at 10.0, at 10.6 the first
    // factor is 1 and the second 0.25 / 0.35, so alpha is about 0.71.
    look.Alpha =
        engine::Mathf::Clamp01(age / 0.035f) * engine::Mathf::Clamp01((label.Updated + Lifetime - now) / 0.35f);
    return look;
}

void WorldProcLabels::Initialize(ToolController& owner, engine::Camera* camera) {
    _owner = owner;
    _camera = camera;
    _font = engine::Resources::Load<engine::gui::Font>(LabelFont);
    // Detached to the scene root, so the canvas no longer sits under the owner's transform. Call
    // this once per component, as it adds a canvas and a scaler each time.
    GetGameObject().SetParent(nullptr, true);
    GetGameObject().SetName("Perk pops overlay");
    _canvas = &GetGameObject();
    auto& canvas = _canvas->AddComponent<engine::gui::Canvas>();
    canvas.SetSortingOrder(OverlaySortingOrder);
    auto& scaler = _canvas->AddComponent<engine::gui::CanvasScaler>();
    scaler.SetUiScaleMode(engine::gui::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution({1120.0f, 800.0f});
    scaler.SetMatchMode(engine::gui::ScreenMatchMode::Expand);
}

engine::gui::Text& WorldProcLabels::CreateLabel() {
    engine::GameObject& object = _canvas->CreateChild("Perk pop");
    auto& text = object.AddComponent<engine::gui::Text>();
    text.SetFont(_font);
    text.SetFontSize(36);
    // Present wraps the first of several lines in a size tag, which needs rich text.
    text.SetRichText(true);
    text.SetAlignment(engine::gui::TextAnchor::LowerCenter);
    // Overflow in both directions lets long translations run past the 420 x 92 box instead of
    // wrapping or being cut.
    text.SetHorizontalOverflow(engine::gui::HorizontalWrapMode::Overflow);
    text.SetVerticalOverflow(engine::gui::VerticalWrapMode::Overflow);
    text.SetLineSpacing(0.82f);
    text.SetRaycastTarget(false);
    engine::gui::RectTransform& rect = engine::gui::RectTransform::Of(object);
    // Anchored at the canvas centre, the origin Present measures from. The bottom pivot with
    // bottom alignment keeps the text's foot on its point while it scales.
    rect.SetAnchors({0.5f, 0.5f});
    rect.SetPivot({0.5f, 0.0f});
    rect.SetSizeDelta({420.0f, 92.0f});
    // The drop shadow, then the same shade on the other three diagonals: an outline that keeps a label readable over
    // the gold it names, whatever its own colour.
    for (const engine::Vector2 offset : {engine::Vector2{1.0f, -1.0f}, engine::Vector2{-1.0f, 1.0f},
                                         engine::Vector2{1.0f, 1.0f}, engine::Vector2{-1.0f, -1.0f}}) {
        auto& shadow = object.AddComponent<engine::gui::Shadow>();
        shadow.SetEffectColor(LabelShade);
        shadow.SetEffectDistance(offset);
    }
    return text;
}

void WorldProcLabels::Present(float now) {
    if (!_owner || _camera == nullptr || _canvas == nullptr) {
        return;
    }
    if (GameLocalization::Revision() != _languageRevision) {
        _languageRevision = GameLocalization::Revision();
        // Emptying the cached source texts makes the comparison below fail, so visible labels are
        // translated again after a language change.
        _messages.fill(std::string());
    }
    const std::vector<ProcWidget>& labels = _owner->PickupEffects().ProcWidgets();
    const engine::Rect area = engine::gui::RectTransform::Of(*_canvas).GetRect();
    for (std::size_t index = 0; index < _faces.size(); ++index) {
        // Slots beyond the end of the list get null and are hidden; widgets past the fourth are
        // not drawn.
        const ProcWidget* label = index < labels.size() ? &labels[index] : nullptr;
        const engine::Vector3 anchor =
            label != nullptr ? label->Position + engine::Vec3::Up * 0.16f : engine::Vec3::Zero;
        const engine::Vector3 viewport = _camera->WorldToViewportPoint(anchor);
        const Look look = label != nullptr ? LookAt(*label, now) : Look{};
        // The depth test rejects points behind the camera, which could otherwise project into the
        // 0 to 1 range.
        const bool shown = label != nullptr && look.Live && _owner->IsActiveAndEnabled() &&
                           viewport.z > _camera->NearClipPlane() && viewport.x >= 0.0f && viewport.x <= 1.0f &&
                           viewport.y >= 0.0f && viewport.y <= 1.0f;
        if (!shown) {
            if (_faces[index] != nullptr) {
                _faces[index]->GetGameObject().SetActive(false);
            }
            continue;
        }
        if (_faces[index] == nullptr) {
            _faces[index] = &CreateLabel();
        }
        engine::gui::Text& face = *_faces[index];
        face.GetGameObject().SetActive(true);
        // Translation, font choice and markup run only when the source text changes; the cache
        // holds the untranslated text.
        if (label->Text != _messages[index]) {
            _messages[index] = label->Text;
            std::string shownText = GameLocalization::Text(label->Text);
            face.SetFont(LocalizationFonts::ForText(_font, shownText, engine::gui::FontStyle::Normal));
            // The first line shrinks to 24 while the rest stays at 36: "A\nB" becomes
            // "<size=24>A</size>\nB".
            if (const auto lineBreak = shownText.find('\n'); lineBreak != std::string::npos) {
                shownText = "<size=24>" + shownText.substr(0, lineBreak) + "</size>" + shownText.substr(lineBreak);
            }
            face.SetText(std::move(shownText));
        }
        engine::gui::RectTransform& rect = engine::gui::RectTransform::Of(face.GetGameObject());
        // Viewport 0.75, 0.5 on an 1120 x 800 canvas gives x = 280, y = 0 plus the lift. The
        // actual canvas rect is used because expand mode can make it larger than the reference.
        rect.SetAnchoredPosition({(viewport.x - 0.5f) * area.width, (viewport.y - 0.5f) * area.height + look.Lift});
        rect.SetLocalScale({look.Scale, look.Scale});
        engine::Color color = label->Color;
        color.a *= look.Alpha;
        face.SetColor(color);
    }
}

void WorldProcLabels::LateUpdate() {
    // Widget times must come from this same clock for their ages to be right.
    Present(static_cast<float>(engine::Time::time()));
}

const engine::gui::Text* WorldProcLabels::Face(std::size_t index) const {
    // A hidden face is still returned; null also covers an index out of range.
    return index < _faces.size() ? _faces[index] : nullptr;
}

} // namespace velmora
