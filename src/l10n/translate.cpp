#include "l10n/translate.h"

#include "l10n/resource_strings.h"
#include "settings/translation.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QMetaProperty>
#include <QPointer>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QWidget>
#include <algorithm>

namespace huebench {

namespace {

constexpr const char* TranslatedFormProperty = "huebenchTranslated";

TTranslation& Active()
{
    static TTranslation active;
    return active;
}

// A form: a window with texts of its own. A file dialog is a component of the form that owns it.
bool IsForm(const QObject* o)
{
    return (qobject_cast<const QDialog*>(o) && !qobject_cast<const QFileDialog*>(o)) ||
           qobject_cast<const QMainWindow*>(o);
}

bool Skipped(const QObject* o)
{
    const QString name = o->objectName();
    return name.isEmpty() || name.startsWith(QLatin1String("qt_")) ||
           o->property(NoTranslateProperty).toBool();
}

// One translatable text of an object: its name in the files and how to read and write it.
struct TTextProperty {
    const char* Name;        // Caption, Hint, Title
    const char* QtProperty;  // the Qt property holding it
};

// The texts an object offers, by its kind. A property of the object's own named Caption or Hint
// (the painted button's) wins over the Qt default.
std::vector<TTextProperty> TextProperties(const QObject* o, bool isForm)
{
    std::vector<TTextProperty> out;
    const QMetaObject* meta = o->metaObject();
    const auto has = [&](const char* p) { return meta->indexOfProperty(p) >= 0; };
    if (isForm || qobject_cast<const QFileDialog*>(o))
        out.push_back({isForm ? "Caption" : "Title", "windowTitle"});
    else if (has("Caption"))
        out.push_back({"Caption", "Caption"});
    else if (qobject_cast<const QLabel*>(o) || qobject_cast<const QAbstractButton*>(o) ||
             qobject_cast<const QAction*>(o))
        out.push_back({"Caption", "text"});
    else if (qobject_cast<const QGroupBox*>(o))
        out.push_back({"Caption", "title"});
    if (has("Hint"))
        out.push_back({"Hint", "Hint"});
    // A menu item's tool tip is its caption unless set; the menu never shows it.
    else if (o->isWidgetType() || qobject_cast<const QSystemTrayIcon*>(o))
        out.push_back({"Hint", "toolTip"});
    return out;
}

// The named objects a form owns, in creation order, without those of a nested form.
void CollectOwned(QObject* parent, std::vector<QObject*>& out)
{
    for (QObject* child : parent->children()) {
        if (IsForm(child))
            continue;
        if (!Skipped(child))
            out.push_back(child);
        CollectOwned(child, out);
    }
}

QString Prefix(QObject* form, QObject* component)
{
    if (component == form || form->objectName().isEmpty())
        return component->objectName();
    return form->objectName() + QLatin1Char('.') + component->objectName();
}

}  // namespace

const TTranslation& ActiveTranslation()
{
    return Active();
}

void SetActiveTranslation(TTranslation strings)
{
    Active() = std::move(strings);
}

QString FromTranslation(const std::string& value)
{
    QString text = QString::fromUtf8(value.data(), qsizetype(value.size()));
    // Widgets break lines at LF; a lone CR would show as a stray glyph.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text;
}

QString EscapeTranslation(const QString& text)
{
    QString out = text;
    out.replace(QLatin1String("\r\n"), QLatin1String("\\n"));
    out.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    return out;
}

namespace {

void TranslateTexts(const TTranslation& strings, QObject* component, const QString& prefix, bool isForm)
{
    if (component->objectName().isEmpty())
        return;
    for (const TTextProperty& p : TextProperties(component, isForm)) {
        const QByteArray name = (prefix + QLatin1Char('.') + QLatin1String(p.Name)).toUtf8();
        if (const auto text = strings.Text(std::string_view(name.constData(), std::size_t(name.size()))))
            component->setProperty(p.QtProperty, FromTranslation(*text));
    }
}

}  // namespace

void TranslateObject(const TTranslation& strings, QObject* component, const QString& prefix)
{
    TranslateTexts(strings, component, prefix, IsForm(component));
}

void TranslateComponent(QObject* form, const TTranslation& strings)
{
    if (!form)
        return;
    TranslateTexts(strings, form, form->objectName(), true);
    std::vector<QObject*> owned;
    CollectOwned(form, owned);
    for (QObject* o : owned)
        TranslateTexts(strings, o, Prefix(form, o), false);
}

namespace {

// Whether a layout places the widget (then the layout gives it the room its text needs).
bool InLayout(QWidget* w)
{
    QWidget* parent = w->parentWidget();
    return parent && parent->layout() && parent->layout()->indexOf(w) >= 0;
}

// Captions placed by hand grow to their translated text; one that would then leave its parent on
// the right moves left to stay inside.
void FitCaptions(QWidget* form)
{
    for (QWidget* w : form->findChildren<QWidget*>()) {
        const bool caption =
            qobject_cast<QLabel*>(w) || (qobject_cast<QAbstractButton*>(w) && !qobject_cast<QPushButton*>(w));
        if (!caption || InLayout(w))
            continue;
        const int need = w->sizeHint().width();
        if (need <= w->width())
            continue;
        w->resize(need, w->height());
        const int room = w->parentWidget()->width() - 4;
        if (w->x() + need > room)
            w->move(std::max(4, room - need), w->y());
    }
}

}  // namespace

void TranslateNewForm(QWidget* form)
{
    if (!form || form->property(TranslatedFormProperty).toBool())
        return;
    form->setProperty(TranslatedFormProperty, true);
    TranslateComponent(form, ActiveTranslation());
    // The dialogs' own entries for these two buttons are not used: they follow the program's
    // standard OK and Cancel texts, like every message box.
    const QString ok = ResourceString("lclstrconsts.rsmbok");
    const QString cancel = ResourceString("lclstrconsts.rsmbcancel");
    // They are no texts of the dialog's own, so no translation names them.
    for (QAbstractButton* b : form->findChildren<QAbstractButton*>(QStringLiteral("Button_OK"))) {
        b->setText(ok);
        b->setProperty(NoTranslateProperty, true);
    }
    for (QAbstractButton* b : form->findChildren<QAbstractButton*>(QStringLiteral("Button_Cancel"))) {
        b->setText(cancel);
        b->setProperty(NoTranslateProperty, true);
    }
    for (QDialogButtonBox* box : form->findChildren<QDialogButtonBox*>()) {
        if (QPushButton* b = box->button(QDialogButtonBox::Ok))
            b->setText(ok);
        if (QPushButton* b = box->button(QDialogButtonBox::Cancel))
            b->setText(cancel);
    }
    FitCaptions(form);
}

namespace {

class TFormTranslator : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Polish && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            if (w->isWindow() && qobject_cast<QDialog*>(w) &&
                w->objectName().startsWith(QLatin1String("Form_")))
                TranslateNewForm(w);
        }
        return false;
    }
};

}  // namespace

void InstallFormTranslator()
{
    static QPointer<TFormTranslator> installed;
    if (installed || !qApp)
        return;
    installed = new TFormTranslator(qApp);
    qApp->installEventFilter(installed);
}

std::vector<std::pair<std::string, QString>> TranslatableTexts(QObject* form)
{
    std::vector<std::pair<std::string, QString>> out;
    std::vector<QObject*> objects{form};
    CollectOwned(form, objects);
    for (QObject* o : objects) {
        const QString prefix = o == form ? o->objectName() : Prefix(form, o);
        for (const TTextProperty& p : TextProperties(o, o == form)) {
            const std::string name = (prefix + QLatin1Char('.') + QLatin1String(p.Name)).toStdString();
            const QString text = o->property(p.QtProperty).toString();
            if (!text.isEmpty() || name == TranslatorEntry)
                out.emplace_back(name, EscapeTranslation(text));
        }
    }
    return out;
}

}  // namespace huebench
