#include "engine/render/RenderSettings.h"

#include <algorithm>

namespace engine {
namespace {

struct Settings {
    Color ambient{0.2f, 0.2f, 0.2f, 1.0f};
    bool fog = false;
    FogMode mode = FogMode::ExponentialSquared;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    float density = 0.01f;
    float start = 0.0f;
    float end = 300.0f;
};

Settings& State() {
    static Settings settings;
    return settings;
}

} // namespace

const Color& RenderSettings::AmbientLight() {
    return State().ambient;
}
void RenderSettings::SetAmbientLight(const Color& color) {
    State().ambient = color;
}
bool RenderSettings::Fog() {
    return State().fog;
}
void RenderSettings::SetFog(bool on) {
    State().fog = on;
}
FogMode RenderSettings::GetFogMode() {
    return State().mode;
}
void RenderSettings::SetFogMode(FogMode mode) {
    State().mode = mode;
}
const Color& RenderSettings::FogColor() {
    return State().fogColor;
}
void RenderSettings::SetFogColor(const Color& color) {
    State().fogColor = color;
}
float RenderSettings::FogDensity() {
    return State().density;
}
void RenderSettings::SetFogDensity(float density) {
    State().density = std::max(density, 0.0f);
}
float RenderSettings::FogStartDistance() {
    return State().start;
}
void RenderSettings::SetFogStartDistance(float metres) {
    State().start = metres;
}
float RenderSettings::FogEndDistance() {
    return State().end;
}
void RenderSettings::SetFogEndDistance(float metres) {
    State().end = metres;
}
void RenderSettings::Reset() {
    State() = Settings{};
}

} // namespace engine
