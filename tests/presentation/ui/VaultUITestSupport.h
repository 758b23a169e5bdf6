#pragma once

#include "presentation/ui/MenuNavigationTestSupport.h"

#include "presentation/IPromptGlyphs.h"
#include "presentation/ui/VaultUI.h"
#include "presentation/ui/art/InterfaceAssets.h"
#include "presentation/ui/art/ThemeFaceArt.h"

#include "engine/render/RenderSystem.h"
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace velmora::test {

/// Prompt glyphs set by the case: the keys that have a glyph, and every key drawn with its rectangle.
class FakePromptGlyphs final : public IPromptGlyphs {
public:
    const engine::Texture2D* Get(const std::string& key) override {
        return Glyphs.contains(key) ? engine::Texture2D::White().get() : nullptr;
    }
    void Draw(const engine::Rect& rect, const std::string& key) override { Drawn.emplace_back(rect, key); }

    std::map<std::string, bool> Glyphs;
    std::vector<std::pair<engine::Rect, std::string>> Drawn;
};

/// The navigation fixture with the interface pictures registered and the fake glyphs installed; helpers to find
/// what the last drawing pass painted.
class VaultUITest : public MenuNavigationTest {
protected:
    void SetUp() override {
        MenuNavigationTest::SetUp();
        engine::RenderSystem::RegisterResourceLoaders();
        InterfaceAssets::Register();
        PresentationServices::SetPromptGlyphs(&Glyphs);
    }

    /// True when `texture` holds the pixels of the theme face `name`.
    static bool IsFace(const std::shared_ptr<engine::Texture>& texture, const std::string& name) {
        const auto* drawn = dynamic_cast<const engine::Texture2D*>(texture.get());
        const std::shared_ptr<engine::Texture2D> face = ThemeFaceArt::Paint(name);
        return drawn != nullptr && face != nullptr && drawn->Width() == face->Width() &&
               drawn->Height() == face->Height() && std::ranges::equal(drawn->RawData(), face->RawData());
    }

    /// The painted items (any kind) whose GUI rectangle is `rect`.
    std::vector<engine::gui::GuiDrawnItem> PaintedAt(const engine::Rect& rect) const {
        std::vector<engine::gui::GuiDrawnItem> found;
        for (const auto& item : _painted.Items()) {
            if (Near(item.guiRect, rect)) {
                found.push_back(item);
            }
        }
        return found;
    }

    /// The first text the last drawing pass showed as `text`, or null.
    const engine::gui::GuiDrawnItem* FindText(const std::string& text) const {
        for (const auto& item : _painted.Items()) {
            if (item.kind == engine::gui::GuiDrawnKind::Text && item.text == text) {
                return &item;
            }
        }
        return nullptr;
    }

    /// The painted rectangles and textures tinted `color`, in order.
    std::vector<engine::gui::GuiDrawnItem> PaintedIn(const engine::Color& color) const {
        std::vector<engine::gui::GuiDrawnItem> found;
        for (const auto& item : _painted.Items()) {
            if (item.kind != engine::gui::GuiDrawnKind::Text && Near(item.color, color)) {
                found.push_back(item);
            }
        }
        return found;
    }

    static bool Near(const engine::Rect& a, const engine::Rect& b, float tolerance = 1e-3f) {
        return std::abs(a.x - b.x) < tolerance && std::abs(a.y - b.y) < tolerance &&
               std::abs(a.width - b.width) < tolerance && std::abs(a.height - b.height) < tolerance;
    }

    static bool Near(const engine::Color& a, const engine::Color& b, float tolerance = 2e-3f) {
        return std::abs(a.r - b.r) < tolerance && std::abs(a.g - b.g) < tolerance && std::abs(a.b - b.b) < tolerance &&
               std::abs(a.a - b.a) < tolerance;
    }

    FakePromptGlyphs Glyphs;
};

} // namespace velmora::test
