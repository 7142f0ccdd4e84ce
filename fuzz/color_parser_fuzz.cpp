// The first byte picks the remembered notation (low 4 bits, 13 to 15 being out of range) and whether
// the box text is updated; the rest is the color text. Both readings run: the classic notations
// alone, and the color box's (the classic ones first, then CSS colors).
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

static TColorPageModel StartPage(std::uint8_t notation)
{
    TColorPageModel page;
    page.Color = 0xB580ED;
    page.Notation = notation;
    page.Alpha.assign(1, 'a');  // not "1", so that a reset shows
    page.FillColorList(true);
    return page;
}

static void CheckUnchanged(const TColorPageModel& page, const TColorPageModel& before)
{
    Check(page.Color == before.Color && page.Notation == before.Notation && page.Alpha == before.Alpha &&
          page.Combo == before.Combo && page.ListRebuilds == before.ListRebuilds);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::uint8_t control = data[0];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const bool update = control & 0x80;
    const std::uint8_t notation = control & 15;

    TColorPageModel page = StartPage(notation);
    const TColorPageModel before = page;
    const bool classic = ParseColorText(page, text, update);
    if (!classic) {
        CheckUnchanged(page, before);
    } else {
        // A parse always sets the alpha text, to "1" or to text taken from the input.
        Check(page.Alpha == "1" || text.find(page.Alpha) != std::string_view::npos);
        Check(page.Notation < kNotationCount || page.Notation == before.Notation);
        Check(page.ListRebuilds == before.ListRebuilds + (page.Color != before.Color ? 1 : 0));
        if (!update)
            Check(page.Combo == before.Combo);
    }

    // The color box's reading decides the classic texts exactly as above.
    TColorPageModel any = StartPage(notation);
    TColorTextInfo info;
    const bool read = ParseAnyColorText(any, text, update, &info);
    Check(read || !classic);
    if (classic) {
        Check(!info.Css && any.Color == page.Color && any.Notation == page.Notation && any.Alpha == page.Alpha &&
              any.Combo == page.Combo && any.ListRebuilds == page.ListRebuilds);
    } else if (!read) {
        CheckUnchanged(any, before);
        Check(info.Error != TCssError::None && *CssErrorText(info.Error) != '\0');
    } else {
        Check(info.Css && info.Error == TCssError::None);
        Check(any.Notation < kAllNotationCount || any.Notation == before.Notation);
        Check(any.ListItems == FormatAllNotations(any.Color, any.Alpha, any.UpperCase));
        if (!update)
            Check(any.Combo == before.Combo);
        // What the reading gives is written in every notation, and the CSS ones read back to it.
        const auto texts = FormatAllNotations(any.Color, any.Alpha, true);
        for (int id = kNotationCount; id < kAllNotationCount; ++id) {
            TColorPageModel again = StartPage(0);
            Check(ParseAnyColorText(again, texts[std::size_t(id)], false));
            Check(again.Color == any.Color && AlphaTextToByte(again.Alpha) == AlphaTextToByte(any.Alpha));
        }
    }
    for (const std::string& item : FormatAllNotations(any.Color, any.Alpha, true))
        Check(!item.empty());
    return 0;
}
