/*
 * Keeps the recent colors free of repeats and within kCapacity, and turns them into text and back.
 * Add and FromText each enforce both rules themselves, so the text ToText writes reads back as an
 * equal history.
 */
#include "color/color_history.h"

#include <algorithm>
#include <cstdio>

namespace huebench {

bool TColorHistory::Add(TColor32 c)
{
    if (!colors_.empty() && colors_.front() == c)
        return false;
    // Erasing before inserting moves a known color instead of doubling it: adding C to A B C gives
    // C A B.
    std::erase(colors_, c);
    colors_.insert(colors_.begin(), c);
    if (colors_.size() > kCapacity)
        colors_.resize(kCapacity);
    return true;
}

bool TColorHistory::Remove(std::size_t index)
{
    if (index >= colors_.size())
        return false;
    colors_.erase(colors_.begin() + std::ptrdiff_t(index));
    return true;
}

std::string TColorHistory::ToText() const
{
    std::string out;
    char buf[16];
    for (TColor32 c : colors_) {
        std::snprintf(buf, sizeof buf, "#%.2X%.2X%.2X%.2X", unsigned(RedComponent(c)), unsigned(GreenComponent(c)),
                      unsigned(BlueComponent(c)), unsigned(AlphaComponent(c)));
        if (!out.empty())
            out += ' ';
        out += buf;
    }
    return out;
}

TColorHistory TColorHistory::FromText(std::string_view text)
{
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        c = char(c | 0x20);
        return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    };
    TColorHistory h;
    std::size_t i = 0;
    while (i < text.size() && h.colors_.size() < kCapacity) {
        // Without a further blank, find returns npos and min makes it the text's end; i then lands
        // beyond the end and the loop stops.
        const std::size_t end = std::min(text.find(' ', i), text.size());
        const std::string_view entry = text.substr(i, end - i);
        i = end + 1;
        if (entry.size() != 9 || entry[0] != '#')
            continue;
        std::uint32_t v = 0;
        bool ok = true;
        for (char c : entry.substr(1)) {
            const int d = hex(c);
            ok = ok && d >= 0;
            v = v * 16 + std::uint32_t(d < 0 ? 0 : d);
        }
        // RRGGBBAA to the pixel's AARRGGBB
        const TColor32 c = (v >> 8) | (v << 24);
        // The text is already newest first, so entries are appended here; going through Add would
        // reverse them.
        if (ok && std::find(h.colors_.begin(), h.colors_.end(), c) == h.colors_.end())
            h.colors_.push_back(c);
    }
    return h;
}

}  // namespace huebench
