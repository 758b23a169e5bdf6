#pragma once

#include <string_view>

namespace engine {
/// Logs a broken invariant; in debug builds it then stops the program.
[[noreturn]] void AssertionFailed(std::string_view rule, const char* file, int line);
} // namespace engine

/// Checks an invariant that only a programming error can break. Compiled out in release builds.
#ifdef NDEBUG
#define VELMORA_ASSERT(condition, rule) ((void)0)
#else
#define VELMORA_ASSERT(condition, rule) ((condition) ? (void)0 : ::engine::AssertionFailed((rule), __FILE__, __LINE__))
#endif
