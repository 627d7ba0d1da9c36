#pragma once
// "Customize Time Display": one line's date-time pattern typed by hand, with
// the current time shown as that pattern lays it out.
#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;

namespace zp {

class TCustLineDlg : public QDialog {
    Q_OBJECT
public:
    explicit TCustLineDlg(QWidget *parent = nullptr);

    // The text a line shows instead of the time when its pattern holds "bbbb".
    static QString BootCountText() { return QStringLiteral("bcount"); }
    // What the sample shows for a mask at the clock's current time.
    static QString SampleText(const QString &mask);

    void SetMask(const QString &mask);
    QString Mask() const;
    QLineEdit *MaskEdit() const { return fMask; }
    QLabel *SampleLabel() const { return fSample; }

private:
    void MaskChanged();

    QLineEdit *fMask;
    QLabel *fSample;
};

} // namespace zp
