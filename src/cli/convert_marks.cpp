/*
 * Reads the convert command's drawing options and draws the marks they describe. ParseMarkOption
 * is called once per argument: a pen option changes the caller's pen, a mark option fills in a
 * mark with a copy of the pen's settings, and other arguments are handed back. The pen is thus the
 * state shared between calls, so the order of options matters. Wrong values are thrown as
 * invalid_argument while parsing. DrawMark runs later, once there is a bitmap, and fetches the
 * letter rasterizer only for marks that contain letters.
 */
#include "cli/convert_marks.h"

#include "cli/qt_half.h"
#include "marks/mark_render.h"

#include <stdexcept>
#include <string_view>
#include <vector>

namespace huebench::cli {

namespace {

// Keeps sums such as X + W at 2000000000 or less, far inside long long and exact as a double.
constexpr long long kMaxCoordinate = 1000000000;

// Being noreturn, it lets callers carry on after a failed check without a return of their own.
[[noreturn]] void Fail(const std::string& opt, const std::string& v, const std::string& why)
{
    throw std::invalid_argument(opt + " " + v + ": " + why);
}

// Unlike the command's own ParseInt this takes a minus sign, so a mark may begin left of or above
// the image.
bool ParseWhole(std::string_view s, long long& out)
{
    bool negative = false;
    if (!s.empty() && s[0] == '-') {
        negative = true;
        s.remove_prefix(1);
    }
    // Ten digits are needed for the limit of 1000000000 itself, and ten always fit a long long. A
    // lone "-" is empty by now and is refused.
    if (s.empty() || s.size() > 10)
        return false;
    long long v = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    if (v > kMaxCoordinate)
        return false;
    out = negative ? -v : v;
    return true;
}

// Splits v at commas into the named fields (the last optional ones may be missing) and reads each
// as a whole number; a wrong field is named in the message.
std::vector<long long> Numbers(const std::string& opt, const std::string& v,
                               const std::vector<std::string>& names, std::size_t required)
{
    // "1,,2" gives an empty middle part, which ParseWhole refuses below under its field's name.
    std::vector<std::string_view> parts;
    std::string_view rest(v);
    for (;;) {
        const std::size_t at = rest.find(',');
        parts.push_back(rest.substr(0, at));
        if (at == std::string_view::npos)
            break;
        rest.remove_prefix(at + 1);
    }
    // Builds the pattern shown in messages: X, Y, W, H and CELL with four required become
    // "X,Y,W,H[,CELL]".
    std::string form;
    for (std::size_t i = 0; i < names.size(); ++i)
        form += (i ? (i >= required ? "[," : ",") : "") + names[i] + (i >= required ? "]" : "");
    if (parts.size() < required || parts.size() > names.size())
        Fail(opt, v, "expected " + form + " (whole numbers)");
    // As long as the list the user gave, so a caller can tell from the size whether an optional
    // field is there.
    std::vector<long long> out(parts.size());
    for (std::size_t i = 0; i < parts.size(); ++i)
        if (!ParseWhole(parts[i], out[i]))
            Fail(opt, v,
                 names[i] + " is not a whole number: '" + std::string(parts[i]) + "' (expected " + form +
                     ")");
    return out;
}

void Positive(const std::string& opt, const std::string& v, const std::string& name, long long n,
              long long max)
{
    if (n < 1 || n > max)
        Fail(opt, v, name + " must be from 1 to " + std::to_string(max));
}

// Needs at least four numbers in n. "10,20,30,40" becomes left 10, top 20, right 40 and bottom 60.
TFloatRect RectArg(const std::string& opt, const std::string& v, std::vector<long long>& n)
{
    Positive(opt, v, "W", n[2], kMaxCoordinate);
    Positive(opt, v, "H", n[3], kMaxCoordinate);
    return {double(n[0]), double(n[1]), double(n[0] + n[2]), double(n[1] + n[3])};
}

// A pixel's centre: lines through whole pixels stay crisp.
TFloatPoint Centre(long long x, long long y)
{
    return {x + 0.5, y + 0.5};
}

// Throws runtime_error and not invalid_argument: this happens while drawing, when the arguments
// have already been accepted.
const TTextRasterizer* Letters()
{
    std::string error;
    const TCliQtHalf* qt = CliQtHalf(&error);
    if (!qt)
        throw std::runtime_error("cannot draw letters: " + error);
    const TTextRasterizer* letters = qt->Letters();
    if (!letters)
        throw std::runtime_error("cannot draw letters: no font system");
    return letters;
}

}  // namespace

// Calls value() only once it has recognized the option, because that call uses up the caller's
// next argument. On NotMine the pen and the argument position are therefore unchanged.
TMarkOption ParseMarkOption(const std::string& opt, const std::function<std::string()>& value,
                            const std::function<bool(const std::string&, TColor32&)>& parseColor,
                            TMarkPen& pen, TMark& mark)
{
    static const std::vector<std::string> kRect{"X", "Y", "W", "H"};
    static const std::vector<std::string> kLine{"X1", "Y1", "X2", "Y2"};
    if (opt == "--color") {
        const std::string v = value();
        if (!parseColor(v, pen.Color))
            Fail(opt, v, "not a color (e.g. #FF0000, rgb(255,0,0), red)");
        return TMarkOption::PenChanged;
    }
    if (opt == "--width" || opt == "--font-size") {
        const std::string v = value();
        long long n = 0;
        if (!ParseWhole(v, n) || n < 1 || n > 1000)
            Fail(opt, v, "expected a whole number from 1 to 1000");
        (opt == "--width" ? pen.Width : pen.FontSize) = double(n);
        return TMarkOption::PenChanged;
    }
    // The pen is copied at this moment, so a later --color or --width does not alter marks already
    // made.
    mark = TMark{};
    mark.Color = pen.Color;
    mark.Width = pen.Width;
    mark.FontSize = pen.FontSize;
    if (opt == "--rect" || opt == "--fill-rect" || opt == "--ellipse" || opt == "--fill-ellipse" ||
        opt == "--highlight") {
        const std::string v = value();
        std::vector<long long> n = Numbers(opt, v, kRect, 4);
        mark.Rect = RectArg(opt, v, n);
        mark.Kind = opt == "--highlight"                      ? TMarkKind::Highlight
                    : opt == "--rect" || opt == "--fill-rect" ? TMarkKind::Rectangle
                                                              : TMarkKind::Ellipse;
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        mark.Filled = opt.rfind("--fill-", 0) == 0;
        return TMarkOption::Mark;
    }
    if (opt == "--pixelate" || opt == "--blur") {
        const std::string v = value();
        std::vector<long long> n =
            Numbers(opt, v, {"X", "Y", "W", "H", opt == "--blur" ? "RADIUS" : "CELL"}, 4);
        mark.Rect = RectArg(opt, v, n);
        mark.Kind = opt == "--blur" ? TMarkKind::Blur : TMarkKind::Pixelate;
        // Without the fifth number Cell keeps the default it has in TMark.
        if (n.size() == 5) {
            // The limit of 10000 also makes the value fit the int it is stored in.
            Positive(opt, v, opt == "--blur" ? "RADIUS" : "CELL", n[4], 10000);
            mark.Cell = int(n[4]);
        }
        return TMarkOption::Mark;
    }
    if (opt == "--line" || opt == "--arrow") {
        const std::string v = value();
        const std::vector<long long> n = Numbers(opt, v, kLine, 4);
        mark.Kind = opt == "--arrow" ? TMarkKind::Arrow : TMarkKind::Line;
        mark.Points = {Centre(n[0], n[1]), Centre(n[2], n[3])};
        return TMarkOption::Mark;
    }
    if (opt == "--step") {
        const std::string v = value();
        const std::vector<long long> n = Numbers(opt, v, {"X", "Y"}, 2);
        mark.Kind = TMarkKind::Step;
        mark.Points = {Centre(n[0], n[1])};
        // Steps are numbered in command-line order, each taking the pen's next number and moving
        // it on by one.
        mark.Number = pen.NextStep++;
        return TMarkOption::Mark;
    }
    if (opt == "--text") {
        const std::string v = value();
        // The text itself may hold commas: only the first two separate.
        const std::size_t c1 = v.find(','), c2 = c1 == std::string::npos ? c1 : v.find(',', c1 + 1);
        // Also true when the first comma is missing, as c2 then copies c1. For "10,20,Hi, there"
        // the commas are at 2 and 5, so "10,20" is read as numbers and "Hi, there" is the text.
        if (c2 == std::string::npos)
            Fail(opt, v, "expected X,Y,TEXT");
        const std::vector<long long> n = Numbers(opt, v.substr(0, c2), {"X", "Y"}, 2);
        mark.Kind = TMarkKind::Text;
        mark.Points = {{double(n[0]), double(n[1])}};
        mark.Text = v.substr(c2 + 1);
        if (mark.Text.empty())
            Fail(opt, v, "the text is empty");
        return TMarkOption::Mark;
    }
    return TMarkOption::NotMine;
}

// Other kinds pass null and never ask for the rasterizer, so a rectangle or line can be drawn
// where no font system is available.
void DrawMark(TBitmap32& bmp, const TMark& mark)
{
    const bool letters = mark.Kind == TMarkKind::Text || mark.Kind == TMarkKind::Step;
    RenderMark(bmp, mark, letters ? Letters() : nullptr);
}

}  // namespace huebench::cli
