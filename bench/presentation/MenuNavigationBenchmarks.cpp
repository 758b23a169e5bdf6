// Focus navigation of a menu-sized screen: 40 buttons in a grid, 4 sliders and a scroll view of 20 rows, drawn
// through an input event's pass, the layout pass and the drawing pass every frame, with the focus stepping through
// the screen and "Submit" pressed every other frame. One iteration is one input frame.
#include "presentation/PresentationServices.h"
#include "presentation/ui/MenuNavigation.h"

#include "support/InterfacePasses.h"
#include "support/WalkingMenuInput.h"

#include "engine/gui/GuiDrawList.h"
#include "engine/gui/GuiSystem.h"

#include <benchmark/benchmark.h>

#include <array>
#include <functional>

namespace velmora {
namespace {

constexpr int Columns = 5;
constexpr int Rows = 8;
constexpr int ListRows = 20;

struct MenuScreen {
    std::array<float, 4> volumes{0.2f, 0.4f, 0.6f, 0.8f};
    engine::Vector2 listScroll{0.0f, 0.0f};
    int activations = 0;

    void Draw() {
        MenuNavigation::Begin("benchmark menu");
        for (int row = 0; row < Rows; ++row) {
            for (int column = 0; column < Columns; ++column) {
                const engine::Rect button{40.0f + 150.0f * column, 40.0f + 56.0f * row, 140.0f, 44.0f};
                activations += MenuNavigation::Button(button) ? 1 : 0;
            }
        }
        for (int slider = 0; slider < static_cast<int>(volumes.size()); ++slider) {
            const engine::Rect track{40.0f, 520.0f + 40.0f * slider, 700.0f, 28.0f};
            volumes[slider] = MenuNavigation::Slider(track, volumes[slider], 0.0f, 1.0f);
        }
        const engine::Rect viewport{800.0f, 40.0f, 400.0f, 300.0f};
        listScroll = MenuNavigation::ScrollButtons(viewport, listScroll, ListRows * 48.0f);
        MenuNavigation::BeginScrollButtons(viewport, listScroll);
        for (int row = 0; row < ListRows; ++row) {
            activations += MenuNavigation::Button(engine::Rect{0.0f, 48.0f * row, 380.0f, 40.0f}) ? 1 : 0;
        }
        MenuNavigation::EndScrollButtons();
        MenuNavigation::End();
    }
};

void NavigateMenuThroughThreePasses(benchmark::State& state) {
    engine::gui::GuiSystem::Reset();
    MenuNavigation::Reset();
    bench::WalkingMenuInput input(Columns, true);
    PresentationServices::SetMenuInput(&input);
    MenuScreen screen;
    const std::function<void()> draw = [&screen] { screen.Draw(); };
    engine::gui::GuiDrawList painted;
    for (auto _ : state) {
        ++input.stamp;
        bench::RunInputFrame(draw, painted);
        benchmark::DoNotOptimize(painted);
    }
    benchmark::DoNotOptimize(screen.activations);
    PresentationServices::Reset();
    MenuNavigation::Reset();
    engine::gui::GuiSystem::Reset();
}
BENCHMARK(NavigateMenuThroughThreePasses)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace velmora
