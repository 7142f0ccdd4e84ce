#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct pcre2_real_code_8;

namespace huebench {

// A compiled Perl-style pattern matched case-insensitively with "." taking line breaks too, for
// outside text of any size: match and backtracking limits bound the work, and hitting one counts as
// no match. "\s" takes exactly space, tab, line feed, carriage return and form feed.
class TTextRegex {
public:
    explicit TTextRegex(std::string_view pattern);
    ~TTextRegex();
    TTextRegex(const TTextRegex&) = delete;
    TTextRegex& operator=(const TTextRegex&) = delete;

    // Group 0 is the whole match; a group that took no part is an empty view at the subject's start.
    // The views point into `subject`.
    std::optional<std::vector<std::string_view>> Match(std::string_view subject) const;

private:
    pcre2_real_code_8* code_ = nullptr;
};

}  // namespace huebench
