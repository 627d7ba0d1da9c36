#pragma once
// The About box: product name, full version text, legal and comment lines,
// and the size and date of the program file.
#include <QDialog>
#include <QString>

class QLabel;

namespace zp {

// "Zephra PI Designer"
QString ProductName();
// "V1.8.0.17"; the full text written into every saved layout is
// TMasterPanel::ProgramVersionText().
QString ProductVersion();

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget *parent = nullptr);

    // The program file's size in bytes, or "Error" when it cannot be found.
    static QString FileSizeText(const QString &path);
    // The file's date as "mmm d, yyyy, hh:nn:ss ", empty when it cannot be found.
    static QString FileDateText(const QString &path);

private:
    QLabel *fSize = nullptr;
    QLabel *fDate = nullptr;
};

} // namespace zp
