#include "app/english_translation.h"
#include "app/main_window.h"
#include "controls/my_hint.h"
#include "huebench_version.h"
#include "platform/platform_factory.h"

#include <QApplication>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    // Answered before Qt starts, so it works without a display.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("huebench %s\n", HUEBENCH_VERSION);
        return 0;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Huebench"));
    // Closing the window only hides it; the program ends through "Exit".
    QApplication::setQuitOnLastWindowClosed(false);
    huebench::InstallMyHints(app);
    // A build step: writes the English translation file, listing every translatable name.
    if (argc == 3 && std::strcmp(argv[1], "--dump-translation") == 0) {
        QString error;
        if (huebench::WriteEnglishTranslation(QString::fromLocal8Bit(argv[2]), &error))
            return 0;
        std::fprintf(stderr, "huebench: cannot write %s: %s\n", argv[2], error.toLocal8Bit().constData());
        return 1;
    }
    // The desktop backend is chosen once here and outlives the window.
    const std::unique_ptr<huebench::TPlatform> platform = huebench::CreatePlatformFromEnvironment();
    huebench::TForm_Main form(*platform);
    QObject::connect(&form, &huebench::TForm_Main::ExitConfirmed, &app, &QApplication::quit,
                     Qt::QueuedConnection);
    if (form.ShowMainFormOnStart())
        form.show();
    return app.exec();
}
