#define PCRE2_CODE_UNIT_WIDTH 8
#include "engine/io/Regex.h"

#include "engine/core/Log.h"
#include "engine/io/RegexReplacement.h"

#include <pcre2.h>

#include <stdexcept>

namespace engine {

struct Regex::Compiled {
    pcre2_code* code = nullptr;
    pcre2_match_context* context = nullptr;
    std::size_t captureCount = 0;
    std::shared_ptr<std::vector<std::pair<std::string, std::size_t>>> names;

    Compiled() = default;
    Compiled(const Compiled&) = delete;
    Compiled& operator=(const Compiled&) = delete;
    ~Compiled() {
        pcre2_match_context_free(context);
        pcre2_code_free(code);
    }
};

namespace {

std::string ErrorMessage(int errorCode) {
    PCRE2_UCHAR buffer[256];
    const int length = pcre2_get_error_message(errorCode, buffer, sizeof(buffer));
    return length < 0 ? "unknown error" : std::string(reinterpret_cast<const char*>(buffer), length);
}

struct MatchDataDeleter {
    void operator()(pcre2_match_data* data) const { pcre2_match_data_free(data); }
};
using MatchData = std::unique_ptr<pcre2_match_data, MatchDataDeleter>;

// Where the next search starts after a match ending at `end`: there, or one whole character later when the match
// was empty, so that the same empty match is never found twice.
std::size_t NextStart(std::string_view input, std::size_t end, bool empty) {
    if (!empty) {
        return end;
    }
    std::size_t next = end + 1;
    while (next < input.size() && (static_cast<unsigned char>(input[next]) & 0xC0) == 0x80) {
        ++next;
    }
    return next;
}

} // namespace

const RegexGroup& RegexMatch::Group(std::string_view name) const {
    if (GroupNames) {
        for (const auto& [groupName, number] : *GroupNames) {
            if (groupName == name) {
                return Group(number);
            }
        }
    }
    return Group(Groups.size());
}

const RegexGroup& RegexMatch::Group(std::size_t number) const {
    static const RegexGroup missing;
    return number < Groups.size() ? Groups[number] : missing;
}

Regex::Regex(std::string_view pattern, RegexOptions options, std::uint32_t matchLimit) {
    std::uint32_t flags = PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF;
    if (HasOption(options, RegexOptions::IgnoreCase)) {
        flags |= PCRE2_CASELESS;
    }
    if (HasOption(options, RegexOptions::Multiline)) {
        flags |= PCRE2_MULTILINE;
    }
    if (HasOption(options, RegexOptions::Singleline)) {
        flags |= PCRE2_DOTALL;
    }
    auto compiled = std::make_shared<Compiled>();
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    compiled->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), flags, &errorCode,
                                   &errorOffset, nullptr);
    if (compiled->code == nullptr) {
        throw std::invalid_argument("Invalid regular expression at offset " + std::to_string(errorOffset) + ": " +
                                    ErrorMessage(errorCode));
    }
    compiled->context = pcre2_match_context_create(nullptr);
    if (compiled->context == nullptr) {
        throw std::bad_alloc();
    }
    pcre2_set_match_limit(compiled->context, matchLimit);

    std::uint32_t captureCount = 0;
    std::uint32_t nameCount = 0;
    std::uint32_t entrySize = 0;
    PCRE2_SPTR nameTable = nullptr;
    pcre2_pattern_info(compiled->code, PCRE2_INFO_CAPTURECOUNT, &captureCount);
    pcre2_pattern_info(compiled->code, PCRE2_INFO_NAMECOUNT, &nameCount);
    pcre2_pattern_info(compiled->code, PCRE2_INFO_NAMEENTRYSIZE, &entrySize);
    pcre2_pattern_info(compiled->code, PCRE2_INFO_NAMETABLE, &nameTable);
    compiled->captureCount = captureCount;
    compiled->names = std::make_shared<std::vector<std::pair<std::string, std::size_t>>>();
    for (std::uint32_t i = 0; i < nameCount; ++i) {
        // Each entry: the group number in two big-endian bytes, then the zero-terminated name.
        const PCRE2_SPTR entry = nameTable + static_cast<std::size_t>(i) * entrySize;
        const std::size_t number = static_cast<std::size_t>(entry[0]) << 8 | entry[1];
        compiled->names->emplace_back(reinterpret_cast<const char*>(entry + 2), number);
    }
    _compiled = std::move(compiled);
}

std::size_t Regex::CaptureCount() const {
    return _compiled->captureCount;
}

namespace {

// One search from `start`; an unsuccessful match when there is none or the search gave up.
RegexMatch Search(pcre2_code* code, pcre2_match_context* context, pcre2_match_data* data,
                  const std::shared_ptr<const std::vector<std::pair<std::string, std::size_t>>>& names,
                  std::string_view input, std::size_t start) {
    RegexMatch match;
    if (start > input.size()) {
        return match;
    }
    const int result =
        pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(input.data()), input.size(), start, 0, data, context);
    if (result == PCRE2_ERROR_NOMATCH) {
        return match;
    }
    if (result < 0) {
        Log::Warning("A regular expression gave up and counts as not matching: " + ErrorMessage(result) + ".");
        return match;
    }
    const PCRE2_SIZE* offsets = pcre2_get_ovector_pointer(data);
    const std::uint32_t pairs = pcre2_get_ovector_count(data);
    match.Groups.resize(pairs);
    for (std::uint32_t i = 0; i < pairs; ++i) {
        RegexGroup& group = match.Groups[i];
        if (offsets[2 * i] == PCRE2_UNSET || static_cast<int>(i) >= result) {
            continue;
        }
        group.Success = true;
        group.Index = offsets[2 * i];
        group.Length = offsets[2 * i + 1] - offsets[2 * i];
        group.Value = std::string(input.substr(group.Index, group.Length));
    }
    match.Success = true;
    match.Index = match.Groups[0].Index;
    match.Length = match.Groups[0].Length;
    match.Value = match.Groups[0].Value;
    match.GroupNames = names;
    return match;
}

MatchData NewMatchData(const pcre2_code* code) {
    MatchData data(pcre2_match_data_create_from_pattern(code, nullptr));
    if (!data) {
        throw std::bad_alloc();
    }
    return data;
}

} // namespace

bool Regex::IsMatch(std::string_view input) const {
    return Match(input).Success;
}

RegexMatch Regex::Match(std::string_view input, std::size_t startAt) const {
    const MatchData data = NewMatchData(_compiled->code);
    return Search(_compiled->code, _compiled->context, data.get(), _compiled->names, input, startAt);
}

std::vector<RegexMatch> Regex::Matches(std::string_view input) const {
    const MatchData data = NewMatchData(_compiled->code);
    std::vector<RegexMatch> matches;
    for (std::size_t start = 0;;) {
        RegexMatch match = Search(_compiled->code, _compiled->context, data.get(), _compiled->names, input, start);
        if (!match.Success) {
            break;
        }
        start = NextStart(input, match.Index + match.Length, match.Length == 0);
        matches.push_back(std::move(match));
    }
    return matches;
}

std::string Regex::ReplaceEach(std::string_view input,
                               const std::function<void(std::string& output, const RegexMatch&)>& append) const {
    const MatchData data = NewMatchData(_compiled->code);
    std::string output;
    std::size_t copied = 0;
    for (std::size_t start = 0;;) {
        const RegexMatch match =
            Search(_compiled->code, _compiled->context, data.get(), _compiled->names, input, start);
        if (!match.Success) {
            break;
        }
        output.append(input.substr(copied, match.Index - copied));
        append(output, match);
        copied = match.Index + match.Length;
        start = NextStart(input, copied, match.Length == 0);
    }
    output.append(input.substr(copied));
    return output;
}

std::string Regex::Replace(std::string_view input, std::string_view replacement) const {
    const RegexReplacement parsed(replacement, _compiled->captureCount, *_compiled->names);
    return ReplaceEach(input,
                       [&parsed](std::string& output, const RegexMatch& match) { parsed.AppendTo(output, match); });
}

std::string Regex::Replace(std::string_view input,
                           const std::function<std::string(const RegexMatch&)>& evaluator) const {
    return ReplaceEach(input,
                       [&evaluator](std::string& output, const RegexMatch& match) { output += evaluator(match); });
}

} // namespace engine
