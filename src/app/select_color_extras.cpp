// The Select Color page's additions in the room its controls leave free: the contrast of the two
// swatches and the recent colors in the right column, the mark beside the color box, and the color
// settings kept across starts.
#include "app/color_page_widgets.h"
#include "app/resource_strings.h"
#include "app/select_color_page.h"
#include "l10n/translate.h"
#include "settings/settings_keys.h"

#include <QComboBox>
#include <QLabel>
#include <QTimer>
#include <QToolButton>

namespace huebench {

namespace {

// Resource names of the reasons a typed text is no color, by TCssError.
const char* const kErrorNames[kCssErrorCount] = {
    nullptr,
    nullptr,
    "main.str_colorerror_notacolor",
    "main.str_colorerror_unknownname",
    "main.str_colorerror_badhex",
    "main.str_colorerror_unknownfunction",
    "main.str_colorerror_missingparenthesis",
    "main.str_colorerror_valuecount",
    "main.str_colorerror_badvalue",
    "main.str_colorerror_separators",
    "main.str_colorerror_unknowncolorspace",
    "main.str_colorerror_notfixed",
    "main.str_colorerror_unsupported",
    "main.str_colorerror_trailingtext",
};

// The parent owns the label, so no caller deletes it. Passing false for translated sets
// NoTranslateProperty, which is meant for text that is the same in every language or filled in by
// the code: the ratio, AA and AAA, the check marks. A label made with an empty rectangle has no
// usable place until LayOutExtras gives it one.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, const QRect& geometry,
                  Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter, bool translated = true)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(geometry);
    label->setAlignment(align);
    if (!translated)
        label->setProperty(NoTranslateProperty, true);
    return label;
}

constexpr int kColumnLeft = 464, kColumnWidth = 136;  // under PICK COLOR

}  // namespace

// Gives the translated reason for a parse error. The two leading null entries of the table and any
// value past its end give an empty string, so a caller can pass whatever error it holds. The table
// is indexed by the enum's value, so its order has to follow TCssError.
QString CssErrorHint(TCssError error)
{
    const char* name = std::size_t(error) < std::size(kErrorNames) ? kErrorNames[std::size_t(error)] : nullptr;
    return name ? ResourceString(name) : QString();
}

// Builds the controls once; the other methods test some of these pointers for null because they
// can be called before this has run. LayOutExtras has to stay the last call, as it uses the
// labels, the marks and the Clear button without testing them.
void TSelectColorPage::CreateExtras()
{
    // Beside the color box, where the B row leaves room: a mark for text that is no color and for a
    // color that had to be brought into sRGB.
    Label_ColorMark = MakeLabel(this, "Label_ColorMark", QString(), QRect(440, 261, 20, 20), Qt::AlignCenter, false);
    QFont markFont = Label_ColorMark->font();
    markFont.setBold(true);
    markFont.setPixelSize(15);
    Label_ColorMark->setFont(markFont);
    Label_ColorMark->hide();

    // The right column between PICK COLOR and COPY TO CLIPBOARD: the contrast, then the history.
    // LayOutExtras places them (again for each language).
    Label_Contrast = MakeLabel(this, "Label_Contrast", QStringLiteral("Contrast:"), QRect());
    Label_Contrast->setToolTip(QStringLiteral("WCAG 2 contrast of the upper color as text on the lower one"));
    Label_ContrastRatio =
        MakeLabel(this, "Label_ContrastRatio", QString(), QRect(), Qt::AlignRight | Qt::AlignVCenter, false);
    QFont bold = Label_ContrastRatio->font();
    bold.setBold(true);
    Label_ContrastRatio->setFont(bold);
    Label_ContrastNormal = MakeLabel(this, "Label_ContrastNormal", QStringLiteral("Normal"), QRect(), Qt::AlignCenter);
    Label_ContrastLarge = MakeLabel(this, "Label_ContrastLarge", QStringLiteral("Large"), QRect(), Qt::AlignCenter);
    QFont small = Label_ContrastNormal->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    Label_ContrastNormal->setFont(small);
    Label_ContrastLarge->setFont(small);
    Label_ContrastAA =
        MakeLabel(this, "Label_ContrastAA", QStringLiteral("AA"), QRect(), Qt::AlignLeft | Qt::AlignVCenter, false);
    Label_ContrastAAA =
        MakeLabel(this, "Label_ContrastAAA", QStringLiteral("AAA"), QRect(), Qt::AlignLeft | Qt::AlignVCenter, false);
    // The loop variable is a reference to the pointer, so each new label lands in the array
    // itself. The four marks are told apart by index alone, in the order that LayOutExtras and
    // UpdateContrast share.
    for (QLabel*& mark : contrastMarks_) {
        mark = MakeLabel(this, "", QString(), QRect(), Qt::AlignCenter, false);
        mark->setFont(bold);
    }

    Label_History = MakeLabel(this, "Label_History", QStringLiteral("Recent colors:"), QRect());
    Button_ClearHistory = new QToolButton(this);
    Button_ClearHistory->setObjectName(QStringLiteral("Button_ClearHistory"));
    Button_ClearHistory->setText(QStringLiteral("Clear"));
    Button_ClearHistory->setToolTip(QStringLiteral("Forget the recent colors"));
    Button_ClearHistory->setAutoRaise(true);
    connect(Button_ClearHistory, &QToolButton::clicked, this, [this] { ClearHistory(); });

    History_Colors = new TColorHistoryView(6, 4, this);
    History_Colors->setObjectName(QStringLiteral("History_Colors"));
    // 6 * 23 by 4 * 17 gives 138 by 68 pixels, from y 156 down to 224. LayOutExtras leaves this
    // view alone, since its size depends on no text.
    History_Colors->setGeometry(kColumnLeft, 156, 6 * 23, 4 * 17);
    History_Colors->setToolTip(QStringLiteral("Click: take the color back. Right click: remove it."));
    connect(History_Colors, &TColorHistoryView::TakeColor, this, &TSelectColorPage::TakeHistoryColor);
    connect(History_Colors, &TColorHistoryView::RemoveColor, this, &TSelectColorPage::RemoveHistoryColor);

    // Single shot, and started again by each shown color: a color enters the history after it has
    // stood for kDwellMilliseconds, so the steps of a drag do not fill the list.
    dwellTimer_ = new QTimer(this);
    dwellTimer_->setSingleShot(true);
    dwellTimer_->setInterval(kDwellMilliseconds);
    connect(dwellTimer_, &QTimer::timeout, this, [this] { RememberCurrentColor(); });
    LayOutExtras();
}

void TSelectColorPage::LayOutExtras()
{
    // The ratio keeps the room of its widest text; the caption before it takes the rest, and so do
    // the history's caption beside the Clear button.
    constexpr int left = kColumnLeft, width = kColumnWidth;
    const int ratioWidth = Label_ContrastRatio->fontMetrics().horizontalAdvance(QStringLiteral("21.00:1")) + 2;
    Label_Contrast->setGeometry(left, 62, width - ratioWidth, 18);
    Label_ContrastRatio->setGeometry(left + width - ratioWidth, 62, ratioWidth, 18);
    // With a width of 136 and 30 taken by the row captions, each of the two columns gets (136 -
    // 30) / 2 = 53 pixels.
    constexpr int rowCaption = 30, column = (width - rowCaption) / 2;
    Label_ContrastNormal->setGeometry(left + rowCaption, 81, column, 16);
    Label_ContrastLarge->setGeometry(left + rowCaption + column, 81, column, 16);
    Label_ContrastAA->setGeometry(left, 98, rowCaption, 16);
    Label_ContrastAAA->setGeometry(left, 114, rowCaption, 16);
    // Row by row, two marks to a row: i = 2 goes to x 494, y 114 (AAA, Normal) and i = 3 to x 547,
    // y 114 (AAA, Large).
    for (int i = 0; i < 4; ++i)
        contrastMarks_[i]->setGeometry(left + rowCaption + (i % 2) * column, 98 + (i / 2) * 16, column, 16);
    // A long translation of the button may take at most half the column, 68 pixels, so that the
    // caption beside it keeps the other half.
    const int clearWidth = std::min(Button_ClearHistory->sizeHint().width(), width / 2);
    Button_ClearHistory->setGeometry(left + width - clearWidth, 135, clearWidth, 20);
    Label_History->setGeometry(left, 136, width - clearWidth, 18);
}

// The contrast follows at once, while remembering the color waits for the timer. Calling start on
// a running timer begins its wait anew.
void TSelectColorPage::ColorShown()
{
    UpdateContrast();
    // Until the settings are read, colors come from the program, not the user.
    if (store_ && dwellTimer_)
        dwellTimer_->start();
}

// True while a shown color still waits to be remembered; RememberCurrentColor ends the wait early.
bool TSelectColorPage::DwellPending() const
{
    return dwellTimer_ && dwellTimer_->isActive();
}

// The upper color is the text and carries the model's alpha, which is kept as text and turned into
// a byte here. The stored color is the background and takes no alpha from the model.
TContrast TSelectColorPage::SwatchContrast() const
{
    const TColor32 text = SetAlpha(ToColor32(Model().Color), AlphaTextToByte(Model().Alpha));
    return ContrastOf(text, ToColor32(storedColor_));
}

void TSelectColorPage::UpdateContrast()
{
    if (!Label_ContrastRatio)
        return;
    const TContrast c = SwatchContrast();
    Label_ContrastRatio->setText(QString::fromStdString(FormatContrastRatio(c.Ratio)));
    // This order has to match the placing of the marks: i / 2 picks the row (AA, AAA) and i % 2
    // the column (Normal, Large).
    const bool pass[4] = {c.AaNormal, c.AaLarge, c.AaaNormal, c.AaaLarge};
    const QLabel* rows[2] = {Label_ContrastAA, Label_ContrastAAA};
    const QLabel* columns[2] = {Label_ContrastNormal, Label_ContrastLarge};
    for (int i = 0; i < 4; ++i) {
        QLabel* mark = contrastMarks_[i];
        mark->setText(pass[i] ? QStringLiteral("\u2713") : QStringLiteral("\u2717"));
        QPalette pal = mark->palette();
        pal.setColor(QPalette::WindowText, pass[i] ? QColor(0x1E, 0x84, 0x2E) : QColor(0xC6, 0x28, 0x28));
        mark->setPalette(pal);
        // Put together from the captions as they now read, for example "AAA Normal: " and the
        // verdict. It therefore goes stale when the captions are translated, which is why
        // ApplyLanguage calls this method again.
        mark->setToolTip(rows[i / 2]->text() + QLatin1Char(' ') + columns[i % 2]->text() + QStringLiteral(": ") +
                         ResourceString(pass[i] ? "main.str_contrastpass" : "main.str_contrastfail"));
    }
}

// Has to run after the captions have their new text: the layout measures the Clear button, and the
// tooltips copy the captions. The mark is set again from the kept colorMark_ and markError_,
// because its tooltip was looked up in the former language.
void TSelectColorPage::ApplyLanguage()
{
    LayOutExtras();
    UpdateContrast();
    SetColorMark(colorMark_, CssErrorHint(markError_));
}

void TSelectColorPage::SetColorMark(TColorMark mark, const QString& hint)
{
    // Kept even when the label does not exist yet, so that ApplyLanguage has the current mark to
    // show again.
    colorMark_ = mark;
    if (!Label_ColorMark)
        return;
    if (mark == TColorMark::None) {
        Label_ColorMark->hide();
        Label_ColorMark->setToolTip(QString());
        ComboBox_Color->setToolTip(QString());
        return;
    }
    const bool error = mark == TColorMark::NotAColor;
    Label_ColorMark->setText(error ? QStringLiteral("\u2717") : QStringLiteral("\u26A0"));
    QPalette pal = Label_ColorMark->palette();
    pal.setColor(QPalette::WindowText, error ? QColor(0xC6, 0x28, 0x28) : QColor(0xD0, 0x7A, 0x00));
    Label_ColorMark->setPalette(pal);
    // The hint counts for NotAColor alone; the other visible mark has one fixed text. The color
    // box gets the same tooltip, and both are emptied again with None.
    const QString text = error ? hint : ResourceString("main.str_outofgamut");
    Label_ColorMark->setToolTip(text);
    ComboBox_Color->setToolTip(text);
    Label_ColorMark->show();
}

void TSelectColorPage::ShowHistory()
{
    if (History_Colors)
        History_Colors->SetColors(history_.Colors());
    if (Button_ClearHistory)
        Button_ClearHistory->setEnabled(!history_.Empty());
}

// Runs when the dwell timer fires and can also be called directly; stopping the timer first keeps
// a pending wait from remembering the same color a second time. Without a settings store neither
// the history nor the settings change.
void TSelectColorPage::RememberCurrentColor()
{
    if (dwellTimer_)
        dwellTimer_->stop();
    if (!store_)
        return;
    if (history_.Add(SetAlpha(ToColor32(Model().Color), AlphaTextToByte(Model().Alpha))))
        ShowHistory();
    // Written even when Add reports no change, since the colors, the notation or the alpha may
    // differ from what was last saved.
    WriteColorSettings();
}

void TSelectColorPage::TakeHistoryColor(int index)
{
    if (index < 0 || std::size_t(index) >= history_.Colors().size() || !colorDrawer_)
        return;
    const TColor32 c = history_.Colors()[std::size_t(index)];
    // Like the lower swatch: the color comes back whole (with its alpha), in the chosen notation.
    Model().Alpha = FormatAlpha(AlphaComponent(c));
    // The color goes on without its alpha, which the line above has put into the model as text.
    // Both are in place before the swatch, the drawer and the list are brought up to date.
    Model().Color = ToBgrColor(c);
    Shape_Color1->SetColor(Model().Color);
    colorDrawer_->SetColor(ToColor32(Model().Color));
    FillColorList(true);
}

void TSelectColorPage::RemoveHistoryColor(int index)
{
    // The sign is tested before the cast, which would turn -1 into a huge index. When Remove
    // reports that nothing was removed, the view and the settings stay as they are.
    if (index < 0 || !history_.Remove(std::size_t(index)))
        return;
    ShowHistory();
    WriteColorSettings();
}

void TSelectColorPage::ClearHistory()
{
    history_.Clear();
    ShowHistory();
    WriteColorSettings();
}

// Compares a snapshot of the five values with the one from the last call and writes those that
// differ: a change of notation alone writes ColorMode and nothing else.
void TSelectColorPage::WriteColorSettings()
{
    if (!store_)
        return;
    // Only what changed, each write being a file written anew.
    TWritten now{Model().Color, storedColor_, Model().Notation, Model().Alpha, history_.ToText()};
    if (now.Value != written_.Value)
        WriteSetting(*store_, settings::ColorValue, std::int32_t(now.Value));
    if (now.Value2 != written_.Value2)
        WriteSetting(*store_, settings::ColorValue2, std::int32_t(now.Value2));
    if (now.Mode != written_.Mode)
        WriteSetting(*store_, settings::ColorMode, std::int32_t(now.Mode));
    if (now.Alpha != written_.Alpha)
        WriteSetting(*store_, settings::ColorAlpha, now.Alpha);
    if (now.History != written_.History)
        WriteSetting(*store_, settings::ColorHistory, now.History);
    // Has to come last, as the comparisons above need the former snapshot and the move empties the
    // new one.
    written_ = std::move(now);
}

}  // namespace huebench
