#pragma once
// What the message list editors share: the editor's own copy of an element's
// list, a live preview of the shown item over the element's background piece,
// the font tool bar, item navigation, storing and showing items, Link to
// Default, picture insertion (tool, menu, drop) and Save Image, the item
// clipboard commands, change detection and the closing questions.
//
// Derived editors override the virtual hooks below; everything else is the
// same for all of them.
#include "render/effecttypes.h"

#include <QDialog>
#include <QImage>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QToolBar;
class QVBoxLayout;

namespace zp {

class TBaseDisplay;
class TDispDataList;
class TDispDataItem;
class TFontToolBar;
class TSamplePanel;

// Bit of an item's ExtraFlags: the item is drawn like item 0 with its label.
inline constexpr std::uint32_t efLinkedToDefault = 0x4000;

class TListEditDialog : public QDialog {
    Q_OBJECT
public:
    // maxCapacity: the most items the editor's list can hold (252 for the item
    // editor, 151 for the scheduled and generic editors).
    explicit TListEditDialog(int maxCapacity, QWidget *parent = nullptr);
    ~TListEditDialog() override;

    // The codec check run on a movie file before it is inserted: true when the
    // file is acceptable (the result is not used, its warnings are the point).
    // Until the media side has a check this hook lets every file pass.
    static std::function<bool(const QString &fileName, bool showWarnings)> VideoCodecCheck;

    // ---- What the caller writes before showing the editor ----
    void SetEditWidth(int value);
    void SetEditHeight(int value);
    int EditWidth() const { return fEditWidth; }
    int EditHeight() const { return fEditHeight; }
    void SetEditFont(const TItemFont &value);
    void SetImageBkgnd(const QImage &value);
    void SetWordWrap(bool value);
    void SetMinItem(int value);
    int MinItem() const { return fMinItem; }
    // Sets the list's capacity to value + 1 (at most the editor's capacity).
    virtual void SetMaxItem(int value);
    int MaxItem() const { return fMaxItem; }
    // The selector's labels, one a line; entry i belongs to item MinItem + i.
    virtual void SetFloorList(const QString &labels);
    void SetSelectorCaption(const QString &caption);
    // A copy of list; the snapshot for change detection; shows MinItem.
    virtual void SetDataList(const TDispDataList &list);
    // After OK: the edited list (derived editors apply their rules first).
    virtual const TDispDataList &DataList();
    // Navigation: limited to MinItem..capacity - 1; the shown item is stored first.
    void SetActiveItem(int n);
    int ActiveItem() const { return fActiveItem; }
    void SetControlFlags(std::uint32_t value);
    std::uint32_t ControlFlags() const { return fControlFlags; }
    void SetLinkVisible(bool value);
    void SetInitialDir(const QString &value) { fInitialDir = value; }
    QString InitialDir() const { return fInitialDir; }
    void SetCollectionDir(const QString &value) { fCollectionDir = value; }
    void SetFillList(const QString &value) { fFillList = value; }
    QString FillList() const { return fFillList; }
    // Sample text for the Test menu (shown only when set): the first "{1}" of
    // the text becomes this text while "Show Test Lines" is checked.
    void SetTestData(const QString &value);

    // ---- Commands ----
    void NextItem();
    void PreviousItem();
    virtual void CopyItem();
    virtual void CutItem();
    virtual void PasteItem(bool insert);
    // The picture file dialog, then InsertPictureFile.
    void InsertPicture();
    // Codec check for movies, size check against the element; the file becomes
    // the memo's first line. False when the picture was refused.
    bool InsertPictureFile(const QString &fileName);
    void SaveImage();
    void SetShowTestLines(bool value);
    void LinkToDefaultClick(bool checked);
    // Ok and "&Save and Exit".
    void SaveAndExit();
    // The Cancel button: asks before discarding changes.
    void CancelClick();
    // "E&xit", the close box and Escape: the close question.
    void reject() override;
    void accept() override;

    // True when the list differs from what the editor was opened with; the
    // program's clipboard is left as it was.
    bool ListChanged();

    // ---- Parts, for derived editors and tests ----
    TBaseDisplay &DispLabel() { return *fDispLabel; }
    TFontToolBar *FontBar() const { return fFontBar; }
    TSamplePanel *SamplePanel() const { return fSamplePanel; }
    QPlainTextEdit *Memo() const { return fMemo; }
    QComboBox *Selector() const { return fSelector; }
    QLabel *SelectorLabel() const { return fSelectorLabel; }
    QCheckBox *LinkBox() const { return fLinkBox; }
    QMenuBar *MenuBar() const { return fMenuBar; }
    // The font tool bar's bar, which also holds the editor's own commands.
    QToolBar *ToolBar() const { return fToolBar; }
    // The sunken panel with the sample (files dropped there are inserted).
    QWidget *PreviewArea() const { return fPreviewArea; }
    QAction *SaveImageAction() const { return fSaveImageAct; }
    QMenu *EditMenu() const { return fEditMenu; }
    QMenu *ItemMenu() const { return fItemMenu; }
    QMenu *TestMenu() const { return fTestMenu; }
    QAction *PasteInsertAction() const { return fPasteInsertAct; }
    QAction *PasteAction() const { return fPasteAct; }
    const TDispDataList &List() const { return *fDataList; }
    // The trimmed selector label of item n (empty when it has none).
    QString ItemLabel(int n) const;
    // The memo's text with CR LF line breaks, as items keep it.
    QString MemoText() const;

protected:
    // ---- Hooks for derived editors ----
    // Shown item -> list; the time editor also stores the item's periods.
    virtual void StoreItem();
    // List -> preview, memo and controls.
    virtual void ShowItem(int n);
    // Puts the selector (or a derived editor's number box) on item n.
    virtual void ShowSelection(int n);
    // The text compared to see whether anything changed (the item editor:
    // the clipboard text of the whole list).
    virtual QString ListSnapshot() const;
    // After a picture went into the memo (the time editor takes the movie's length).
    virtual void PictureInserted(const QString &fileName) { Q_UNUSED(fileName); }
    // Page Up/Page Down and their modifiers; true when used.
    virtual bool PageKey(int key, Qt::KeyboardModifiers modifiers);

    // Refreshes every control from the preview (after showing an item or a
    // change made through the tool bar).
    void RefreshControls();
    // Builds the list again with capacity maxItem + 1, keeping the items.
    void ResizeList(int capacity);
    void TakeSnapshot();
    TDispDataList &EditList() { return *fDataList; }
    QVBoxLayout *MainLayout() const { return fMainLayout; }
    // Row under the memo where derived editors put their own controls.
    QGridLayout *FieldGrid() const { return fFieldGrid; }

    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

    int fMaxCapacity;
    std::unique_ptr<TDispDataList> fDataList;
    int fActiveItem = -1;
    int fMinItem = 0;
    int fMaxItem = 0;
    QString fOrgDataStr;
    std::uint32_t fExtraFlags = 0;
    std::uint32_t fControlFlags = 0;
    bool fFirstTimeDefault = false;
    QString fInitialDir;
    QString fFillList;
    QString fCollectionDir;
    QString fTestData;
    TItemFont fEditFont;
    int fEditWidth = 100;
    int fEditHeight = 50;
    QImage fImageBkgnd;

private:
    void BuildWindow();
    void MemoChanged();
    void SelectorActivated(int index);
    void UpdateLinkBox();
    void UpdatePreviewSize();
    void SetMemoText(const QString &text);

    TBaseDisplay *fDispLabel = nullptr; // owned by the sample panel
    TSamplePanel *fSamplePanel = nullptr;
    TFontToolBar *fFontBar = nullptr;
    bool fLinkShown = false;
    bool fShowing = false; // controls are being filled from the list
    bool fShowTestLines = false;

    QVBoxLayout *fMainLayout = nullptr;
    QMenuBar *fMenuBar = nullptr;
    QToolBar *fToolBar = nullptr;
    QWidget *fPreviewArea = nullptr;
    QLabel *fSelectorLabel = nullptr;
    QComboBox *fSelector = nullptr;
    QCheckBox *fLinkBox = nullptr;
    QPlainTextEdit *fMemo = nullptr;
    QGridLayout *fFieldGrid = nullptr;
    QMenu *fEditMenu = nullptr;
    QMenu *fItemMenu = nullptr;
    QMenu *fTestMenu = nullptr;
    QAction *fSaveImageAct = nullptr;
    QAction *fPasteAct = nullptr;
    QAction *fPasteInsertAct = nullptr;
    QAction *fTestLinesAct = nullptr;
};

} // namespace zp
