// Translating forms by their object names, dialogs as they are created, and resource strings.
#include "controls/my_button.h"
#include "l10n/resource_strings.h"
#include "l10n/translate.h"
#include "settings/translation.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace huebench;

namespace {

// The parent owns the new object and deletes it. The name is what a translation line refers to, so
// it must match the middle part of the key exactly apart from case.
template <typename T, typename P> T* Named(P* parent, const char* name, const QString& text = {})
{
    auto* o = new T(parent);
    o->setObjectName(QLatin1String(name));
    // Decided when compiling, because a plain QWidget has no setText and the call would not build
    // for it.
    if constexpr (std::is_base_of_v<QLabel, T> || std::is_base_of_v<QAbstractButton, T> ||
                  std::is_base_of_v<QAction, T>)
        o->setText(text);
    return o;
}

// A small dialog as the editor's dialogs are built: named form, named OK and Cancel buttons.
QDialog* MakeTrimDialog(QWidget* parent)
{
    auto* d = new QDialog(parent);
    d->setObjectName(QStringLiteral("Form_Trim"));
    d->setWindowTitle(QStringLiteral("Trim"));
    Named<QPushButton>(d, "Button_OK", QStringLiteral("OK"));
    Named<QPushButton>(d, "Button_Cancel", QStringLiteral("Cancel"));
    // The object name says RadioButton although the control is a check box. Translation lines find
    // it by that name, so the class plays no part.
    auto* radio = new QCheckBox(QStringLiteral("Transparent pixels"), d);
    radio->setObjectName(QStringLiteral("RadioButton_Transparent"));
    return d;
}

QString Text(QDialog* d, const char* name)
{
    // The named button must exist in the dialog: findChild returns null for an unknown name, and
    // the result is used without a check.
    return d->findChild<QAbstractButton*>(QLatin1String(name))->text();
}

}  // namespace

class TTranslateTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each test. The resource strings and the active translation are
    // shared by the whole program, so the German or French of one test would otherwise show up in
    // the next.
    void init()
    {
        ResetResourceStrings();
        SetActiveTranslation(TTranslation());
    }

    void TranslatesEveryNamedObjectOfTheForm()
    {
        QMainWindow form;
        form.setObjectName(QStringLiteral("Form_Main"));
        form.setWindowTitle(QStringLiteral("Huebench"));
        auto* page = Named<QWidget>(&form, "Page_Settings");
        auto* box =
            Named<QCheckBox>(page, "CheckBox_StayOnTop", QStringLiteral("Stay on top of other windows"));
        auto* label = Named<QLabel>(page, "Label_Language", QStringLiteral("Language:"));
        auto* shadow = Named<QLabel>(page, "Label_Language2", QStringLiteral("Language:"));
        // Opts the label out, even though the translation below has a line for it.
        shadow->setProperty(NoTranslateProperty, true);
        auto* unnamed = new QLabel(QStringLiteral("unnamed"), page);
        auto* button = new TMyButton(page);
        button->setObjectName(QStringLiteral("Button_Open"));
        button->SetHint(QStringLiteral("Open... (Ctrl+O)"));
        auto* action = Named<QAction>(&form, "MenuItem_Exit", QStringLiteral("Exit"));
        // Its controls are below the window in the object tree, so a plain walk through all
        // children would reach them under the prefix Form_Main.
        auto* nested = MakeTrimDialog(&form);
        auto* keep = Named<QLabel>(page, "Label_Keep", QStringLiteral("kept"));

        // The lines marked falsch must have no effect. The others show the rules: keys match in
        // any case, the two characters \n in a value become a line break, an empty value keeps the
        // design text, and the first of two lines with the same key counts, so Label_Language
        // becomes Sprache: and ignores the last line.
        const TTranslation de("Language=Deutsch\n"
                              "form_main.caption=Hauptfenster\n"
                              "Form_Main.CheckBox_StayOnTop.Caption=Immer im\\nVordergrund\n"
                              "FORM_MAIN.LABEL_LANGUAGE.CAPTION=Sprache:\n"
                              "Form_Main.Label_Language2.Caption=falsch\n"
                              "Form_Main.Button_Open.Hint=Öffnen... (Strg+O)\n"
                              "Form_Main.MenuItem_Exit.Caption=Beenden\n"
                              "Form_Main.Button_OK.Caption=falsch\n"
                              "Form_Main.RadioButton_Transparent.Caption=falsch\n"
                              "Form_Main.Label_Keep.Caption=\n"
                              "Form_Main.Label_Language.Caption=zweite Zeile zählt nicht\n");
        // The translation is passed in directly here, so the active one, which init left empty,
        // does not matter.
        TranslateComponent(&form, de);

        QCOMPARE(form.windowTitle(), QStringLiteral("Hauptfenster"));
        QCOMPARE(box->text(), QStringLiteral("Immer im\nVordergrund"));
        QCOMPARE(label->text(), QStringLiteral("Sprache:"));
        QCOMPARE(shadow->text(), QStringLiteral("Language:"));
        QCOMPARE(unnamed->text(), QStringLiteral("unnamed"));
        QCOMPARE(button->Hint(), QStringLiteral("Öffnen... (Strg+O)"));
        QCOMPARE(action->text(), QStringLiteral("Beenden"));
        QCOMPARE(keep->text(), QStringLiteral("kept"));
        // A dialog parented to the window is a form of its own.
        QCOMPARE(Text(nested, "Button_OK"), QStringLiteral("OK"));
        QCOMPARE(Text(nested, "RadioButton_Transparent"), QStringLiteral("Transparent pixels"));
    }

    void DialogsAreTranslatedWhenCreatedWithTheActiveLanguage()
    {
        InstallFormTranslator();
        QWidget owner;
        // OK and Cancel take their texts from the two shared lclstrconsts strings. The form's own
        // line for Button_OK is there to show that it loses against them.
        const TTranslation de("Language=Deutsch\n"
                              "Form_Trim.Caption=Zuschneiden\n"
                              "Form_Trim.RadioButton_Transparent.Caption=Transparente Pixel\n"
                              "Form_Trim.Button_OK.Caption=Nicht dieser Text\n"
                              "lclstrconsts.rsmbok=&OK\n"
                              "lclstrconsts.rsmbcancel=Abbrechen\n");
        // Both calls are needed for a language switch: this one feeds the shared button texts, the
        // next one the captions looked up by form name.
        TranslateResourceStrings(de);
        SetActiveTranslation(de);

        // Has two owners, the pointer and the parent. That works because the dialog is deleted
        // before owner, which was declared earlier, and a deleted child removes itself from its
        // parent.
        std::unique_ptr<QDialog> first(MakeTrimDialog(&owner));
        // The texts are checked only after show(). The dialog gets its object name after
        // construction, so it cannot be matched to its lines any sooner.
        first->show();
        QCOMPARE(first->windowTitle(), QStringLiteral("Zuschneiden"));
        QCOMPARE(Text(first.get(), "RadioButton_Transparent"), QStringLiteral("Transparente Pixel"));
        QCOMPARE(Text(first.get(), "Button_OK"), QStringLiteral("&OK"));
        QCOMPARE(Text(first.get(), "Button_Cancel"), QStringLiteral("Abbrechen"));

        // A switch reaches the next dialog, not one already made.
        const TTranslation fr(
            "Language=Français\nForm_Trim.Caption=Rogner\nlclstrconsts.rsmbcancel=Annuler\n");
        TranslateResourceStrings(fr);
        SetActiveTranslation(fr);
        // Showing a dialog again must not translate it a second time: it keeps its German title
        // although French is now active.
        first->hide();
        first->show();
        QCOMPARE(first->windowTitle(), QStringLiteral("Zuschneiden"));
        std::unique_ptr<QDialog> second(MakeTrimDialog(&owner));
        second->show();
        QCOMPARE(second->windowTitle(), QStringLiteral("Rogner"));
        QCOMPARE(Text(second.get(), "Button_Cancel"), QStringLiteral("Annuler"));
        // Not named by the French file: the English design text stays.
        QCOMPARE(Text(second.get(), "RadioButton_Transparent"), QStringLiteral("Transparent pixels"));

        // Only our forms: a dialog without the form prefix is left alone.
        QDialog other(&owner);
        other.setObjectName(QStringLiteral("SomeDialog"));
        other.setWindowTitle(QStringLiteral("x"));
        other.show();
        QCOMPARE(other.windowTitle(), QStringLiteral("x"));
    }

    // A caption placed by hand takes the room its translation needs, and stays inside the dialog.
    void TranslatedCaptionsFitTheirDialog()
    {
        QWidget owner;
        std::unique_ptr<QDialog> d(MakeTrimDialog(&owner));
        // The width of 275 is the limit that the right-hand label must respect below.
        d->resize(275, 120);
        auto* radio = d->findChild<QAbstractButton*>(QStringLiteral("RadioButton_Transparent"));
        radio->setGeometry(8, 8, 120, 17);
        auto* right = Named<QLabel>(d.get(), "Label_BestQuality", QStringLiteral("Best"));
        // Ends at 270, only 5 pixels from the edge of the dialog. The longer text cannot fit by
        // growing to the right alone, so the label also has to move left.
        right->setGeometry(230, 40, 40, 15);
        SetActiveTranslation(
            TTranslation("Form_Trim.RadioButton_Transparent.Caption=Transparente Pixel und noch mehr Text\n"
                         "Form_Trim.Label_BestQuality.Caption=Beste Qualität\n"));
        // Called directly, so the dialog need not be shown. It takes the translation set as active
        // just above.
        TranslateNewForm(d.get());
        QVERIFY(radio->width() >= radio->sizeHint().width());
        // With room on its right the control only gets wider, and its top-left corner stays where
        // it was.
        QCOMPARE(radio->pos(), QPoint(8, 8));
        QVERIFY(right->width() >= right->sizeHint().width());
        QVERIFY(right->x() + right->width() <= 275);
        QCOMPARE(right->y(), 40);
    }

    void ResourceStringsKeepTheirLastTextWhenAFileDoesNotNameThem()
    {
        QCOMPARE(ResourceString("main.str_cannotopenimage"), QStringLiteral("Cannot open image."));
        TranslateResourceStrings(TTranslation("MAIN.STR_CANNOTOPENIMAGE=Bild kann nicht geöffnet werden.\n"
                                              "main.tab_settings=EINSTELLUNGEN\n"));
        QCOMPARE(ResourceString("main.str_cannotopenimage"),
                 QStringLiteral("Bild kann nicht geöffnet werden."));
        // The empty value counts as no translation. The string keeps the German text from the file
        // before and does not fall back to English.
        TranslateResourceStrings(TTranslation("main.tab_settings=PARAMÈTRES\nmain.str_cannotopenimage=\n"));
        QCOMPARE(ResourceString("main.tab_settings"), QStringLiteral("PARAMÈTRES"));
        QCOMPARE(ResourceString("main.str_cannotopenimage"),
                 QStringLiteral("Bild kann nicht geöffnet werden."));
        // A name outside the table still follows the language in force when it is first asked for.
        TranslateResourceStrings(TTranslation("editor.str_new=Neu\n"));
        QCOMPARE(ResourceString("editor.str_new", "New"), QStringLiteral("Neu"));
        QCOMPARE(ResourceString("editor.str_other", "Other"), QStringLiteral("Other"));
    }

    void ListsTheTranslatableTexts()
    {
        QMainWindow form;
        form.setObjectName(QStringLiteral("Form_Main"));
        form.setWindowTitle(QStringLiteral("Huebench"));
        // Has no text, just like Label_Empty, yet is expected in the list with an empty value.
        // Label_Empty is left out.
        Named<QLabel>(&form, "Label_Translator");
        Named<QLabel>(&form, "Label_Empty");
        // The line break is listed as the two characters \n, so that each text fits on one line of
        // a translation file. The \r disappears.
        Named<QLabel>(&form, "Label_Two", QStringLiteral("one\r\ntwo"));
        auto* tip = Named<QCheckBox>(&form, "CheckBox_X", QStringLiteral("X"));
        tip->setToolTip(QStringLiteral("a tip"));
        // The dialog is a form of its own, so none of its texts may appear under Form_Main.
        MakeTrimDialog(&form);
        const auto texts = TranslatableTexts(&form);
        // The order counts too: the form's caption first, then the controls as they were created,
        // each with its caption before its hint.
        std::vector<std::pair<std::string, QString>> expected{
            {"Form_Main.Caption", "Huebench"},
            {"Form_Main.Label_Translator.Caption", ""},
            {"Form_Main.Label_Two.Caption", "one\\ntwo"},
            {"Form_Main.CheckBox_X.Caption", "X"},
            {"Form_Main.CheckBox_X.Hint", "a tip"},
        };
        QCOMPARE(texts, expected);
    }
};

QTEST_MAIN(TTranslateTest)
#include "translate_test.moc"
