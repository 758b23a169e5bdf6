// The interface kit on a menu-sized screen: 40 action buttons, 10 panels, 4 themed sliders and 30 item icons, with
// focus navigation, drawn through an input event's pass, the layout pass and the drawing pass every frame while the
// focus walks the screen. One iteration is one input frame; the fonts, styles and icons are built before timing.
// Also the painting of the illustrated backdrop.
#include "presentation/PresentationServices.h"
#include "presentation/ui/MenuNavigation.h"
#include "presentation/ui/VaultUI.h"
#include "presentation/ui/art/BackdropArt.h"
#include "presentation/ui/art/InterfaceAssets.h"

#include "support/InterfacePasses.h"
#include "support/WalkingMenuInput.h"

#include "engine/gui/GuiDrawList.h"
#include "engine/gui/GuiSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/resources/Resources.h"

#include <benchmark/benchmark.h>

#include <array>
#include <functional>
#include <string>

namespace velmora {
namespace {

constexpr int Columns = 5;
constexpr int Rows = 8;
constexpr int Panels = 10;
constexpr int Icons = 30;

struct KitScreen {
    std::array<std::string, Columns * Rows> labels;
    std::array<float, 4> volumes{0.2f, 0.4f, 0.6f, 0.8f};
    int activations = 0;

    KitScreen() {
        for (std::size_t i = 0; i < labels.size(); ++i) {
            labels[i] = i % 4 == 0 ? "Back  [Esc]" : "Slot " + std::to_string(i);
        }
    }

    void Draw() {
        VaultTheme& theme = VaultUI::Theme();
        MenuNavigation::Begin("kit benchmark");
        for (int panel = 0; panel < Panels; ++panel) {
            theme.Panel(engine::Rect{20.0f + 124.0f * panel, 20.0f, 116.0f, 360.0f}, panel % 2 == 0 ? 40.0f : 0.0f);
        }
        for (int row = 0; row < Rows; ++row) {
            for (int column = 0; column < Columns; ++column) {
                const engine::Rect button{40.0f + 150.0f * column, 40.0f + 56.0f * row, 140.0f, 44.0f};
                const bool primary = (row + column) % 3 == 0;
                activations += VaultUI::ActionButton(button, labels[row * Columns + column],
                                                     primary ? theme.CompactPrimary() : theme.Compact())
                                   ? 1
                                   : 0;
            }
        }
        for (int slider = 0; slider < static_cast<int>(volumes.size()); ++slider) {
            volumes[slider] = theme.SliderControl(engine::Rect{40.0f, 520.0f + 40.0f * slider, 700.0f, 28.0f},
                                                  volumes[slider], 0.0f, 1.0f);
        }
        for (int icon = 0; icon < Icons; ++icon) {
            VaultUI::Icon(engine::Rect{800.0f + 60.0f * (icon % 6), 40.0f + 60.0f * (icon / 6), 52.0f, 52.0f},
                          static_cast<ItemId>(icon));
        }
        MenuNavigation::End();
    }
};

void KitMenuThroughThreePasses(benchmark::State& state) {
    engine::gui::GuiSystem::Reset();
    engine::gui::GuiSystem::RegisterResourceLoaders();
    engine::RenderSystem::RegisterResourceLoaders();
    InterfaceAssets::Register();
    MenuNavigation::Reset();
    bench::WalkingMenuInput input(Columns, false);
    PresentationServices::SetMenuInput(&input);
    KitScreen screen;
    const std::function<void()> draw = [&screen] { screen.Draw(); };
    engine::gui::GuiDrawList painted;
    const auto frame = [&] {
        ++input.stamp;
        bench::RunInputFrame(draw, painted);
    };
    frame();
    for (auto _ : state) {
        frame();
        benchmark::DoNotOptimize(painted);
    }
    benchmark::DoNotOptimize(screen.activations);
    PresentationServices::Reset();
    MenuNavigation::Reset();
    engine::gui::GuiSystem::Reset();
}
BENCHMARK(KitMenuThroughThreePasses)->Unit(benchmark::kMicrosecond);

// Painting the 1920 × 1080 illustrated backdrop, which the first menu frame waits for.
void PaintTheBackdrop(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(BackdropArt::Paint());
    }
}
BENCHMARK(PaintTheBackdrop)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace velmora
