/*
 * Checks the quoted command line and the desktop entry that start the program with the desktop
 * session. A table compares AutoStartCommandLine with literal expected lines. The entry cases
 * point TXdgAutoStartFile at a temporary folder and follow the entry through writing, reading and
 * removal, with hand-written and blocked files for the edge cases. The folder case changes
 * XDG_CONFIG_HOME for the whole process and puts it back at its end.
 */
#include <QTemporaryDir>
#include <QtTest>
#include <fstream>

#include "platform/autostart.h"

using namespace huebench;

class AutoStartTest : public QObject {
    Q_OBJECT
private slots:
    // The path is quoted so that no character in it can add arguments, field codes or lines.
    void CommandLineQuoting_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("line");
        QTest::newRow("plain") << "/opt/huebench/huebench" << "\"/opt/huebench/huebench\" -h";
        QTest::newRow("blank") << "/home/a b/huebench" << "\"/home/a b/huebench\" -h";
        // Two layers of escaping add up here: quoting puts one backslash before the character,
        // then the entry's string rules double it. So a"b is stored as a\\"b, and one backslash
        // ends up as four.
        QTest::newRow("quote") << "/x/a\"b" << "\"/x/a\\\\\"b\" -h";
        QTest::newRow("dollar and backtick") << "/x/$(rm)`id`" << "\"/x/\\\\$(rm)\\\\`id\\\\`\" -h";
        QTest::newRow("backslash") << "/x/a\\b" << "\"/x/a\\\\\\\\b\" -h";
        // A single % would start a field code; doubled, it stands for the character itself.
        QTest::newRow("field code") << "/x/%f" << "\"/x/%%f\" -h";
        // The line break becomes the two characters \n, so "Exec=evil" stays inside the quoted
        // value instead of forming a key of its own.
        QTest::newRow("line break") << "/x/a\nExec=evil" << "\"/x/a\\nExec=evil\" -h";
    }
    void CommandLineQuoting()
    {
        QFETCH(QString, path);
        QFETCH(QString, line);
        QCOMPARE(QString::fromStdString(AutoStartCommandLine(path.toStdString())), line);
    }

    void FolderFollowsXdgConfigHome()
    {
        const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", "/tmp/cfg");
        QCOMPARE(QString::fromStdString(XdgAutoStartFolder().string()), QStringLiteral("/tmp/cfg/autostart"));
        qputenv("XDG_CONFIG_HOME", "relative/cfg");  // ignored: only absolute paths count
        QCOMPARE(QString::fromStdString(XdgAutoStartFolder().string()),
                 QString::fromLocal8Bit(qgetenv("HOME")) + QStringLiteral("/.config/autostart"));
        qputenv("XDG_CONFIG_HOME", saved);
    }

    void EntryWriteReadRemove()
    {
        QTemporaryDir dir;
        // This folder does not exist yet: reading must give no value, and Write has to create it.
        const TXdgAutoStartFile file(dir.filePath(QStringLiteral("autostart")).toStdString());
        QVERIFY(!file.ReadExecLine());
        const std::string line = AutoStartCommandLine("/x/a b\n$y");
        QVERIFY(file.Write(line));
        QCOMPARE(file.ReadExecLine().value_or("?"), line);
        std::ifstream in(file.FilePath());
        std::string text((std::istreambuf_iterator<char>(in)), {});
        QVERIFY(text.rfind("[Desktop Entry]\n", 0) == 0);
        // The entry has exactly seven lines; a raw line break from the path would make it eight.
        QCOMPARE(std::count(text.begin(), text.end(), '\n'), 7);  // the path added no line
        QVERIFY(file.Remove());
        QVERIFY(!file.ReadExecLine());
        // Removing an entry that is already gone counts as success.
        QVERIFY(file.Remove());
    }

    // Only the Exec key of the main group counts, with blanks around '=' allowed.
    void EntryReadsOnlyTheMainExecKey()
    {
        QTemporaryDir dir;
        const TXdgAutoStartFile file(dir.path().toStdString());
        {
            // The inner block closes the stream, so the text is on disk before ReadExecLine opens
            // the file.
            std::ofstream out(file.FilePath(), std::ios::binary);
            // ExecPath only starts like the key, and the last Exec belongs to another group. The
            // expected value also has neither the blank after '=' nor the carriage return.
            out << "# comment\r\n[Desktop Entry]\r\nExecPath=no\r\nExec = \"/a\" -h\r\n[Desktop Action x]\r\nExec=other\r\n";
        }
        QCOMPARE(file.ReadExecLine().value_or("?"), std::string("\"/a\" -h"));
        {
            std::ofstream out(file.FilePath(), std::ios::binary);
            out << "[Desktop Action x]\nExec=other\n";
        }
        QVERIFY(!file.ReadExecLine());
    }

    void EntryWriteFailsCleanly()
    {
        QTemporaryDir dir;
        // The folder's place is taken by a file: nothing can be written, nothing is left behind.
        const QString blocked = dir.filePath(QStringLiteral("autostart"));
        std::ofstream(blocked.toStdString()) << "x";
        const TXdgAutoStartFile file(blocked.toStdString());
        QVERIFY(!file.Write("\"/a\" -h"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList{QStringLiteral("autostart")});
    }
};

QTEST_MAIN(AutoStartTest)
#include "autostart_test.moc"
