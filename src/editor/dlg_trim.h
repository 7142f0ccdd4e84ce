#pragma once
// The Trim dialog: which border color goes. Made for one use; reads its setting when made and
// writes it only when closed with OK.
#include "imaging/operations.h"

#include <QDialog>

class QPushButton;
class QRadioButton;

namespace huebench {

class TMyIniFile;

class TForm_Trim : public QDialog {
    Q_OBJECT
public:
    explicit TForm_Trim(TMyIniFile& store, QWidget* parent = nullptr);

    // The checked option as a trim mode.
    TTrimMode TrimMode() const;

    void RadioButtonDblClick();
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QRadioButton* RadioButton_Transparent = nullptr;
    QRadioButton* RadioButton_TopLeft = nullptr;
    QRadioButton* RadioButton_BottomRight = nullptr;
    QPushButton* Button_OK = nullptr;
    QPushButton* Button_Cancel = nullptr;

    void FormCreate();
    void FormClose(int result);

    TMyIniFile& store_;
};

}  // namespace huebench
