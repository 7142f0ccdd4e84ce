/*
 * Runs both test objects under one QApplication and exits with a non-zero status if either fails.
 */
#include <QApplication>
#include <QTest>

int RunGlobalKeysTests(int argc, char** argv);
int RunClipboardTests(int argc, char** argv);

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    int status = 0;
    status |= RunGlobalKeysTests(argc, argv);
    status |= RunClipboardTests(argc, argv);
    return status;
}
