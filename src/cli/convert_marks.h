#pragma once
// The mark options of huebench-cli convert: --color and --width set the pen for the marks after
// them; every other option draws one mark.
#include "imaging/bitmap32.h"
#include "marks/marks.h"

#include <functional>
#include <string>

namespace huebench::cli {

struct TMarkPen {
    TColor32 Color = 0xFFFF0000;
    double Width = kDefaultMarkWidth;
    double FontSize = kDefaultFontSize;
    int NextStep = 1;
};

enum class TMarkOption { NotMine, PenChanged, Mark };

// Reads opt (taking its argument from value()) when it is a mark option. Throws
// std::invalid_argument with the message for the user when the argument is wrong.
TMarkOption ParseMarkOption(const std::string& opt, const std::function<std::string()>& value,
                            const std::function<bool(const std::string&, TColor32&)>& parseColor,
                            TMarkPen& pen, TMark& mark);

// Draws the mark (fonts are set up on first need). Throws std::runtime_error when letters cannot be
// drawn.
void DrawMark(TBitmap32& bmp, const TMark& mark);

}  // namespace huebench::cli
