#pragma once
// "Time Display Edit": the font and effects of a time/date element, the
// patterns of its two lines chosen from a list of patterns (each shown with
// the current time), and its time zone - all on a live sample element.
#include "editor/dialogs/formatdialog.h"

#include <QDateTime>
#include <QStringList>

class QListWidget;
class QPushButton;

namespace zp {

class TTimeDateDisplay;
struct TEditRequest;

class TTimeDspDialog : public TFormatDialog {
    Q_OBJECT
public:
    explicit TTimeDspDialog(QWidget *parent = nullptr);
    ~TTimeDspDialog() override;

    // The patterns every dialog offers, the empty one first.
    static const QStringList &StandardPatterns();
    // A list entry: the time laid out by the pattern, then the pattern in
    // brackets; "blank" for the empty pattern.
    static QString EntryText(const QString &pattern, const QDateTime &now);

    // ---- Filling and reading back ----
    // The element's item, size, patterns and zone.
    void ReadElement(const TTimeDateDisplay &element);
    // The element takes the item, the zone and both patterns.
    void WriteElement(TTimeDateDisplay &element) const;

    TTimeDateDisplay &Sample() { return *fSample; }
    const QStringList &Patterns() const { return fPatterns; }
    QListWidget *FirstLineList() const { return fFirstList; }
    QListWidget *SecondLineList() const { return fSecondList; }

    // ---- Commands ----
    void CustomizeFirstLine();
    void CustomizeSecondLine();
    void EditTimeZone();
    // What the dialog does when it becomes active: the sample shows the
    // current time, the lists are laid out anew at that time.
    void Activated();

protected:
    bool event(QEvent *e) override;

private:
    void AddPattern(const QString &pattern);
    void FillLists();
    void SelectPatterns();
    void Customize(bool firstLine);
    void LineChosen(bool firstLine);

    TTimeDateDisplay *fSample; // owned by the sample panel
    QStringList fPatterns;
    QListWidget *fFirstList;
    QListWidget *fSecondList;
    QPushButton *fFirstCustomize;
    QPushButton *fSecondCustomize;
    bool fFilling = false;
};

// The edit command for a time/date element: the dialog filled from the
// element over the design under it; on OK the element takes what was edited.
bool EditTimeDisplay(TEditRequest &request);

} // namespace zp
