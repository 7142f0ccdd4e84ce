/*
 * Builds the main window without showing it and checks the title and object name it has right
 * after construction.
 */
#include <QtTest>

#include "app/main_window.h"

using namespace huebench;

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void TitleAndObjectName()
    {
        TForm_Main form;
        QCOMPARE(form.windowTitle(), QStringLiteral("Huebench"));
        QCOMPARE(form.objectName(), QStringLiteral("Form_Main"));
    }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
