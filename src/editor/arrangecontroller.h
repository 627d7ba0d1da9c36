#pragma once
// The clipboard and arrange commands on the design: Cut, Copy and Paste,
// bring to front, send to back, hide, the Elements menu ("&Show All", each
// element shown or hidden, "&Change Order"). Each owns its action; every
// change goes to the document as an operation.
#include <QObject>
#include <QString>

#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace zp {

class TBaseDisplay;
class TDesignDocument;
class TOrderDialog;
class TSelectionController;

class TArrangeController : public QObject {
    Q_OBJECT
public:
    TArrangeController(TDesignDocument &document, TSelectionController &selection, QWidget *window);

    QAction *CutAction() const { return fCutAct; }
    QAction *CopyAction() const { return fCopyAct; }
    QAction *PasteAction() const { return fPasteAct; }
    QAction *ShowAllAction() const { return fShowAllAct; }
    QAction *ChangeOrderAction() const { return fChangeOrderAct; }

    // After a change the window updates its buttons.
    std::function<void()> ButtonsChanged;

    void CopyBtnClick();
    void CutBtnClick();
    void PasteBtnClick();
    void BringToFront1Click();
    void SendToBack1Click();
    void Hide1Click();
    void ShowAllClick();
    void ChangeOrderClick();
    // Fills the Elements menu as it opens: one checkable entry per element,
    // front first, after "&Show All" and "&Change Order".
    void ElementsClick(QMenu &menu);
    // "Name  L = 1 ML =  F = D"
    static QString ElementListLine(const TBaseDisplay *element);

private:
    void Changed();

    TDesignDocument &fDocument;
    TSelectionController &fSelection;
    QWidget *fWindow;
    QAction *fCutAct = nullptr;
    QAction *fCopyAct = nullptr;
    QAction *fPasteAct = nullptr;
    QAction *fShowAllAct = nullptr;
    QAction *fChangeOrderAct = nullptr;
};

} // namespace zp
