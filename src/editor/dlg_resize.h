#pragma once
// The Resize dialog: the new size in pixels or percent, the proportion lock and the resampling
// kernel. Made for one use; reads its settings when made and writes them only when closed with OK.
#include "editor/resize_rules.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace huebench {

class TMyIniFile;

class TForm_Resize : public QDialog {
    Q_OBJECT
public:
    explicit TForm_Resize(TMyIniFile& store, QWidget* parent = nullptr);

    // The image's size, set before the dialog is shown (the base for percentages and proportions).
    void SetImageSize(int width, int height)
    {
        NewWidth_ = width;
        NewHeight_ = height;
    }
    // After OK, the new size.
    int NewWidth() const { return NewWidth_; }
    int NewHeight() const { return NewHeight_; }

    // The kernel of the chosen entry.
    const TKernelInfo* Resampler() const;
    TResizeUnit Unit() const;
    char DecimalSeparator() const;

    // ---- handlers ----
    void FormShow();
    void ShowSizeValues();
    void ComboBox_WidthUnitsChange();
    void ComboBox_HeightUnitsChange();
    void CheckBox_ConstraintProportionsChange();
    void Edit_WidthChange();
    void Edit_HeightChange();
    // Up and Down; returns whether the key was used.
    bool Edit_WidthKeyDown(QLineEdit* box, int key);
    // The character a typed one becomes: itself, the decimal separator, or nothing (dropped).
    QString Edit_WidthKeyPress(const QString& typed) const;
    void EditMouseWheel(QLineEdit* box, int delta);
    // OK is refused while a box holds no valid size: that box gets the focus and a message says
    // why (below one pixel, beyond the largest image the program holds, not a number).
    bool FormCloseQuery();
    static QString RefusalMessage(const TResizeRequest& request);
    // The last refusal's message (empty when OK went through).
    QString LastRefusal() const { return lastRefusal_; }

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* Edit_Width = nullptr;
    QLineEdit* Edit_Height = nullptr;
    QComboBox* ComboBox_WidthUnits = nullptr;
    QComboBox* ComboBox_HeightUnits = nullptr;
    QCheckBox* CheckBox_ConstraintProportions = nullptr;
    QComboBox* ComboBox_Resampler = nullptr;
    QPushButton* Button_OK = nullptr;
    QPushButton* Button_Cancel = nullptr;

    void FormCreate();
    void FollowOtherSide(QLineEdit* typed, QLineEdit* other, int side, int otherSide);

    void ShowRefusal(const QString& message);

    TMyIniFile& store_;
    int NewWidth_ = 0;
    int NewHeight_ = 0;
    QString lastRefusal_;
    QLabel* Label_Width = nullptr;
    QLabel* Label_Height = nullptr;
    QLabel* Label_Resampling = nullptr;
};

}  // namespace huebench
