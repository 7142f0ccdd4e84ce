#include "color/text_regex.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <memory>
#include <pcre2.h>
#include <stdexcept>

namespace huebench {

namespace {

// Far above what any accepted color text needs, low enough that a pathological subject fails fast.
constexpr uint32_t kMatchLimit = 1'000'000;
constexpr uint32_t kDepthLimit = 10'000;
constexpr uint32_t kHeapLimitKiB = 20'000;

// The engine's own \s also takes vertical tab, which color text does not treat as space.
std::string ExpandSpaceClass(std::string_view pattern)
{
    std::string out;
    bool inClass = false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '\\' && i + 1 < pattern.size()) {
            if (pattern[i + 1] == 's')
                out += inClass ? " \\t\\n\\r\\f" : "[ \\t\\n\\r\\f]";
            else
                out.append(pattern.substr(i, 2));
            ++i;
            continue;
        }
        if (c == '[')
            inClass = true;
        else if (c == ']')
            inClass = false;
        out += c;
    }
    return out;
}

struct MatchContextDeleter {
    void operator()(pcre2_match_context* c) const { pcre2_match_context_free(c); }
};

pcre2_match_context* LimitedContext()
{
    static const std::unique_ptr<pcre2_match_context, MatchContextDeleter> context = [] {
        pcre2_match_context* c = pcre2_match_context_create(nullptr);
        if (!c)
            throw std::bad_alloc();
        pcre2_set_match_limit(c, kMatchLimit);
        pcre2_set_depth_limit(c, kDepthLimit);
        pcre2_set_heap_limit(c, kHeapLimitKiB);
        return std::unique_ptr<pcre2_match_context, MatchContextDeleter>(c);
    }();
    return context.get();
}

struct MatchDataDeleter {
    void operator()(pcre2_match_data* d) const { pcre2_match_data_free(d); }
};

}  // namespace

TTextRegex::TTextRegex(std::string_view pattern)
{
    const std::string expanded = ExpandSpaceClass(pattern);
    int error = 0;
    PCRE2_SIZE offset = 0;
    // Byte mode on purpose: every token of the patterns is ASCII, non-ASCII bytes are non-word
    // characters either way, and invalid UTF-8 from a clipboard must not be an error.
    // Without automatic possessive repeats every step back is counted against the match limit; with
    // them, a repeat after a repeat ("\d*\.?\d*") rescans uncounted and a long run of digits costs
    // quadratic time.
    code_ = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(expanded.data()), expanded.size(),
                          PCRE2_CASELESS | PCRE2_DOTALL | PCRE2_NO_AUTO_POSSESS, &error, &offset, nullptr);
    if (!code_) {
        PCRE2_UCHAR message[256];
        pcre2_get_error_message(error, message, sizeof message);
        throw std::logic_error("bad pattern '" + std::string(pattern) +
                               "': " + reinterpret_cast<const char*>(message));
    }
}

TTextRegex::~TTextRegex()
{
    pcre2_code_free(code_);
}

std::optional<std::vector<std::string_view>> TTextRegex::Match(std::string_view subject) const
{
    std::unique_ptr<pcre2_match_data, MatchDataDeleter> data(
        pcre2_match_data_create_from_pattern(code_, nullptr));
    if (!data)
        throw std::bad_alloc();
    // An empty view may carry a null pointer; the engine wants a valid one.
    const char* begin = subject.data() ? subject.data() : "";
    const int rc = pcre2_match(code_, reinterpret_cast<PCRE2_SPTR>(begin), subject.size(), 0, 0, data.get(),
                               LimitedContext());
    if (rc <= 0)  // no match, a limit reached, or (never for these patterns) an error
        return std::nullopt;
    const uint32_t pairs = pcre2_get_ovector_count(data.get());
    const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(data.get());
    std::vector<std::string_view> groups(pairs);
    for (uint32_t i = 0; i < pairs; ++i)
        if (ov[2 * i] != PCRE2_UNSET)
            groups[i] = std::string_view(begin + ov[2 * i], ov[2 * i + 1] - ov[2 * i]);
        else
            groups[i] = std::string_view(begin, 0);
    return groups;
}

}  // namespace huebench
