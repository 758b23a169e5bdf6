#include "scenes/GranularPrototypeBenchmark.h"

#include "engine/core/Application.h"

#include <string>

namespace velmora {

void GranularPrototypeBenchmark::EnableBackgroundBenchmark() {
    if (engine::Application::HasArgument(std::string(CommandLineFlag))) {
        engine::Application::SetRunInBackground(true);
    }
}

} // namespace velmora
