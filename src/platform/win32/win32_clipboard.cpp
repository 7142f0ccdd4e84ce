/*
 * Moves pictures between TBitmap32 and the Windows clipboard as BMP bytes. Writing encodes the
 * picture before the clipboard is opened, then empties it and hands over one global memory block
 * per format. Reading tries the program's own format first and falls back to CF_DIB. SetData and
 * GetData work only while the clipboard is open, so their callers open it before and close it
 * after.
 */
#include "platform/win32/win32_clipboard.h"

#include "imaging/bmp.h"

#include <cstring>
#include <span>
#include <vector>

namespace huebench {

namespace {

constexpr std::size_t kFileHeaderSize = 14;  // the BMP file header, which clipboard DIBs lack

// OpenClipboard fails while another program holds it; it is usually a matter of milliseconds.
bool OpenClipboardSoon(HWND owner)
{
    // Each failed try is followed by a 10 ms sleep, so the calling thread can block for about 200
    // ms before this gives up.
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (::OpenClipboard(owner))
            return true;
        ::Sleep(10);
    }
    return false;
}

bool SetData(UINT format, std::span<const std::uint8_t> bytes)
{
    // The clipboard takes only movable memory. Once SetClipboardData succeeds the system owns the
    // block, so the success path must not free it.
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    if (!memory)
        return false;
    void* p = ::GlobalLock(memory);
    if (!p) {
        ::GlobalFree(memory);
        return false;
    }
    std::memcpy(p, bytes.data(), bytes.size());
    ::GlobalUnlock(memory);
    if (!::SetClipboardData(format, memory)) {
        ::GlobalFree(memory);  // still ours when the clipboard refused it
        return false;
    }
    return true;
}

std::optional<std::vector<std::uint8_t>> GetData(UINT format)
{
    HANDLE memory = ::GetClipboardData(format);
    if (!memory)
        return std::nullopt;
    const void* p = ::GlobalLock(memory);
    if (!p)
        return std::nullopt;
    const auto* bytes = static_cast<const std::uint8_t*>(p);
    // The block stays the clipboard's, so it is copied and unlocked but not freed. GlobalSize may
    // be rounded up, so the copy can end in a few extra bytes.
    std::vector<std::uint8_t> data(bytes, bytes + ::GlobalSize(memory));
    ::GlobalUnlock(memory);
    return data;
}

}  // namespace

UINT AlphaBitmapFormat()
{
    static const UINT format = ::RegisterClipboardFormatW(kAlphaBitmapFormatName);
    return format;
}

bool PutImageOnClipboard(HWND owner, const TBitmap32& image, bool hasAlpha)
{
    if (image.Empty())
        return false;
    const std::vector<std::uint8_t> dib = EncodeBmp(image, hasAlpha ? TBmpFormat::Argb32V5 : TBmpFormat::Rgb24);
    const std::span<const std::uint8_t> packed = std::span(dib).subspan(kFileHeaderSize);
    if (!OpenClipboardSoon(owner))
        return false;
    bool ok = ::EmptyClipboard() != FALSE;
    ok = ok && SetData(hasAlpha ? CF_DIBV5 : CF_DIB, packed);
    if (ok && hasAlpha)
        ok = AlphaBitmapFormat() != 0 && SetData(AlphaBitmapFormat(), WriteBmpStream(image));
    ::CloseClipboard();
    return ok;
}

bool ClipboardHasImage()
{
    return (AlphaBitmapFormat() != 0 && ::IsClipboardFormatAvailable(AlphaBitmapFormat())) ||
           ::IsClipboardFormatAvailable(CF_DIB) || ::IsClipboardFormatAvailable(CF_DIBV5) ||
           ::IsClipboardFormatAvailable(CF_BITMAP);
}

std::optional<TClipboardImage> ImageFromClipboard(HWND owner)
{
    if (!OpenClipboardSoon(owner))
        return std::nullopt;
    std::optional<TClipboardImage> result;
    // A throw from either decoder ends in the catch below, so CloseClipboard still runs. A damaged
    // stream in the own format gives no picture at all; CF_DIB is not tried after it.
    try {
        if (AlphaBitmapFormat() != 0)
            if (auto stream = GetData(AlphaBitmapFormat()))
                result = TClipboardImage{ReadBmpStream(*stream), true};
        if (!result)
            // CF_DIB is offered for any bitmap on the clipboard, converted by the system if need be.
            if (auto dib = GetData(CF_DIB)) {
                TClipboardImage opaque{DecodeBmp(*dib), false};
                TColor32* p = opaque.Image.Bits();
                // The fourth byte of a 32-bit DIB is often 0, which would read as fully
                // transparent: 0x00123456 becomes 0xFF123456.
                for (std::size_t i = 0, n = std::size_t(opaque.Image.Width()) * opaque.Image.Height(); i < n; ++i)
                    p[i] |= 0xFF000000u;
                result = std::move(opaque);
            }
    } catch (const std::exception&) {  // a damaged stream or DIB: no picture
        result.reset();
    }
    ::CloseClipboard();
    return result;
}

}  // namespace huebench
