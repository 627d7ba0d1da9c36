#pragma once
// "Stock Ticker Edit": font and effects of a stock ticker on a live sample,
// its text (one packet per line), step, delay, offset and background colour,
// with the sample run and stopped on request.
#include "editor/dialogs/formatdialog.h"
#include "render/effecttypes.h"

#include <QTimer>

class QPlainTextEdit;
class QPushButton;
class QSpinBox;

namespace zp {

struct TEditRequest;
class TStockTickerDisplay;

class TStockTickerEditDialog : public TFormatDialog {
    Q_OBJECT
public:
    explicit TStockTickerEditDialog(QWidget *parent = nullptr);

    void ReadElement(const TStockTickerDisplay &element);
    // The item, delay, offset, step and background colour into the element.
    void WriteElement(TStockTickerDisplay &element) const;

    TStockTickerDisplay *TickerSample() const;
    // Whether anything differs from what the dialog was opened with.
    bool Changed() const;

    // Puts the sample into view mode, where it scrolls, or back into layout mode.
    void SetRunning(bool running);
    bool Running() const;
    // The item to and from the program's clipboard.
    void CopyItem();
    void PasteItem();

    QPlainTextEdit *CaptionEdit() const { return fCaption; }
    QSpinBox *StepBox() const { return fStep; }
    QSpinBox *DelayBox() const { return fDelay; }
    QSpinBox *OffsetBox() const { return fOffset; }
    QPushButton *BackgroundButton() const { return fBackground; }
    QPushButton *RunButton() const { return fRun; }
    QAction *CopyAction() const { return fCopy; }
    QAction *PasteAction() const { return fPaste; }

protected:
    bool CanCancel() override;

private:
    QString State() const;
    void ShowCaption();
    void SampleChanged();

    QPlainTextEdit *fCaption = nullptr;
    QSpinBox *fStep = nullptr;
    QSpinBox *fDelay = nullptr;
    QSpinBox *fOffset = nullptr;
    QPushButton *fBackground = nullptr;
    QPushButton *fRun = nullptr;
    QAction *fCopy = nullptr;
    QAction *fPaste = nullptr;
    // The panel's timer pass for the running sample (refills its packets).
    QTimer fPanelTimer;
    QString fOrgState;
};

// The edit command's entry for a stock ticker.
bool EditStockTicker(TEditRequest &request);

} // namespace zp
