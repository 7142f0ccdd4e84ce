#pragma once
// The options of one WebP or AVIF save, in the manner of the JPEG options: quality 1..100 on a
// track bar beside a number box, and for WebP lossless (which sets the quality aside). The caller
// presets the choices and reads them after OK; the controls are found by their object names.
#include <QDialog>

namespace huebench {

enum class TQualityFormat { Webp, Avif };

class TForm_QualityOptions : public QDialog {
    Q_OBJECT
public:
    TForm_QualityOptions(TQualityFormat format, QWidget* parent = nullptr);

    int Quality() const;
    void SetQuality(int quality);
    // Always false for AVIF.
    bool Lossless() const;
    void SetLossless(bool lossless);

private:
    void UpdateQualityEnabled();
};

}  // namespace huebench
