// desktop_probe keys: prints "down|up 0xVK" for every key of the desktop, Print taken over.
// desktop_probe capture [--window] [--alpha] OUT.png: one capture as the program makes it.
#include "codecs/image_file.h"
#include "platform/x11/x11_key_source.h"
#include "platform/x11/x11_screen_source.h"
#include "system/capture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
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
    std::fprintf(stderr, "usage: %s keys | capture [--window] [--alpha] OUT.png\n", argv[0]);
    return 2;
}
