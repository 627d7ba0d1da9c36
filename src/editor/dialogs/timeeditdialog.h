#pragma once
// "Scheduled Message Edit ": the list editor for a message display's
// scheduled messages, each edited together with its four time periods. A
// number box picks the message; unused messages below used ones are removed
// when the editor opens and when it closes with OK.
#include "editor/dialogs/numberedlisteditdialog.h"

#include <functional>
#include <memory>

class QComboBox;

namespace zp {

class TTimePeriodCollection;
class TTimePeriodTabs;

class TTimeEditDialog : public TNumberedListEditDialog {
    Q_OBJECT
public:
    static constexpr int SnapshotPeriods = 400;

    explicit TTimeEditDialog(QWidget *parent = nullptr);
    ~TTimeEditDialog() override;

    // A movie's length in milliseconds, or a negative number when it is not
    // known. Nothing in the media side measures movies yet, so by default the
    // length is never known and "Duration:" stays as it is.
    static std::function<qint64(const QString &fileName)> MovieLength;

    // A copy of the periods, and the snapshot again with them.
    void SetTPList(const TTimePeriodCollection &periods);
    // After OK: the periods, the shown one stored.
    const TTimePeriodCollection &TPList();

    // Messages without text and without a valid period below a used message
    // are removed, the following ones moving down with their periods; the
    // highest reachable message becomes the highest used one + 1.
    void RemoveUnusedMessages();

    // Copy, Cut and Paste move a message and its four periods together.
    void CopyItem() override;
    void CutItem() override;
    void PasteItem(bool insert) override;

    void accept() override;

    TTimePeriodTabs *PeriodTabs() const { return fPeriodTabs; }
    QComboBox *EffectStyleBox() const { return fEffectStyle; }
    QComboBox *ColourSchemeBox() const { return fColourScheme; }

protected:
    void StoreItem() override;
    void ShowItem(int n) override;
    QString ListSnapshot() const override;
    void PictureInserted(const QString &fileName) override;
    void showEvent(QShowEvent *event) override;

private:
    void ShowPresets();

    std::unique_ptr<TTimePeriodCollection> fTPList;
    TTimePeriodTabs *fPeriodTabs = nullptr;
    QComboBox *fEffectStyle = nullptr;
    QComboBox *fColourScheme = nullptr;
    bool fTidiedOnShow = false;
};

} // namespace zp
