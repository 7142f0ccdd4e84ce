// The Select Color page: creation, settings, the color texts, the swatches and the drawer's events.
// Feedback between the controls stops because a drawer setter given its current value does nothing
// and never reports to its own group.
#include "app/select_color_page.h"

#include "app/color_page_widgets.h"
#include "app/pipette.h"
#include "color/color_notation.h"
#include "controls/my_button.h"
#include "controls/my_tabs.h"
#include "resources/embedded_images.h"
#include "settings/settings_keys.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QStyle>

namespace huebench {

namespace {

// Opaque gray that fills the map and bar bitmaps at creation; the frame of Panel_Colors uses the
// same A0 level.
constexpr TColor32 kFrameGray = 0xFFA0A0A0u;

}  // namespace

// The page model with the two effects that reach the controls: a normalized box text, and a parsed
// color, which also moves the swatch and the drawer.
class TSelectColorPage::TModel final : public TColorPageModel {
public:
    // Only stores the reference: the model is built in the page's initializer list, before any
    // control exists.
    explicit TModel(TSelectColorPage& page) : page_(page) {}
    void SetComboText(std::string text) override
    {
        // The base settles the text in Combo first, and the box then shows that result. The quiet
        // write keeps ComboBox_ColorChange from reading it as typed input.
        TColorPageModel::SetComboText(std::move(text));
        page_.SetComboTextQuietly(QString::fromStdString(Combo));
    }
    void ApplyParsedColor(BgrColor c) override
    {
        // The counter shows whether the base call rebuilt the list. If it did not, the swatch, the
        // drawer and the box are left as they are.
        const int rebuilds = ListRebuilds;
        TColorPageModel::ApplyParsedColor(c);
        if (ListRebuilds != rebuilds)
            page_.ApplyModelColor(c);
    }
    void RefreshColorList() override
    {
        TColorPageModel::RefreshColorList();
        // Passing false leaves the text in the box alone, which may be what the user is typing at
        // this moment.
        page_.ShowColorList(false);
    }

private:
    TSelectColorPage& page_;
};

// ---- creation ----

TSelectColorPage::TSelectColorPage(const TScreenCursors& cursors, QWidget* parent)
    : QWidget(parent), model_(std::make_unique<TModel>(*this))
{
    setObjectName(QStringLiteral("Page_SelectColor"));
    // The order matters: the drawer is given the bitmaps of the map and the bar, and its events
    // write the number fields, so both groups of controls must exist before ConnectDrawer. The
    // pipette in turn needs Button_Drag.
    CreateControls();
    CreateFields();
    CreateExtras();
    ConnectDrawer();

    // A pick runs through these four signals: PickStarted cuts the fields off from the drawer,
    // PickColor and PickOverWindow change what is shown, and PickEnded settles the drawer's color
    // and connects the fields again.
    pipette_ = new TPipette(Button_Drag, cursors, *this, this);
    connect(pipette_, &TPipette::PickStarted, this, &TSelectColorPage::PickStarted);
    connect(pipette_, &TPipette::PickColor, this, &TSelectColorPage::ShowPickedColor);
    connect(pipette_, &TPipette::PickOverWindow, this, &TSelectColorPage::ShowDrawerColor);
    connect(pipette_, &TPipette::PickEnded, this, &TSelectColorPage::PickEnded);
}

QString TSelectColorPage::PickedColorText() const
{
    return ComboBox_Color->currentText();
}

QString TSelectColorPage::DescribePage() const
{
    const BgrColor c = model_->Color;
    // The fields come in the order H, S, V, R, G, B and as their raw text. Pure red gives
    // color=#FF0000 fields=0,100,100,255,0,0 followed by the box text.
    return QString::asprintf("color=#%02X%02X%02X fields=%s,%s,%s,%s,%s,%s box=%s", RedOf(c), GreenOf(c), BlueOf(c),
                             qPrintable(Edit_H->text()), qPrintable(Edit_S->text()), qPrintable(Edit_V->text()),
                             qPrintable(Edit_R->text()), qPrintable(Edit_G->text()), qPrintable(Edit_B->text()),
                             qPrintable(ComboBox_Color->currentText()));
}

TSelectColorPage::~TSelectColorPage()
{
    // Does nothing if the window has already called it. Otherwise it still finds the fields and
    // the pipette, because the QWidget base deletes child objects only after this body.
    Shutdown();
}

void TSelectColorPage::CreateControls()
{
    MapImage = new TLayeredImage(this);
    MapImage->setObjectName(QStringLiteral("MapImage"));
    // The widget leaves 6 pixels on each side of the 258-pixel bitmap (6 + 258 + 6 = 270). This
    // gives the 15-pixel ring room to stay whole when it marks a corner of the map.
    MapImage->setGeometry(10, 18, 270, 270);
    MapImage->Bitmap.SetSize(258, 258, kFrameGray);
    MapImage->BitmapOffset = QPoint(6, 6);
    // The overlay starts at 7, one pixel inside the bitmap, and so covers the 256 by 256 map
    // without its frame.
    mapOverlayLayer_ = MapImage->AddLayer(QRect(7, 7, 256, 256), TDrawMode::dmBlend);
    mapCursorLayer_ = MapImage->AddLayer(QRect(0, 0, 15, 15), TDrawMode::dmBlend);
    LoadResourcePng(MapImage->LayerBitmap(mapCursorLayer_), "map-cursor");

    BarImage = new TLayeredImage(this);
    BarImage->setObjectName(QStringLiteral("BarImage"));
    BarImage->setGeometry(281, 18, 40, 270);
    BarImage->Bitmap.SetSize(22, 258, kFrameGray);
    // 9 + 22 + 9 = 40: the strip stands in the middle, and the 9 columns on each side hold the
    // cursor's triangles.
    BarImage->BitmapOffset = QPoint(9, 6);
    barCursorLayer_ = BarImage->AddLayer(QRect(0, 0, 40, 9), TDrawMode::dmBlend);
    LoadResourcePng(BarImage->LayerBitmap(barCursorLayer_), "bar-cursor");
    // The same ring and triangles as the pictures, for scaled screens.
    MapImage->SetLayerVector(mapCursorLayer_, [](QPainter& p) {
        // Three circles one pixel apart, black, white and black, keep the ring visible on light
        // and dark colors. Their center, 7.5, is the middle of the 15-pixel layer.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Qt::black, 1.0));
        p.drawEllipse(QPointF(7.5, 7.5), 6.5, 6.5);
        p.drawEllipse(QPointF(7.5, 7.5), 4.5, 4.5);
        p.setPen(QPen(Qt::white, 1.0));
        p.drawEllipse(QPointF(7.5, 7.5), 5.5, 5.5);
    });
    BarImage->SetLayerVector(barCursorLayer_, [](QPainter& p) {
        p.setPen(QPen(Qt::black, 1.0));
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygonF({{0.5, 0.5}, {7.5, 4.5}, {0.5, 8.5}}));
        p.drawPolygon(QPolygonF({{39.5, 0.5}, {32.5, 4.5}, {39.5, 8.5}}));
    });

    connect(MapImage, &TLayeredImage::MouseDown, this,
            [this](Qt::MouseButton b, Qt::KeyboardModifiers, int x, int y) { MapImageMouseDown(b, x, y); });
    connect(MapImage, &TLayeredImage::MouseMove, this,
            [this](Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) { MapImageMouseMove(x, y); });
    connect(MapImage, &TLayeredImage::MouseUp, this, [this] { MapImageMouseUp(); });
    connect(BarImage, &TLayeredImage::MouseDown, this,
            [this](Qt::MouseButton b, Qt::KeyboardModifiers, int x, int y) { BarImageMouseDown(b, x, y); });
    connect(BarImage, &TLayeredImage::MouseMove, this,
            [this](Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) { BarImageMouseMove(x, y); });
    connect(BarImage, &TLayeredImage::MouseUp, this, [this] { BarImageMouseUp(); });

    Panel_Colors = new QFrame(this);
    Panel_Colors->setObjectName(QStringLiteral("Panel_Colors"));
    Panel_Colors->setGeometry(352, 24, 72, 70);
    Panel_Colors->setFrameStyle(QFrame::Box | QFrame::Plain);
    Panel_Colors->setLineWidth(1);
    QPalette framePalette = Panel_Colors->palette();
    // A plain QFrame draws its line in the WindowText color, so the palette is the place to set
    // the gray.
    framePalette.setColor(QPalette::WindowText, QColor(0xA0, 0xA0, 0xA0));
    Panel_Colors->setPalette(framePalette);
    Shape_Color1 = new TColorShape(Panel_Colors);
    Shape_Color1->setObjectName(QStringLiteral("Shape_Color1"));
    // The swatches fill the panel inside its one-pixel line: 72 - 2 = 70 wide, and twice 34 = 68 =
    // 70 - 2 high.
    Shape_Color1->setGeometry(1, 1, 70, 34);
    Shape_Color2 = new TColorShape(Panel_Colors);
    Shape_Color2->setObjectName(QStringLiteral("Shape_Color2"));
    Shape_Color2->setGeometry(1, 35, 70, 34);
    connect(Shape_Color1, &TColorShape::DoubleClicked, this, &TSelectColorPage::Shape_Color1DblClick);
    connect(Shape_Color2, &TColorShape::DoubleClicked, this, &TSelectColorPage::Shape_Color2DblClick);
    // Each connection captures its own swatch as the drop target; the signal brings only the
    // source.
    for (TColorShape* shape : {Shape_Color1, Shape_Color2})
        connect(shape, &TColorShape::Dropped, this,
                [this, shape](QObject* source) { Shape_ColorDragDrop(shape, source); });

    Button_Drag = new TMyButton(this);
    Button_Drag->setObjectName(QStringLiteral("Button_Drag"));
    Button_Drag->setGeometry(464, 24, 136, 32);
    Button_Drag->SetCaption(QStringLiteral("PICK COLOR"));
    TBitmap32 pipette;
    pipette.DrawMode = TDrawMode::dmBlend;
    LoadResourcePng(pipette, "button-pipette");
    Button_Drag->SetIcon(pipette);

    Button_Clipboard = new TMyButton(this);
    Button_Clipboard->setObjectName(QStringLiteral("Button_Clipboard"));
    Button_Clipboard->setGeometry(464, 226, 136, 28);
    Button_Clipboard->SetCaption(QStringLiteral("COPY TO CLIPBOARD"));
    Button_Clipboard->OnClick = [this](QObject*) { Button_ClipboardClick(); };

    ComboBox_Color = new QComboBox(this);
    ComboBox_Color->setObjectName(QStringLiteral("ComboBox_Color"));
    ComboBox_Color->setGeometry(464, 259, 136, 23);
    ComboBox_Color->setEditable(true);
    // Typed text is color text to read, never a new item or a completion of an item.
    ComboBox_Color->setInsertPolicy(QComboBox::NoInsert);
    ComboBox_Color->setCompleter(nullptr);
    // This signal fires for typing, for choosing an item and for text set by code. The flag lets
    // the page rewrite the box without parsing its own output.
    connect(ComboBox_Color, &QComboBox::editTextChanged, this, [this] {
        if (comboChangeAttached_)
            ComboBox_ColorChange();
    });
}

void TSelectColorPage::ConnectDrawer()
{
    // The drawer paints into bitmaps that belong to the two image widgets, so Shutdown releases it
    // while those widgets still exist.
    colorDrawer_ = std::make_unique<TColorDrawer>(
        MapImage->Bitmap, MapImage->LayerBitmap(mapOverlayLayer_), BarImage->Bitmap,
        [](TBitmap32& bitmap, std::string_view name) { LoadResourcePng(bitmap, name); });
    colorDrawer_->OnRgbChange = [this](TColorDrawer*) { ColorDrawerRgbChange(); };
    colorDrawer_->OnHsvChange = [this](TColorDrawer*) { ColorDrawerHsvChange(); };
    colorDrawer_->OnCursorChange = [this](TColorDrawer*) { ColorDrawerCursorChange(); };
    colorDrawer_->OnColorChange = [this](TColorDrawer*) { ColorDrawerColorChange(); };
    // The areas are bits that can be combined, so each one is tested separately and only the
    // changed parts are invalidated.
    colorDrawer_->OnBitmapChange = [this](TColorDrawer*, unsigned areas) {
        if (areas & daMap)
            MapImage->InvalidateBitmap();
        if (areas & daOverlay)
            MapImage->InvalidateLayer(mapOverlayLayer_);
        if (areas & daBar)
            BarImage->InvalidateBitmap();
    };
    // The drawer painted its first mode before the events were attached.
    MapImage->update();
    BarImage->update();
}

void TSelectColorPage::LoadSettings(TMyIniFile& store)
{
    model_->Notation = std::uint8_t(ReadSetting(store, settings::ColorMode));
    model_->Alpha = ReadSetting(store, settings::ColorAlpha);
    model_->Color = BgrColor(ReadSetting(store, settings::ColorValue));
    storedColor_ = BgrColor(ReadSetting(store, settings::ColorValue2));
    history_ = TColorHistory::FromText(ReadSetting(store, settings::ColorHistory));
    // Records the values as the store holds them. The history is taken as its stored text, not
    // converted back from history_.
    written_ = {model_->Color, storedColor_, model_->Notation, model_->Alpha, ReadSetting(store, settings::ColorHistory)};
    Shape_Color1->SetColor(model_->Color);
    Shape_Color2->SetColor(storedColor_);
    colorDrawer_->SetColor(ToColor32(model_->Color));
    // Called directly because the drawer reports nothing when the loaded color is the one it
    // already has; the box would then stay without its text.
    FillColorList(true);
    ShowHistory();
    UpdateContrast();
    // From here on, what the user does is remembered.
    store_ = &store;
}

void TSelectColorPage::SetColorInUpperCase(bool upper)
{
    model_->UpperCase = upper;
    // Passing true also rewrites the box in the remembered notation, so the new letter case shows
    // at once.
    FillColorList(true);
}

void TSelectColorPage::Shutdown()
{
    // Closing the window moves the focus and writes the fields; none of that may reach the
    // renderer once it is gone, and a pick under way gives back the cursor and the mouse.
    if (!colorDrawer_)
        return;
    // Must come first. Ending a pick can run ShowDrawerColor, which reads the drawer, and
    // PickEnded sets editChangeAttached_ to true, which would undo the detaching below.
    if (pipette_)
        pipette_->CancelPick();
    for (QLineEdit* edit : {Edit_H, Edit_S, Edit_V, Edit_R, Edit_G, Edit_B})
        if (edit)
            edit->removeEventFilter(this);
    // With the drawer gone, a late text change would make Edit_Change call a setter through a null
    // pointer. The filters removed above do the same for late focus and key events.
    editChangeAttached_ = false;
    comboChangeAttached_ = false;
    colorDrawer_.reset();
    // The color shown as the window goes is the one the next start shows.
    WriteColorSettings();
    store_ = nullptr;
}

TColorPageModel& TSelectColorPage::Model() const
{
    return *model_;
}

BgrColor TSelectColorPage::CurrentColor() const
{
    return model_->Color;
}

std::uint8_t TSelectColorPage::SelectedNotation() const
{
    return model_->Notation;
}

QString TSelectColorPage::AlphaText() const
{
    return QString::fromStdString(model_->Alpha);
}

void TSelectColorPage::SetStoredColor(BgrColor c)
{
    // The current color and the drawer do not change; ColorShown is needed because the contrast
    // depends on both swatches.
    storedColor_ = c;
    Shape_Color2->SetColor(c);
    ColorShown();
}

// ---- the color texts ----

void TSelectColorPage::FillColorList(bool SelectRemembered)
{
    // The model goes first: ShowColorList copies its ListItems and reads its Notation.
    model_->FillColorList(SelectRemembered);
    ShowColorList(SelectRemembered);
}

void TSelectColorPage::ShowColorList(bool SelectRemembered)
{
    // The former state is put back at the end, not simply true, because this can run while the box
    // is already detached.
    const bool attached = comboChangeAttached_;
    comboChangeAttached_ = false;
    QLineEdit* edit = ComboBox_Color->lineEdit();
    // clear() and the first added item change the edit field, so text, caret and selection are
    // saved before the rebuild.
    const QString text = edit->text();
    const int cursor = edit->cursorPosition();
    const int selStart = edit->selectionStart();
    const int selLength = int(edit->selectedText().size());

    ComboBox_Color->setUpdatesEnabled(false);
    ComboBox_Color->clear();
    // The notation number is also the item's index, which is why Notation can be passed to
    // setCurrentIndex below.
    for (int id = 0; id < kAllNotationCount; ++id)
        ComboBox_Color->addItem(QString::fromStdString(model_->ListItems[std::size_t(id)]), id);
    // Qt makes the first item added to an empty box the current one. Without this reset the box
    // would select notation 0 whatever the text is.
    ComboBox_Color->setCurrentIndex(-1);
    // The drop-down list is as wide as its longest item needs, wider than the box if it must.
    QAbstractItemView* list = ComboBox_Color->view();
    int listWidth = list->sizeHintForColumn(0) + 2 * list->frameWidth();
    // The scroll bar appears only when there are more items than the list shows at once, and it
    // would otherwise cover the ends of the longest texts.
    if (ComboBox_Color->count() > ComboBox_Color->maxVisibleItems())
        listWidth += list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
    list->setMinimumWidth(listWidth);
    // Rebuilding the items keeps what the edit field shows, its caret and its selection.
    edit->setText(text);
    // selectionStart is -1 when nothing is selected. The caret is set only in that case, since
    // moving it would drop a selection.
    if (selStart >= 0 && selLength > 0)
        edit->setSelection(selStart, selLength);
    else
        edit->setCursorPosition(cursor);
    // The model put the remembered item's text in the box; the box shows that item.
    if (SelectRemembered && model_->Notation < kAllNotationCount)
        ComboBox_Color->setCurrentIndex(model_->Notation);
    ComboBox_Color->setUpdatesEnabled(true);
    comboChangeAttached_ = attached;
    // The box's change signal was ignored during the rebuild, so the model's copy of the text is
    // brought up to date by hand.
    model_->Combo = ComboBox_Color->currentText().toStdString();
    if (SelectRemembered && model_->Notation < kAllNotationCount)
        SetColorMark(TColorMark::None);  // the box shows a color's text again
    ColorShown();
}

void TSelectColorPage::SetComboTextQuietly(const QString& text)
{
    // setEditText emits editTextChanged like typing does. Restoring the saved flag keeps a caller
    // that had detached the box detached.
    const bool attached = comboChangeAttached_;
    comboChangeAttached_ = false;
    ComboBox_Color->setEditText(text);
    comboChangeAttached_ = attached;
}

bool TSelectColorPage::ParseColorText(const QString& Text, bool UpdateComboText)
{
    // The model may hold older text, for instance when the color comes from elsewhere, so it gets
    // the box's text before parsing.
    model_->Combo = ComboBox_Color->currentText().toStdString();
    TColorTextInfo info;
    // A recognized color reaches the swatch and the drawer during this call, through the overrides
    // in TModel; what follows only sets the mark and the contrast.
    const bool ok = huebench::ParseAnyColorText(*model_, Text.toStdString(), UpdateComboText, &info);
    if (ok) {
        SetColorMark(info.OutOfGamut ? TColorMark::OutOfGamut : TColorMark::None);
        // The classic notations set the alpha text after the color; the contrast takes it now.
        ColorShown();
    } else if (!UpdateComboText) {
        // Typed text: the box says that it holds no color, and why. (Text from elsewhere that is
        // no color leaves the box alone.)
        markError_ = info.Error;
        // An empty box is not treated as a mistake and carries no mark; other errors get one with
        // their reason.
        if (info.Error == TCssError::Empty)
            SetColorMark(TColorMark::None);
        else
            SetColorMark(TColorMark::NotAColor, CssErrorHint(info.Error));
    }
    return ok;
}

void TSelectColorPage::ApplyModelColor(BgrColor c)
{
    // The model holds the new color and its rebuilt list; the controls follow.
    Shape_Color1->SetColor(c);
    colorDrawer_->SetColor(ToColor32(c));
    // Passing false keeps the user's own spelling: after typing #f00 the items show the new red,
    // but the box still reads #f00.
    ShowColorList(false);
}

void TSelectColorPage::ComboBox_ColorChange()
{
    const QString text = ComboBox_Color->currentText();
    model_->Combo = text.toStdString();
    // Text equal to a list item selects that item's notation and needs no parsing. Other text is
    // parsed with false, so the box is not rewritten under the caret.
    if (model_->SelectTypedItem(model_->Combo)) {
        SetColorMark(TColorMark::None);
        ColorShown();  // the notation is remembered too
    } else {
        ParseColorText(text, false);
    }
}

void TSelectColorPage::Button_ClipboardClick()
{
    // Exactly what the box shows, typed text included; it is not read as a color.
    QGuiApplication::clipboard()->setText(ComboBox_Color->currentText());
    // Copying counts as keeping the color, without the waiting time. If the box holds text that is
    // no color, that text is copied but the last valid color is remembered.
    RememberCurrentColor();
}

// ---- the drawer's events ----

void TSelectColorPage::ColorDrawerRgbChange()
{
    // Each write runs Edit_Change while the fields are attached. The drawer already holds all
    // three new values, so each setter gets the value it has and the loop ends there.
    Edit_R->setText(QString::number(colorDrawer_->R));
    Edit_G->setText(QString::number(colorDrawer_->G));
    Edit_B->setText(QString::number(colorDrawer_->B));
}

void TSelectColorPage::ColorDrawerHsvChange()
{
    Edit_H->setText(QString::number(colorDrawer_->H));
    Edit_S->setText(QString::number(colorDrawer_->S));
    Edit_V->setText(QString::number(colorDrawer_->V));
}

void TSelectColorPage::ColorDrawerCursorChange()
{
    // The same placement as in the mouse handlers, so the cursors do not jump between a drag and a
    // color set by number or text.
    MapImage->SetLayerLocation(mapCursorLayer_, QRect(colorDrawer_->MapX, colorDrawer_->MapY, 15, 15));
    BarImage->SetLayerLocation(barCursorLayer_, QRect(0, colorDrawer_->BarPos + 3, 40, 9));
}

void TSelectColorPage::ColorDrawerColorChange()
{
    // The list is built from the model's color, so this assignment must precede FillColorList.
    // Passing true replaces the text in the box with the new color in the remembered notation.
    model_->Color = ToBgrColor(colorDrawer_->GetColor());
    Shape_Color1->SetColor(model_->Color);
    FillColorList(true);
}

// ---- swatches ----

void TSelectColorPage::Shape_Color1DblClick()
{
    SetStoredColor(model_->Color);
}

void TSelectColorPage::Shape_Color2DblClick()
{
    model_->Color = storedColor_;
    Shape_Color1->SetColor(model_->Color);
    colorDrawer_->SetColor(ToColor32(model_->Color));
    // Needed even when both swatches are equal: the drawer then reports nothing, but text left in
    // the box still gives way to the color's own.
    FillColorList(true);
}

bool TSelectColorPage::Shape_ColorDragOver(TColorShape* Sender, QObject* Source)
{
    // Only the other swatch is accepted as a source; a swatch dropped on itself or any foreign
    // object is refused.
    return (Sender == Shape_Color2 && Source == Shape_Color1) ||
           (Sender == Shape_Color1 && Source == Shape_Color2);
}

void TSelectColorPage::Shape_ColorDragDrop(TColorShape* Sender, QObject* Source)
{
    if (!Shape_ColorDragOver(Sender, Source))
        return;
    // A drop does what a double click on the source swatch does: dropping the upper one on the
    // lower stores the current color, and the reverse brings the stored color back.
    if (Sender == Shape_Color2)
        Shape_Color1DblClick();
    else
        Shape_Color2DblClick();
}

// ---- the pipette ----

void TSelectColorPage::PickStarted()
{
    // Writing the fields during the pick must not reach the drawer.
    editChangeAttached_ = false;
}

void TSelectColorPage::ShowDrawerColor()
{
    // Undoes what ShowPickedColor showed: the drawer was not told of the picked color, so its
    // values are still those from before the pick. The last call also returns the model to them.
    ColorDrawerRgbChange();
    ColorDrawerHsvChange();
    ColorDrawerColorChange();
}

void TSelectColorPage::ShowPickedColor(BgrColor c)
{
    model_->Color = c;
    Shape_Color1->SetColor(c);
    const std::uint8_t r = RedOf(c), g = GreenOf(c), b = BlueOf(c);
    Edit_R->setText(QString::number(r));
    Edit_G->setText(QString::number(g));
    Edit_B->setText(QString::number(b));
    // Computed here and not read from the drawer, which still holds the color from before the
    // pick.
    const THsv hsv = RgbToHsv(r, g, b);
    Edit_H->setText(QString::number(hsv.H));
    Edit_S->setText(QString::number(hsv.S));
    Edit_V->setText(QString::number(hsv.V));
    FillColorList(true);
}

void TSelectColorPage::PickEnded(bool moved, bool cancelled)
{
    // Without a move there is nothing to settle. After one, a cancelled pick shows the drawer's
    // old color again, and a completed pick hands the model's color to the drawer.
    if (moved) {
        if (cancelled)
            ShowDrawerColor();
        else
            colorDrawer_->SetColor(ToColor32(model_->Color));
    }
    // Set last, so that the field texts written above, directly or by the drawer's events, do not
    // go back to the drawer as input.
    editChangeAttached_ = true;
}

}  // namespace huebench
