// The program in other languages: the start-up choice, switching in the Settings page, the shipped
// files against the program's own names, and texts that must still fit in every language.
#include "app/convert_image_page.h"
#include "app/edit_page_widgets.h"
#include "app/english_translation.h"
#include "app/main_window.h"
#include "app/message_dialog.h"
#include "app/select_color_page.h"
#include "app/settings_page.h"
#include "controls/my_button.h"
#include "controls/my_tabs.h"
#include "editor/dlg_jpeg.h"
#include "editor/dlg_quality.h"
#include "editor/dlg_resize.h"
#include "editor/dlg_trim.h"
#include "l10n/resource_strings.h"
#include "settings/my_ini.h"
#include "settings/translation.h"
#include "support/fake_platform.h"
#include "support/find_child.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGlyphRun>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTextLayout>
#include <QtTest>
#include <set>

using namespace huebench;

namespace {

// The tests read the built translation files in this folder, while the windows under test see the
// copies made by init().
const QString LangDir = QStringLiteral(HUEBENCH_LANG_DIR);

// The pattern takes in the English file too. A new translation joins the tests that go through
// this list without a change here.
QStringList ShippedFiles()
{
    return QDir(LangDir).entryList({QStringLiteral("huebench*.lang")}, QDir::Files, QDir::Name);
}

TTranslation Shipped(const QString& file)
{
    const auto t = TTranslation::Load((LangDir + QLatin1Char('/') + file).toStdString());
    if (!t)
        qFatal("cannot read %s", qPrintable(file));
    return *t;
}

std::vector<int> TabWidths(TMyTabs* tabs)
{
    tabs->grab();  // renders, which measures the tabs
    std::vector<int> widths;
    for (const TRect& r : tabs->TabRects())
        widths.push_back(r.Right - r.Left);
    return widths;
}

QStringList TabCaptions(TMyTabs* tabs)
{
    QStringList out;
    for (const TMyTabItem& t : tabs->Tabs())
        out << t.Caption;
    return out;
}

// Characters the installed fonts have no glyph for (they would show as empty boxes), with the
// font fallback the program's text drawing uses.
QString MissingGlyphs(const QFont& font, const QString& text)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    // Glyph 0 is a font's "missing" box; the characters are checked one by one for the message.
    QString missing;
    for (const QGlyphRun& run : layout.glyphRuns())
        for (quint32 glyph : run.glyphIndexes())
            if (glyph == 0)
                missing = QStringLiteral("?");
    // A single character ends here, which also ends the recursion from the loop below. For a
    // longer text the "?" is just a sign to look further: with "aXb" and no glyph for X, the loop
    // finds "X".
    if (missing.isEmpty() || text.size() == 1)
        return missing;
    missing.clear();
    for (const QChar c : text)
        if (!c.isSpace() && !MissingGlyphs(font, QString(c)).isEmpty() && !missing.contains(c))
            missing += c;
    // Characters can have glyphs one by one and still lack one when laid out together; the "?"
    // keeps such a text from being reported as complete.
    return missing.isEmpty() ? QStringLiteral("?") : missing;
}

}  // namespace

// Drives the program through its start-up and its language switch. init() builds a temporary
// program folder with copies of the shipped files; a test then sets LC_ALL, stores a choice in the
// settings if it needs one, and creates the window afterwards, because the language is chosen as
// the window is built. The tests of the files' names and of the fit take their list from
// ShippedFiles(), so each language is held to the same checks.
class TLanguageTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    TFakePlatform platform;

    // Has to be called before the window is made, which reads the choice while it is built.
    // Opening for writing drops what the file held, so the argument becomes the whole of the
    // settings.
    void WriteSettings(const QByteArray& ini)
    {
        QFile f(dir->filePath(QStringLiteral("huebench.ini")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(ini);
    }

    // Every named caption of the shown area needs no more width than it has and lies inside.
    void CheckCaptionsFit(QWidget* shown)
    {
        const QRect area = shown->rect();
        for (QWidget* w : shown->findChildren<QWidget*>()) {
            // isHidden() asks about the widget's own state, so a credit line hidden for English is
            // skipped, while a control whose parent is not on screen still counts.
            if (w->isHidden() || w->objectName().isEmpty())
                continue;
            QString text;
            int need = 0;
            if (auto* l = qobject_cast<QLabel*>(w); l && !l->text().isEmpty()) {
                text = l->text();
                need = l->sizeHint().width();
            } else if (auto* p = qobject_cast<QPushButton*>(w)) {
                // A push button's size hint has a floor of its own; the text is what must fit.
                text = p->text();
                // The ampersand marks the shortcut letter and is not drawn, so "&Ja" is measured
                // as "Ja"; 8 pixels are added as a margin.
                need = p->fontMetrics().horizontalAdvance(QString(text).remove(QLatin1Char('&'))) + 8;
            } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
                // Check boxes and radio buttons arrive here. A push button is a QAbstractButton as
                // well, so its branch has to stand before this one.
                text = b->text();
                need = b->sizeHint().width();
            } else if (auto* mb = qobject_cast<TMyButton*>(w); mb && !mb->Caption().isEmpty()) {
                // The need is added up from where the text begins, its length and 4 pixels of
                // margin: a text that starts at 30 and is 50 long needs 84. The button is rendered
                // first so that TextLeft() belongs to the present caption.
                mb->RenderBuffer();
                text = mb->Caption();
                need = mb->TextLeft() + mb->fontMetrics().horizontalAdvance(text) + 4;
            } else {
                continue;
            }
            const QString missing = MissingGlyphs(w->font(), QString(text).remove(QLatin1Char('&')));
            QVERIFY2(
                missing.isEmpty(),
                qPrintable(
                    QStringLiteral("%1: no glyph for \"%2\" in \"%3\"").arg(w->objectName(), missing, text)));
            // A control may sit several parents deep and its position counts from its direct
            // parent, so it is mapped to the shown area before the two rectangles are compared.
            const QRect inPage(w->mapTo(shown, QPoint(0, 0)), w->size());
            QVERIFY2(need <= w->width(), qPrintable(QStringLiteral("%1 clipped: %2 (%3 > %4)")
                                                        .arg(w->objectName(), text)
                                                        .arg(need)
                                                        .arg(w->width())));
            QVERIFY2(area.contains(inPage),
                     qPrintable(QStringLiteral("%1 leaves the page: %2").arg(w->objectName(), text)));
        }
    }

private slots:
    void init()
    {
        // The texts behind ResourceString() are shared by the whole process; without the reset a
        // test would begin with the language the one before it left behind.
        ResetResourceStrings();
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        platform = FakePlatformIn(*dir);
        // The program folder holds the shipped translations, the English one included.
        QVERIFY(QDir(dir->path()).mkdir(QStringLiteral("lang")));
        for (const QString& f : ShippedFiles())
            QVERIFY(QFile::copy(LangDir + QLatin1Char('/') + f, dir->filePath(QStringLiteral("lang/")) + f));
        // The tests that build a window set LC_ALL, which outranks these two. They are removed so
        // that the desktop's own language plays no part.
        qunsetenv("LC_MESSAGES");
        qunsetenv("LANG");
    }

    void StartsInTheUserLanguage_data()
    {
        QTest::addColumn<QByteArray>("locale");
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("settingsTab");
        QTest::newRow("German") << QByteArray("de_DE.UTF-8") << QByteArray() << "huebench.de.lang"
                                << "EINSTELLUNGEN";
        QTest::newRow("French (Canada)") << QByteArray("fr_CA") << QByteArray() << "huebench.fr.lang"
                                         << "PARAMÈTRES";
        // Here the territory is part of the file's name: zh_CN.UTF-8 loses its encoding and is
        // matched in lower case as zh_cn.
        QTest::newRow("Chinese by its full code")
            << QByteArray("zh_CN.UTF-8") << QByteArray() << "huebench.zh_cn.lang"
            << "设置";
        QTest::newRow("no file for the language") << QByteArray("pt_BR") << QByteArray() << "huebench.en.lang"
                                                  << "SETTINGS";
        QTest::newRow("C locale") << QByteArray("C") << QByteArray() << "huebench.en.lang"
                                  << "SETTINGS";
        QTest::newRow("stored choice wins")
            << QByteArray("de_DE") << QByteArray("huebench.ru.lang") << "huebench.ru.lang"
            << "НАСТРОЙКИ";
        // A stored name without a file falls back to the locale, here German, and not straight to
        // English.
        QTest::newRow("stored file gone")
            << QByteArray("de_DE") << QByteArray("huebench.xx.lang") << "huebench.de.lang"
            << "EINSTELLUNGEN";
        // Followed from the lang folder, this path does reach the German file. French is expected
        // all the same, so the stored value must be turned down for being a path, not for a
        // missing file, and the locale takes over.
        QTest::newRow("stored path outside the folder")
            << QByteArray("fr_FR") << QByteArray("../lang/huebench.de.lang") << "huebench.fr.lang"
            << "PARAMÈTRES";
    }
    void StartsInTheUserLanguage()
    {
        QFETCH(QByteArray, locale);
        QFETCH(QByteArray, stored);
        QFETCH(QString, file);
        QFETCH(QString, settingsTab);
        qputenv("LC_ALL", locale);
        if (!stored.isEmpty())
            WriteSettings("[Settings]\nLanguage=" + stored + "\n");
        TForm_Main form(platform);
        QCOMPARE(form.LanguageFile(), file);
        QCOMPARE(TabCaptions(form.TabStrip()).at(2), settingsTab);
        QCOMPARE(form.windowTitle(), QStringLiteral("Huebench"));
    }

    // Takes samples of different kinds of text: tabs, a check box, a hint, a button caption, a
    // menu item, a file filter, the credit line and a message dialog. One kind can be left
    // untranslated while the others are right.
    void GermanStartTranslatesEveryPage()
    {
        qputenv("LC_ALL", "de_DE.UTF-8");
        TForm_Main form(platform);
        QCOMPARE(TabCaptions(form.TabStrip()),
                 (QStringList{"FARBE WÄHLEN", "BILD KONVERTIEREN", "EINSTELLUNGEN"}));
        QCOMPARE(Child<QCheckBox>(&form, "CheckBox_StayOnTop")->text(),
                 QStringLiteral("Immer im Vordergrund"));
        QCOMPARE(Child<TMyButton>(&form, "Button_Open")->Hint(), QStringLiteral("Öffnen... (Strg+O)"));
        QCOMPARE(Child<TMyButton>(&form, "Button_Drag")->Caption(), QStringLiteral("PIPETTE"));
        QCOMPARE(form.MenuItem_Exit()->text(), QStringLiteral("Beenden"));
        QCOMPARE(form.ConvertImagePage()->OpenDialogFilter().section(QLatin1Char('('), 0, 0),
                 QStringLiteral("Alle Bilder "));
        // The credit line shows, with its shadow, and the header makes room for it.
        auto* credit = Child<QLabel>(&form, "Label_Translator");
        QCOMPARE(credit->text(), QStringLiteral("Deutsche Übersetzung: das Huebench-Team"));
        QCOMPARE(Child<QLabel>(&form, "Label_Translator2")->text(), credit->text());
        QVERIFY(!credit->isHidden());
        QCOMPARE(Child<QLabel>(&form, "Label_Copyright")->y(), 18);
        QCOMPARE(Child<QLabel>(&form, "Label_URL2")->y(), 35);

        // The message dialog's buttons follow the standard texts.
        QStringList buttons;
        // The hook stands in for the modal dialog: it reads the buttons while the dialog exists
        // and answers No, so ShowMessageDialog returns without a user.
        form.MessageDialogExec = [&](TMessageDialog& d) {
            for (QPushButton* b : d.findChildren<QPushButton*>())
                buttons << b->text();
            return QMessageBox::No;
        };
        form.ShowMessageDialog(ResourceString("main.str_imagechanged_exit"), QMessageBox::Warning,
                               QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(buttons, (QStringList{"&Ja", "&Nein"}));
    }

    void SwitchingInTheSettingsPageChangesEverythingAtOnce()
    {
        qputenv("LC_ALL", "de_DE.UTF-8");
        TForm_Main form(platform);
        auto* combo = Child<QComboBox>(&form, "ComboBox_Language");
        QCOMPARE(combo->count(), 0);  // filled the first time the page shows
        // Measured before the switch, so that the later comparison shows the tabs being measured
        // again for French and not just given other captions.
        const std::vector<int> germanTabs = TabWidths(form.TabStrip());
        form.TabStrip()->SetActiveTabIndex(2);
        QCOMPARE(combo->count(), ShippedFiles().size());
        QCOMPARE(combo->currentText(), QStringLiteral("Deutsch"));
        form.TabStrip()->SetActiveTabIndex(0);
        form.TabStrip()->SetActiveTabIndex(2);
        QCOMPARE(combo->count(), ShippedFiles().size());  // not filled twice

        // The items carry the file name as data and the language's own name as text, so this
        // lookup does not depend on their order. findData() gives -1 when nothing matches.
        const int french = combo->findData(QStringLiteral("huebench.fr.lang"));
        QVERIFY(french >= 0);
        QCOMPARE(combo->itemText(french), QStringLiteral("Français"));
        combo->setCurrentIndex(french);
        // Setting the index from code does not emit activated, which Qt keeps for a choice made by
        // the user, so the test emits it itself.
        emit combo->activated(french);

        QCOMPARE(form.LanguageFile(), QStringLiteral("huebench.fr.lang"));
        QCOMPARE(TabCaptions(form.TabStrip()),
                 (QStringList{"CHOISIR UNE COULEUR", "CONVERTIR UNE IMAGE", "PARAMÈTRES"}));
        QVERIFY(TabWidths(form.TabStrip()) != germanTabs);
        QCOMPARE(Child<QCheckBox>(&form, "CheckBox_StayOnTop")->text(),
                 QStringLiteral("Toujours au premier plan"));
        QCOMPARE(Child<TMyButton>(&form, "Button_Save")->Hint(),
                 QStringLiteral("Enregistrer sous... (Ctrl+S)"));
        QCOMPARE(form.ConvertImagePage()->Placeholder()->Text(),
                 QStringLiteral(
                     "Cliquez sur «\u00a0Ouvrir\u00a0» dans la barre d’outils ou déposez une image ici"));
        QCOMPARE(ResourceString("main.str_imagechanged_exit"),
                 QStringLiteral(
                     "L’image comporte des modifications non enregistrées.\r\nQuitter quand même\u00a0?"));
        // Read while the window is still open, so the choice has to be saved at the switch and not
        // on exit.
        QFile ini(dir->filePath(QStringLiteral("huebench.ini")));
        QVERIFY(ini.open(QIODevice::ReadOnly));
        QVERIFY(ini.readAll().contains("Language=huebench.fr.lang"));

        // English: every text back, the credit line hidden and the header lines lower.
        const int english = combo->findData(QStringLiteral("huebench.en.lang"));
        emit combo->activated(english);
        QCOMPARE(TabCaptions(form.TabStrip()), (QStringList{"SELECT COLOR", "CONVERT IMAGE", "SETTINGS"}));
        QCOMPARE(Child<QCheckBox>(&form, "CheckBox_StayOnTop")->text(),
                 QStringLiteral("Stay on top of other windows"));
        QVERIFY(Child<QLabel>(&form, "Label_Translator")->isHidden());
        QVERIFY(Child<QLabel>(&form, "Label_Translator2")->isHidden());
        QCOMPARE(Child<QLabel>(&form, "Label_Copyright")->y(), 24);
        QCOMPARE(Child<QLabel>(&form, "Label_URL")->y(), 40);
    }

    // Every name a shipped file gives is one the program asks for, and the English file the build
    // made is the program's own list. Dialogs not built yet may be named ahead of them; once a
    // dialog exists, its names are held to the same rule.
    void ShippedFilesNameOnlyWhatTheProgramHas()
    {
        const QByteArray english = EnglishTranslationText();
        QFile built(LangDir + QStringLiteral("/huebench.en.lang"));
        QVERIFY(built.open(QIODevice::ReadOnly));
        // Compared byte for byte, so a text changed in the program fails here until the file is
        // built again.
        QCOMPARE(built.readAll(), english);

        const TTranslation en(english.toStdString());
        std::set<std::string> names;
        // The part before the equals sign is the name. Names are put in lower case here and for
        // the shipped files, so a difference in case alone is no error.
        for (const std::string& line : en.Lines())
            names.insert(QByteArray::fromStdString(line.substr(0, line.find('='))).toLower().toStdString());
        const auto prefixKnown = [&](const std::string& prefix) {
            for (const std::string& n : names)
                if (n.rfind(prefix, 0) == 0)
                    return true;
            return false;
        };
        // The exemption ends by itself: as soon as the English list has one name that starts with,
        // say, "form_trim.", prefixKnown() is true for it and the names under that prefix must all
        // be known.
        const std::vector<std::string> notYetBuilt = {"form_resize.", "form_trim.", "form_jpegoptions."};

        for (const QString& file : ShippedFiles()) {
            const TTranslation t = Shipped(file);
            QVERIFY2(t.Listable(), qPrintable(file));
            std::set<std::string> seen;
            for (const std::string& line : t.Lines()) {
                const std::size_t eq = line.find('=');
                QVERIFY2(eq != std::string::npos, qPrintable(file + ": " + QString::fromStdString(line)));
                const std::string name =
                    QByteArray::fromStdString(line.substr(0, eq)).toLower().toStdString();
                // insert() reports false for a name already in the set. As the names are in lower
                // case, two spellings that differ in case count as one name given twice.
                QVERIFY2(seen.insert(name).second,
                         qPrintable(file + ": twice: " + QString::fromStdString(name)));
                bool pending = false;
                for (const std::string& p : notYetBuilt)
                    pending |= name.rfind(p, 0) == 0 && !prefixKnown(p);
                QVERIFY2(names.count(name) || pending,
                         qPrintable(file + ": unknown name " + QString::fromStdString(name)));
                // The length is counted in bytes, and UTF-8 takes at most 4 for a character, hence
                // the factor. For "a.b=xyz" it is 7 - 3 - 1 = 3.
                QVERIFY2(line.size() - eq - 1 <= 4 * MaxTranslationLength, qPrintable(file));
            }
            if (file != QLatin1String("huebench.en.lang")) {
                QVERIFY2(!t.IsEnglish(), qPrintable(file));
                QVERIFY2(!t.TranslatorCredit().empty(), qPrintable(file));
            }
        }
    }

    // Captions keep inside their controls and the window in every shipped language.
    void TextsFitInEveryLanguage_data()
    {
        QTest::addColumn<QString>("file");
        for (const QString& f : ShippedFiles())
            QTest::newRow(qPrintable(f)) << f;
    }
    void TextsFitInEveryLanguage()
    {
        QFETCH(QString, file);
        // The C locale alone would give English, so the check of LanguageFile() below shows that
        // the stored file was taken.
        qputenv("LC_ALL", "C");
        WriteSettings("[Settings]\nLanguage=" + file.toUtf8() + "\n");
        TForm_Main form(platform);
        QCOMPARE(form.LanguageFile(), file);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The width must not grow with the language: a window widened for longer texts would let
        // the fit checks below pass.
        QCOMPARE(form.width(), 625);

        // The three tabs fit the strip.
        QVERIFY(!TabWidths(form.TabStrip()).empty());
        // The tabs follow each other from left to right, so the right edge of the last one speaks
        // for all. The check above has rendered the strip and made sure that back() has an
        // element.
        QVERIFY2(form.TabStrip()->TabRects().back().Right <= form.TabStrip()->width(), "tab strip");

        for (int page = 0; page < 3; ++page) {
            form.TabStrip()->SetActiveTabIndex(page);
            CheckCaptionsFit(form.Notebook()->currentWidget());
        }
        for (const QString& caption : TabCaptions(form.TabStrip()))
            QVERIFY2(MissingGlyphs(form.TabStrip()->font(), caption).isEmpty(), qPrintable(caption));
        // Every language names itself in the language box, in its own script.
        QComboBox* languages = form.SettingsPage()->LanguageBox();
        for (int i = 0; i < languages->count(); ++i)
            QVERIFY2(MissingGlyphs(languages->font(), languages->itemText(i)).isEmpty(),
                     qPrintable(languages->itemText(i)));

        // The empty Convert Image page's line wraps within the page.
        form.TabStrip()->SetActiveTabIndex(1);
        TEmptyPageBox* placeholder = form.ConvertImagePage()->Placeholder();
        QVERIFY(placeholder->isVisible());
        const QRect textRect = placeholder->TextRect();
        // QRect::right() is the last column inside, left + width - 1, so it must be smaller than
        // the width and not just equal to it.
        QVERIFY(textRect.left() >= 0 && textRect.right() < placeholder->width());
        // The text is wrapped with the placeholder's own font and flags. boundingRect() can return
        // more than the rectangle it was given, and that is how a text with too many lines is
        // found.
        const QRect need = QFontMetrics(placeholder->TextFont())
                               .boundingRect(textRect, TEmptyPageBox::TextFlags, placeholder->Text());
        QVERIFY2(textRect.contains(need) && placeholder->rect().contains(need),
                 qPrintable(QStringLiteral("placeholder cut: %1 needs %2x%3 in %4x%5")
                                .arg(placeholder->Text())
                                .arg(need.width())
                                .arg(need.height())
                                .arg(textRect.width())
                                .arg(textRect.height())));
        QVERIFY2(MissingGlyphs(placeholder->TextFont(), placeholder->Text()).isEmpty(),
                 qPrintable(placeholder->Text()));

        // The notation list with its longest items (three-digit components, a two-digit alpha) is
        // as wide as each item needs.
        form.TabStrip()->SetActiveTabIndex(0);
        QVERIFY(form.SelectColorPage()->ParseColorText(QStringLiteral("rgba(123, 234, 158, 0.55)"), true));
        auto* notation = Child<QComboBox>(&form, "ComboBox_Color");
        notation->showPopup();
        QAbstractItemView* list = notation->view();
        // The list gets its final width as it opens, and the popup may need some turns of the
        // event loop before it is visible.
        QTRY_VERIFY(list->isVisible());
        for (int i = 0; i < notation->count(); ++i) {
            QStyleOptionViewItem option;
            option.initFrom(list);
            const int needed = list->itemDelegate()->sizeHint(option, notation->model()->index(i, 0)).width();
            QVERIFY2(needed <= list->viewport()->width(),
                     qPrintable(QStringLiteral("notation list cuts %1 (%2 > %3)")
                                    .arg(notation->itemText(i))
                                    .arg(needed)
                                    .arg(list->viewport()->width())));
        }
        notation->hidePopup();
        // The dialogs, made after the language was applied, as the program makes them.
        TMyIniFile store(false, dir->filePath(QStringLiteral("dialogs.ini")).toStdString());
        // The dialogs have the window as parent but live on the stack. Declared after it, they are
        // destroyed before it, so the window does not try to delete them; store in turn outlives
        // the two dialogs that are given it.
        TForm_Resize resize(store, &form);
        TForm_Trim trim(store, &form);
        TForm_JpegOptions jpeg(&form);
        TForm_QualityOptions webp(TQualityFormat::Webp, &form), avif(TQualityFormat::Avif, &form);
        // Made later than the window, they still speak its language.
        if (file != QLatin1String("huebench.en.lang"))
            QVERIFY2(trim.windowTitle() != QLatin1String("Trim"), qPrintable(trim.windowTitle()));
        for (QDialog* d :
             {static_cast<QDialog*>(&resize), static_cast<QDialog*>(&trim), static_cast<QDialog*>(&jpeg),
              static_cast<QDialog*>(&webp), static_cast<QDialog*>(&avif)}) {
            d->show();
            QVERIFY(QTest::qWaitForWindowExposed(d));
            // Measured after the dialog is on screen, when its layout has given the controls their
            // sizes.
            CheckCaptionsFit(d);
            d->hide();
        }
    }
};

QTEST_MAIN(TLanguageTest)
#include "language_test.moc"
