// The first byte picks the remembered notation (low 3 bits, 6 and 7 being out of range) and whether
// the box text is updated; the rest is the color text.
#include "color/color_parser.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace huebench;

static void Check(bool ok)
{
    if (!ok)
        std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::uint8_t control = data[0];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const bool update = control & 0x80;

    TColorPageModel page;
    page.Color = 0xB580ED;
    page.Notation = control & 7;
    page.Alpha.assign(1, 'a');  // not "1", so that a reset shows
    page.FillColorList(true);
    const TColorPageModel before = page;

    if (!ParseColorText(page, text, update)) {
        Check(page.Color == before.Color && page.Notation == before.Notation && page.Alpha == before.Alpha &&
              page.Combo == before.Combo && page.ListRebuilds == before.ListRebuilds);
        return 0;
    }
    // A parse always sets the alpha text, to "1" or to text taken from the input.
    Check(page.Alpha == "1" || text.find(page.Alpha) != std::string_view::npos);
    Check(page.Notation < kNotationCount || page.Notation == before.Notation);
    Check(page.ListRebuilds == before.ListRebuilds + (page.Color != before.Color ? 1 : 0));
    if (!update)
        Check(page.Combo == before.Combo);
    for (const std::string& item : FormatColorNotations(page.Color, page.Alpha, true))
        Check(!item.empty());
    return 0;
}
