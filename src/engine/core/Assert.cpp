/*
 * Logs the broken rule with its source position before aborting, since abort() never returns to
 * the caller.
 */
#include "engine/core/Assert.h"

#include "engine/core/Log.h"

#include <cstdlib>
#include <string>

namespace engine {

void AssertionFailed(std::string_view rule, const char* file, int line) {
    Log::Error("Assertion failed: " + std::string(rule) + " (" + file + ":" + std::to_string(line) + ")");
    std::abort();
}

} // namespace engine
