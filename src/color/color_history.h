#pragma once
// The recent colors of the Select Color page: newest first, each color once, at most kCapacity.
#include "imaging/color32.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace huebench {

class TColorHistory {
public:
    static constexpr std::size_t kCapacity = 24;

    const std::vector<TColor32>& Colors() const { return colors_; }
    bool Empty() const { return colors_.empty(); }

    // Puts `c` (alpha included) first, taking it out of where it was; the oldest beyond the capacity
    // go. False when `c` already was the newest.
    bool Add(TColor32 c);
    // False when there is no such entry.
    bool Remove(std::size_t index);
    void Clear() { colors_.clear(); }

    // As kept in the settings: "#RRGGBBAA" entries separated by blanks, newest first.
    std::string ToText() const;
    // Reads that text back; malformed entries and repeats are skipped, entries beyond the capacity
    // dropped.
    static TColorHistory FromText(std::string_view text);

    friend bool operator==(const TColorHistory&, const TColorHistory&) = default;

private:
    std::vector<TColor32> colors_;
};

}  // namespace huebench
