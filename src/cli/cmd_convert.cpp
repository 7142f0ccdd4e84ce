// huebench-cli convert IN OUT [operations...]: the editor's image operations without a window.
#include "cli/commands.h"
#include "cli/convert_marks.h"
#include "codecs/image_file.h"
#include "color/color_parser.h"
#include "imaging/ascii_text.h"
#include "imaging/bitmap32.h"
#include "imaging/edit_operations.h"
#include "imaging/file_io.h"

#include <cstdio>
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace huebench::cli {

namespace {

// A failure with the message shown to the user.
struct TConvertError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct TImage {
    TBitmap32 Bitmap;
    bool HasAlpha = false;  // drawn blended: saved with its alpha channel
};

// Options of the writers that have them (JPEG, GIF).
struct TSaveSettings {
    TSaveOptions Options;  // quality 90, baseline, white background unless asked otherwise
};

// --- Loading and saving: the two places that know about file formats ----------------------------

std::string LowerExtension(const std::string& path)
{
    // Gives the extension with its dot, so "Photo.PNG" becomes ".png". A dot before the last slash
    // belongs to a folder: "dir.v2/photo" has no extension.
    const std::size_t slash = path.find_last_of("/\\");
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    return AsciiLower(std::string_view(path).substr(dot));
}

// Used in the message for an OUT name that cannot be written. mask + 1 drops the first character
// of a mask, so "*.png" is listed as ".png".
std::string WritableExtensions()
{
    std::string s;
    for (const TFormatInfo& f : ImageFormats())
        if (f.CanWrite())
            for (const char* mask : f.Masks)
                s += (s.empty() ? "" : ", ") + std::string(mask + 1);
    return s;
}

// Throws TConvertError when OUT's extension names no format this build writes.
void CheckSaveFormat(const std::string& path)
{
    if (FindWriteFormatByFileName(path))
        return;
    const std::string ext = LowerExtension(path);
    throw TConvertError(
        "cannot write '" + path +
        "': " + (ext.empty() ? std::string("no file extension") : "unsupported format '" + ext + "'") +
        " (writable: " + WritableExtensions() + ")");
}

// Format by content; transparency as the file's format declares it.
TImage LoadImage(const std::string& path)
{
    // Has to outlive the decoding below, which reads straight from its bytes; it goes away when
    // the function returns, before anything is saved.
    const TMappedFile file(path);
    TLoadedImage loaded;
    if (!LoadImageFromMemory(file.Bytes(), loaded))
        throw TConvertError("cannot open '" + path + "': " + kCannotOpenImage);
    TImage image;
    image.Bitmap = std::move(loaded.Bitmap);
    // Set here once. Apply changes the bitmap but not this flag, so the image is saved with or
    // without alpha as the loaded file had it.
    image.HasAlpha = loaded.HasAlpha;
    image.Bitmap.DrawMode = image.HasAlpha ? TDrawMode::dmBlend : TDrawMode::dmOpaque;
    return image;
}

// Format by OUT's extension: 32-bit with alpha when the image has transparency, else 24-bit;
// JPEG and GIF of a transparent image composed over the background.
void SaveImage(const std::string& path, const TImage& image, const TSaveSettings& settings)
{
    std::string error;
    if (SaveImageAs(path, image.Bitmap, image.HasAlpha, settings.Options, &error) != TSaveResult::Ok)
        throw TConvertError(error);
}

// Color text in any notation the color box reads; the background is always opaque.
bool ParseBackground(const std::string& text, TColor32& out)
{
    TColorPageModel page;
    if (!ParseColorText(page, text, false))
        return false;
    // Setting the top byte to 255 discards an alpha given in the text. ParseArgs also hands this
    // function to the mark options, so mark colors come out opaque as well.
    out = ToColor32(page.CurrentColor()) | 0xFF000000u;
    return true;
}

// --- Arguments --------------------------------------------------------------------------------

enum class TOpKind { Resize, ResizePercent, Crop, Trim, Rotate, FlipH, FlipV, Mark };

// One operation of the command line. Kind tells which fields count: A and B are the width and
// height of a Resize; A, B, C and D are the left, top, width and height of a Crop; Percent, Trim
// and Mark serve the kinds of those names. The other fields keep their defaults.
struct TOp {
    TOpKind Kind;
    std::string Text;  // the option's argument as given, for messages
    int A = 0, B = 0, C = 0, D = 0;
    double Percent = 0;
    TTrimMode Trim = TTrimMode::Transparent;
    TMark Mark{};
};

// The whole command line once checked. Ops keeps the order in which the operations were given, and
// they are carried out in that order. Kernel stays null until FinishArgs has looked it up.
struct TArgs {
    std::string In, Out;
    std::vector<TOp> Ops;
    const TKernelInfo* Kernel = nullptr;
    TSaveSettings Save;
};

// Whole non-negative decimal integer that fits an int.
bool ParseInt(std::string_view s, int& out)
{
    // Nine digits give at most 999999999, below the int limit of 2147483647, so the sum below
    // cannot overflow. Leading zeros count towards the nine.
    if (s.empty() || s.size() > 9)
        return false;
    int v = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    // Written only on success; after a failure the caller's value is as it was.
    out = v;
    return true;
}

bool ParsePercent(std::string_view s, double& out)
{
    // Digits with at most one decimal point; no signs, exponents or "inf".
    bool digit = false, point = false;
    for (char c : s) {
        if (c >= '0' && c <= '9')
            digit = true;
        else if (c == '.' && !point)
            point = true;
        else
            return false;
    }
    // Accepts "33.3", ".5" and "5.", but not a lone "." or an empty text, as neither has a digit.
    if (!digit || s.size() > 32)
        return false;
    // The copy gives strtod the closing zero it needs; the view passed in ends just before the '%'
    // sign.
    out = std::strtod(std::string(s).c_str(), nullptr);
    return true;
}

// Empty parts are kept, so "10,,5" gives three and an empty text gives one. Callers can therefore
// check the count first and leave an empty part to ParseInt, which refuses it.
std::vector<std::string_view> Split(std::string_view s, char sep)
{
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t at = s.find(sep);
        parts.push_back(s.substr(0, at));
        if (at == std::string_view::npos)
            return parts;
        s.remove_prefix(at + 1);
    }
}

std::string KernelNames()
{
    std::string names;
    for (const TKernelInfo& k : Kernels())
        names += (names.empty() ? "" : ", ") + std::string(k.Name);
    return names;
}

// Reads "50%" as ResizePercent with Percent 50, and "640x480" as Resize with A 640 and B 480. The
// percentage cannot become a size yet, because the image is not loaded while arguments are read.
TOp ParseResize(const std::string& v)
{
    TOp op{TOpKind::Resize, v};
    if (!v.empty() && v.back() == '%') {
        op.Kind = TOpKind::ResizePercent;
        if (!ParsePercent(std::string_view(v).substr(0, v.size() - 1), op.Percent) || op.Percent <= 0)
            throw TConvertError("--resize " + v + ": the percentage must be a number above 0, e.g. 50% or 33.3%");
        return op;
    }
    // A capital X works too, as in "640X480". With neither letter present Split returns one part,
    // and the count check refuses it.
    const auto parts = Split(v, v.find('x') != std::string::npos ? 'x' : 'X');
    if (parts.size() != 2 || !ParseInt(parts[0], op.A) || !ParseInt(parts[1], op.B))
        throw TConvertError("--resize " + v + ": expected WIDTHxHEIGHT (e.g. 640x480) or a percentage (e.g. 50%)");
    // ParseInt takes no sign but does let 0 through, so zero is caught here.
    if (op.A < 1 || op.B < 1)
        throw TConvertError("--resize " + v + ": width and height must be at least 1 pixel");
    return op;
}

// Keeps the rectangle as left, top, width and height; whether it fits can be told only in Apply,
// against the image of that moment.
TOp ParseCrop(const std::string& v)
{
    TOp op{TOpKind::Crop, v};
    const auto parts = Split(v, ',');
    if (parts.size() != 4 || !ParseInt(parts[0], op.A) || !ParseInt(parts[1], op.B) || !ParseInt(parts[2], op.C) ||
        !ParseInt(parts[3], op.D))
        throw TConvertError("--crop " + v + ": expected X,Y,WIDTH,HEIGHT with whole numbers, e.g. 10,10,200,100");
    // X and Y may be 0 and cannot be negative, since ParseInt accepts digits only; the two sizes
    // need this further check.
    if (op.C < 1 || op.D < 1)
        throw TConvertError("--crop " + v + ": width and height must be at least 1 pixel");
    return op;
}

TOp ParseTrim(const std::string& v)
{
    TOp op{TOpKind::Trim, v};
    if (v == "transparent")
        op.Trim = TTrimMode::Transparent;
    else if (v == "topleft")
        op.Trim = TTrimMode::TopLeft;
    else if (v == "bottomright")
        op.Trim = TTrimMode::BottomRight;
    else
        throw TConvertError("--trim " + v + ": expected transparent, topleft or bottomright");
    return op;
}

// The checks that need every option: the two file names, lossless against quality, the kernel.
void FinishArgs(TArgs& args, const std::vector<std::string>& positional, const std::string& kernelName,
                bool qualityGiven)
{
    // With a count other than 2 that is not below 2 there are at least three names, so
    // positional[2] exists for the message.
    if (positional.size() != 2)
        throw TConvertError(positional.size() < 2 ? "expected IN and OUT files"
                                                  : "too many file names: '" + positional[2] + "'");
    args.In = positional[0];
    args.Out = positional[1];
    // Judged by OUT's name alone. A name with no writable format gives null, which has to be
    // tested before its Id is read.
    if (args.Save.Options.WebpLossless) {
        const TFormatInfo* out = FindWriteFormatByFileName(args.Out);
        if (!out || out->Id != TFormatId::Webp)
            throw TConvertError("--lossless: only WebP (.webp) is written losslessly by choice");
        if (qualityGiven)
            throw TConvertError("--lossless and --quality: a lossless WebP has no quality");
    }
    // Looked up even when nothing is resized, so a wrong name is always reported and CmdConvert
    // can dereference the pointer without a test.
    args.Kernel = FindKernel(kernelName);
    if (!args.Kernel)
        throw TConvertError("--kernel " + kernelName + ": unknown kernel (one of " + KernelNames() + ")");
}

// Each argument is first offered to ParseMarkOption; what it does not know is compared with the
// options here, and what is left over is a file name. Problems found along the way are thrown as
// TConvertError, the one type CmdConvert catches around this call.
TArgs ParseArgs(int argc, char** argv)
{
    TArgs args;
    std::vector<std::string> positional;
    // Goes through the same FindKernel lookup as a name typed by the user, so it has to stay one
    // of the known kernels.
    std::string kernelName = "Lanczos";
    bool qualityGiven = false;
    // Lives across the loop, so a pen setting holds for the marks after it: in "--color red --rect
    // ... --color blue --line ..." the rectangle is red and the line blue.
    TMarkPen pen;
    for (int i = 1; i < argc; ++i) {
        const std::string opt = argv[i];
        // Moves i on to the next argument, so a branch may call it just once per option. It takes
        // that argument as it is, even if it starts with '-', which lets a mark have a negative
        // coordinate.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc)
                throw TConvertError(opt + " needs a value");
            return argv[++i];
        };
        // Made anew on each pass, because a finished mark is moved out into its operation below.
        TMark mark;
        TMarkOption markOption;
        try {
            markOption = ParseMarkOption(opt, value, ParseBackground, pen, mark);
        } catch (const std::invalid_argument& e) {
            // Rethrown as the type CmdConvert expects; a bare invalid_argument would escape its
            // handler. The error value() throws for a missing value is a TConvertError already and
            // passes this handler by.
            throw TConvertError(e.what());
        }
        if (markOption == TMarkOption::Mark) {
            TOp op{TOpKind::Mark, opt};
            op.Mark = std::move(mark);
            args.Ops.push_back(std::move(op));
            continue;
        }
        // The pen keeps the setting, so there is no operation to add.
        if (markOption == TMarkOption::PenChanged)
            continue;
        if (opt == "--resize") {
            args.Ops.push_back(ParseResize(value()));
        } else if (opt == "--kernel") {
            kernelName = value();
        } else if (opt == "--crop") {
            args.Ops.push_back(ParseCrop(value()));
        } else if (opt == "--trim") {
            args.Ops.push_back(ParseTrim(value()));
        } else if (opt == "--quality") {
            const std::string v = value();
            int quality = 0;
            if (!ParseInt(v, quality) || quality < 1 || quality > 100)
                throw TConvertError("--quality " + v + ": expected a whole number from 1 to 100");
            // Whichever lossy format OUT names.
            args.Save.Options.JpegQuality = args.Save.Options.WebpQuality = args.Save.Options.AvifQuality = quality;
            // Remembered apart from the number, since a quality equal to the default of 90 could
            // not be told from none given.
            qualityGiven = true;
        } else if (opt == "--lossless") {
            args.Save.Options.WebpLossless = true;
        } else if (opt == "--progressive") {
            args.Save.Options.JpegProgressive = true;
        } else if (opt == "--background") {
            const std::string v = value();
            if (!ParseBackground(v, args.Save.Options.Background))
                throw TConvertError("--background " + v + ": not a color (e.g. #FF8000, rgb(255,128,0), orange)");
        } else if (opt == "--rotate") {
            args.Ops.push_back({TOpKind::Rotate, opt});
        } else if (opt == "--flip-h") {
            args.Ops.push_back({TOpKind::FlipH, opt});
        } else if (opt == "--flip-v") {
            // A lone "-" is too short to count as an option and becomes a file name.
            args.Ops.push_back({TOpKind::FlipV, opt});
        } else if (opt.size() > 1 && opt[0] == '-') {
            throw TConvertError("unknown option '" + opt + "'");
        } else {
            positional.push_back(opt);
        }
    }
    // Has to wait for the end of the loop: --lossless may come before the OUT name it is checked
    // against.
    FinishArgs(args, positional, kernelName, qualityGiven);
    return args;
}

// --- Operations -------------------------------------------------------------------------------

std::string SizeText(long long w, long long h)
{
    return std::to_string(w) + " x " + std::to_string(h);
}

// Changes the image in place, so each operation works on what the ones before it left. Sizes,
// percentages and coordinates refer to that state and not to the file as loaded.
void Apply(const TOp& op, TImage& image, const TKernelInfo& kernel)
{
    TBitmap32& bmp = image.Bitmap;
    switch (op.Kind) {
    case TOpKind::Resize:
    case TOpKind::ResizePercent: {
        long long w = op.A, h = op.B;
        if (op.Kind == TOpKind::ResizePercent) {
            // After --crop 0,0,200,100 a resize to 50% asks for half of 200 x 100, whatever the
            // size of the file was.
            w = PercentOfSide(bmp.Width(), op.Percent);
            h = PercentOfSide(bmp.Height(), op.Percent);
        }
        // Done while the sizes are still long long; only sizes that pass are narrowed to int for
        // the edit below.
        switch (CheckNewSize(w, h)) {
        case TSizeCheck::BelowOnePixel:
            throw TConvertError("--resize " + op.Text + ": " + SizeText(bmp.Width(), bmp.Height()) +
                                " would become " + SizeText(w, h) + ", smaller than 1 pixel");
        case TSizeCheck::TooLarge:
            throw TConvertError("--resize " + op.Text + ": " + SizeText(w, h) + " pixels is too large");
        case TSizeCheck::Ok:
            break;
        }
        ApplyEdit(bmp, TEditOperation::Resize(int(w), int(h), &kernel));  // same size: left as it is
        return;
    }
    case TOpKind::Crop: {
        // The editor clips its selection to the image; a rectangle typed here that does not fit
        // is more likely a mistake, so it is refused.
        const long long right = (long long)op.A + op.C, bottom = (long long)op.B + op.D;
        // In an image 200 wide, --crop 150,0,50,100 has its right edge at 200 and fits; starting
        // at 151 it would reach 201. Left and top need no test, as they cannot be negative.
        if (right > bmp.Width() || bottom > bmp.Height())
            throw TConvertError("--crop " + op.Text + ": the rectangle reaches outside the " +
                                SizeText(bmp.Width(), bmp.Height()) + " image");
        // The edit takes edges instead of sizes. Both casts keep their value, since the edges have
        // just been found to lie within the image.
        ApplyEdit(bmp, TEditOperation::Crop({op.A, op.B, int(right), int(bottom)}));
        return;
    }
    case TOpKind::Trim:
        // A trim that changes nothing is only a warning: the remaining operations still run and
        // the image is saved.
        if (!ApplyEdit(bmp, TEditOperation::TrimBy(op.Trim)))
            std::fprintf(stderr,
                         "huebench-cli convert: --trim %s: the image is background only; left as it is\n",
                         op.Text.c_str());
        return;
    case TOpKind::Rotate:
        ApplyEdit(bmp, TEditOperation::Simple(TEditKind::Rotate));
        return;
    case TOpKind::FlipH:
        ApplyEdit(bmp, TEditOperation::Simple(TEditKind::FlipHorz));
        return;
    case TOpKind::FlipV:
        ApplyEdit(bmp, TEditOperation::Simple(TEditKind::FlipVert));
        return;
    case TOpKind::Mark:
        DrawMark(bmp, op.Mark);
        return;
    }
}

}  // namespace

// Works in two stages. Argument errors point to --help; errors while loading, editing or saving do
// not. Both give status 1.
int CmdConvert(int argc, char** argv)
{
    // Declared outside the try block because the second stage needs it.
    TArgs args;
    try {
        args = ParseArgs(argc, argv);
    } catch (const TConvertError& e) {
        std::fprintf(stderr, "huebench-cli convert: %s (see huebench-cli --help)\n", e.what());
        return 1;
    }
    try {
        CheckSaveFormat(args.Out);  // before any work: a bad OUT name fails fast
        TImage image = LoadImage(args.In);
        for (const TOp& op : args.Ops)
            Apply(op, image, *args.Kernel);
        // OUT is written only after every operation has succeeded, so a refused crop or resize
        // leaves an existing file alone.
        SaveImage(args.Out, image, args.Save);
        return 0;
    } catch (const std::bad_alloc&) {
        // bad_alloc is itself a std::exception, so its handler has to come before the general one
        // to give this message.
        std::fputs("huebench-cli convert: not enough memory for this image\n", stderr);
    } catch (const std::exception& e) {
        // Takes the runtime_error thrown when letters cannot be drawn as well as TConvertError,
        // which derives from the same class.
        std::fprintf(stderr, "huebench-cli convert: %s\n", e.what());
    }
    return 1;
}

}  // namespace huebench::cli
