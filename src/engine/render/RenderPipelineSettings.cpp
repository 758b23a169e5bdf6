#include "engine/render/RenderPipelineSettings.h"

namespace engine {
namespace {

struct Installed {
    std::shared_ptr<RenderPipelineSettings> defaults = std::make_shared<RenderPipelineSettings>();
    std::shared_ptr<RenderPipelineSettings> quality;
};

Installed& State() {
    static Installed installed;
    return installed;
}

} // namespace

std::shared_ptr<RenderPipelineSettings> RenderPipelineSettings::Default() {
    return State().defaults;
}

void RenderPipelineSettings::SetDefault(std::shared_ptr<RenderPipelineSettings> settings) {
    State().defaults = settings ? std::move(settings) : std::make_shared<RenderPipelineSettings>();
}

std::shared_ptr<RenderPipelineSettings> RenderPipelineSettings::QualityOverride() {
    return State().quality;
}

void RenderPipelineSettings::SetQualityOverride(std::shared_ptr<RenderPipelineSettings> settings) {
    State().quality = std::move(settings);
}

const RenderPipelineSettings& RenderPipelineSettings::Active() {
    const Installed& installed = State();
    return installed.quality ? *installed.quality : *installed.defaults;
}

void RenderPipelineSettings::Reset() {
    State() = Installed{};
}

} // namespace engine
