#pragma once
// The JPEG options of one save: quality 1..100 on a track bar kept in step with a number box, and
// progressive encoding. The caller presets both and reads them after OK.
#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

namespace huebench {

class TForm_JpegOptions : public QDialog {
    Q_OBJECT
public:
    explicit TForm_JpegOptions(QWidget* parent = nullptr);
    ~TForm_JpegOptions() override;

    int Quality() const;
    void SetQuality(int quality);
    bool Progressive() const;
    void SetProgressive(bool progressive);

    // ---- handlers ----
    void TrackBar_QualityChange();
    void Edit_QualityChange();
    // Returns whether the key was used (Up and Down).
    bool Edit_QualityKeyDown(int key);
    // Whether a typed character passes.
    bool Edit_QualityKeyPress(const QString& typed) const;
    void TrackBar_QualityMouseWheel(QObject* sender, int delta);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* Label_BestCompression = nullptr;
    QLabel* Label_BestQuality = nullptr;
    QSlider* TrackBar_Quality = nullptr;
    QLineEdit* Edit_Quality = nullptr;
    QCheckBox* CheckBox_ProgressiveEncoding = nullptr;
    QPushButton* Button_OK = nullptr;
    QPushButton* Button_Cancel = nullptr;

    void FormCreate();
};

}  // namespace huebench
