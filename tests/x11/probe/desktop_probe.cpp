// desktop_probe keys: prints "down|up 0xVK" for every key of the desktop, Print taken over.
// desktop_probe capture [--window] [--alpha] OUT.png: one capture as the program makes it.
// desktop_probe copy: puts a 2 x 1 image with alpha on the clipboard as the program's Copy does,
//   and keeps it there (prints "copied") until killed.
// desktop_probe paste: reads the clipboard's picture as the program's Paste does and prints
//   "WxH alpha=0|1 AARRGGBB ..." (the first row).
#include "codecs/image_file.h"
#include "platform/x11/x11_key_source.h"
#include "platform/x11/x11_screen_source.h"
#include "system/capture.h"
#include "system/clip_mon.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMimeData>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <string>

using namespace huebench;

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "keys") == 0) {
        TX11KeySource keys;
        if (!keys.Start([](bool down, std::uint32_t vk) {
                std::printf("%s 0x%02X\n", down ? "down" : "up", unsigned(vk));
                std::fflush(stdout);
                return false;
            })) {
            std::fprintf(stderr, "no key source\n");
            return 1;
        }
        std::printf("print %s\n", keys.SetTakeOverPrint(true) ? "taken" : "refused");
        std::fflush(stdout);
        return app.exec();
    }
    if (argc >= 3 && std::strcmp(argv[1], "capture") == 0) {
        bool window = false, alpha = false;
        std::string out;
        for (int i = 2; i < argc; ++i) {
            if (std::strcmp(argv[i], "--window") == 0)
                window = true;
            else if (std::strcmp(argv[i], "--alpha") == 0)
                alpha = true;
            else
                out = argv[i];
        }
        TX11ScreenSource screen;
        const auto wait = [] {
            QElapsedTimer t;
            t.start();
            do
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            while (t.elapsed() <= 50);
        };
        try {
            TCaptureResult r = CaptureScreen(!window, alpha, screen, wait);
            std::printf("%dx%d alpha=%d\n", r.Image.Width(), r.Image.Height(), r.WithAlpha ? 1 : 0);
            if (!r.Image.Empty() &&
                SaveImageAs(out, r.Image, r.WithAlpha, TSaveOptions{}) != TSaveResult::Ok) {
                std::fprintf(stderr, "cannot write %s\n", out.c_str());
                return 1;
            }
        } catch (const std::exception& e) {
            std::fprintf(stderr, "capture failed: %s\n", e.what());
            return 1;
        }
        return 0;
    }
    if (argc >= 2 && std::strcmp(argv[1], "copy") == 0) {
        TBitmap32 image(2, 1);
        image.SetPixel(0, 0, 0x80FF0000);  // half-transparent red
        image.SetPixel(1, 0, 0xFF0000FF);  // opaque blue
        QGuiApplication::clipboard()->setMimeData(MakeClipboardImage(image, true));
        std::printf("copied\n");
        std::fflush(stdout);
        return app.exec();
    }
    if (argc >= 2 && std::strcmp(argv[1], "paste") == 0) {
        QString error;
        std::optional<TPastedImage> pasted =
            ReadClipboardImage(QGuiApplication::clipboard()->mimeData(), &error);
        if (!pasted) {
            std::printf("none: %s\n", qPrintable(error));
            return 1;
        }
        std::printf("%dx%d alpha=%d", pasted->Bitmap.Width(), pasted->Bitmap.Height(),
                    pasted->HasAlpha ? 1 : 0);
        for (int x = 0; x < pasted->Bitmap.Width() && pasted->Bitmap.Height() > 0; ++x)
            std::printf(" %08X", unsigned(pasted->Bitmap.Pixel(x, 0)));
        std::printf("\n");
        return 0;
    }
    std::fprintf(stderr, "usage: %s keys | capture [--window] [--alpha] OUT.png | copy | paste\n", argv[0]);
    return 2;
}
