#pragma once

#include "engine/io/RegexMatch.h"
#include "engine/io/RegexOptions.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A compiled regular expression on PCRE2 in UTF-8 and Unicode mode (`\p{L}`, `\w` and `\d` cover all scripts;
/// lookbehind and lazy quantifiers work as usual). Backtracking is bounded by a match limit that stands in for a
/// time-out: an attempt that reaches it counts as no match and logs a warning. Copies share the compiled pattern;
/// a Regex may be used from several threads at once.
class Regex {
public:
    /// Backtracking steps allowed per attempt: about ten milliseconds on a desktop processor.
    static constexpr std::uint32_t DefaultMatchLimit = 500'000;

    /// Compiles `pattern`. Throws std::invalid_argument with PCRE2's message when it is not a valid pattern.
    explicit Regex(std::string_view pattern, RegexOptions options = RegexOptions::None,
                   std::uint32_t matchLimit = DefaultMatchLimit);

    bool IsMatch(std::string_view input) const;

    /// The first match at or after byte offset `startAt`; lookbehind still sees the text before it.
    RegexMatch Match(std::string_view input, std::size_t startAt = 0) const;

    /// Every match from left to right; after an empty match the search goes on one character later.
    std::vector<RegexMatch> Matches(std::string_view input) const;

    /// `input` with every match replaced by `replacement`, in which "$1" (the longest run of digits that names a
    /// group), "${name}" or "${1}" stand for a group, "$&" for the whole match and "$$" for a dollar sign; any
    /// other '$' is kept as written.
    std::string Replace(std::string_view input, std::string_view replacement) const;

    /// `input` with every match replaced by what `evaluator` returns for it.
    std::string Replace(std::string_view input, const std::function<std::string(const RegexMatch&)>& evaluator) const;

    /// The number of capture groups, the whole match not counted.
    std::size_t CaptureCount() const;

private:
    struct Compiled;
    std::shared_ptr<const Compiled> _compiled;

    std::string ReplaceEach(std::string_view input,
                            const std::function<void(std::string& output, const RegexMatch&)>& append) const;
};

} // namespace engine
