#pragma once
// "Direction Display Edit": the four pictures of a direction display
// (stationary, down, up, both), the signal it follows and the scan slots at
// which it is not shown.
#include "surface/arrowdisplay.h"

#include <QDialog>
#include <QFrame>
#include <QImage>

#include <array>
#include <functional>

class QAction;
class QLabel;
class QMenu;
class QLineEdit;
class QRadioButton;

namespace zp {

struct TEditRequest;
class TMasterPanel;

// One picture slot: shows its picture scaled down to fit, "<empty>" without
// one, or the file name of a file that could not be loaded.
class TPictureSlot : public QFrame {
    Q_OBJECT
public:
    explicit TPictureSlot(QWidget *parent = nullptr);
    QString Shown() const { return fShown; } // "<empty>", a file name, or empty while a picture shows
    const QImage &Picture() const { return fPicture; }
    void ShowPicture(const QImage &picture);
    void ShowText(const QString &text);
    QSize sizeHint() const override { return QSize(110, 110); }

signals:
    void loadRequested();
    void menuRequested(QPoint globalPos);
    void fileDropped(const QString &path);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    QImage fPicture;
    QString fShown;
};

class TTravelGraphicDialog : public QDialog {
    Q_OBJECT
public:
    explicit TTravelGraphicDialog(QWidget *parent = nullptr);

    // Fills the dialog from the element; relative picture names resolve
    // against the panel's picture folder.
    void ReadElement(const TArrowDisplay &element, const TMasterPanel *panel);
    // The references, the signal flag and the hidden slots into the element,
    // then directions 0 and 1 so that it shows its new down picture.
    void WriteElement(TArrowDisplay &element) const;

    // Loads a file into slot i (0 stationary, 1 down, 2 up, 3 both). A
    // leading "~" is dropped. checkCodec: the user chose the file.
    void LoadSlot(int i, const QString &path, bool checkCodec = true);
    void ClearSlot(int i);
    // Asks for a file and loads it into slot i.
    void ChooseSlotFile(int i);
    // Refuses hidden slots that are not slot numbers, keeping the dialog open.
    void accept() override;

    const TArrowDisplay::TImageNames &ImageNames() const { return fNames; }
    TPictureSlot *Slot(int i) const { return fSlots[std::size_t(i)]; }
    QRadioButton *TravelingButton() const { return fTraveling; }
    QRadioButton *ArrivalButton() const { return fArrival; }
    QLineEdit *NoDisplayEdit() const { return fNoDisplay; }
    QString InitialDir() const { return fInitialDir; }

    // The codec check run on each file the user picks (its warnings are the
    // point; the result is not used). Without a media-information reader it
    // accepts every file.
    static std::function<bool(const QString &fileName, bool showWarnings)> VideoCodecCheck;

    // Popup menus of the slots: the chosen action or none. Tests replace it.
    std::function<QAction *(QMenu &, QPoint)> PopupExec;

private:
    QString Resolve(const QString &path) const;

    std::array<TPictureSlot *, TArrowDisplay::ImageCount> fSlots{};
    TArrowDisplay::TImageNames fNames;
    QRadioButton *fTraveling = nullptr;
    QRadioButton *fArrival = nullptr;
    QLineEdit *fNoDisplay = nullptr;
    QString fInitialDir;
    QString fPictureFolder;
};

// The edit command's entry for a direction display.
bool EditTravelGraphic(TEditRequest &request);

} // namespace zp
