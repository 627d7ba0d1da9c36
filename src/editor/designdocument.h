#pragma once
// The design being edited, apart from any window: the master panel, its file
// names, the working folders of an opened collection, the commands that open,
// save, close and package it, and every change of the design. A change is an
// operation here: it asks whether editing is allowed, then pushes a command
// whose redo makes it. Questions and file choices go through the
// user-interface seam; the window follows the document through its signals.
#include "editor/commands/elementrecord.h"
#include "editor/commands/moveelements.h"
#include "packaging/collectionopener.h"
#include "surface/alignment.h"

#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace zp {

class TBaseDisplay;
class TLargeIniFile;
class TMasterPanel;
class TUndoHistory;
struct TDemoSettings;
struct TDesignSetup;
struct TElementProperties;

class TDesignDocument : public QObject {
    Q_OBJECT
public:
    explicit TDesignDocument(QObject *parent = nullptr);
    ~TDesignDocument() override;

    TMasterPanel *Panel() const { return fPanel.get(); }
    // The changes made, for undo and redo.
    TUndoHistory &History() const { return *fHistory; }

    // ---- Names ----
    QString DesignFilename() const { return fDesignFilename; }
    void SetDesignFilename(const QString &path) { fDesignFilename = path; }
    QString CollectionFilename() const { return fCollectionFilename; }
    // Anything but a ".zip" path clears the name.
    void SetCollectionFilename(const QString &path);
    // The collection when there is one, else the layout.
    QString DesColFilename() const;
    // Classifies path: a collection sets both names, anything else the layout.
    void SetDesColFilename(const QString &path);
    // Save is refused for a collection unwrapped from an installer.
    bool CanSave() const;
    // A collection cannot be collected again.
    bool CanCollect() const { return fCollectionFilename.isEmpty(); }
    TCollectionFolders &Folders() { return fFolders; }

    // ---- Document commands ----
    // The close question, then a new empty design.
    void FileNew();
    // The Open dialog, then OpenChosenFile.
    void FileOpen();
    // A file the user chose or dropped: layouts and collections open (after
    // the close question), anything else is refused with a message.
    void OpenChosenFile(const QString &path);
    void OpenDocument(const QString &path, bool askToSave);
    void ResetDesign();
    void OpenDesignFile(const QString &path);
    void LoadLayout(const QString &path);
    // A recovery copy left by a designer that did not end normally, opened as
    // the design it was taken from (original: its layout file, or empty for a
    // design never saved). The design stays modified until saved.
    void RecoverFrom(const QString &copy, const QString &original);
    void WriteLayoutFile(const QString &path);
    void SaveDesign();
    // True when the design was written (false: cancelled or read-only).
    bool FileSave();
    bool FileSaveAs();
    bool IsDesignModified();
    // Whether there are changes since the design was opened, made or saved:
    // steps not undone back to that point, or a recovered design.
    bool Modified() const;
    // The question asked before the design goes: true when it may go.
    bool CloseQuery();
    // Lines equal, or equal once every double quote is removed.
    static bool LayoutLinesMatch(const QStringList &a, const QStringList &b);
    // The design made again from layout text (an undone change of the whole
    // design), keeping its names and picture folder.
    void RestoreLayoutBytes(const QByteArray &layout);

    // ---- Editing ----
    // The window's states: a locked design, or one in view state, is not edited.
    void SetLocked(bool locked) { fLocked = locked; }
    bool Locked() const { return fLocked; }
    void SetLayoutState(bool layout) { fLayoutState = layout; }
    bool InLayoutState() const { return fLayoutState; }
    // What a change touches decides what may refuse it: the lock holds the
    // elements' places and sizes and what is on the design; view state holds
    // everything drawn; the simulator's settings are open to both.
    enum class TEditScope {
        esLayout,   // place, delete, cut, paste, move, size, Properties, Design Setup, background
        esContent,  // an element's editor, the drawing order, hiding and showing
        esSettings, // demo properties, sample data
    };
    // The one check of every change: false, with the warnings shown, when
    // the scope is refused (locked: "Operation not allowed on a locked
    // design"; view state: "Must be in Layout mode to perform this operation").
    bool EditingAllowed(TEditScope scope = TEditScope::esLayout);

    // Each operation returns whether the design changed (nothing changes when
    // editing is not allowed). Elements are named by pointer into the panel.
    // A new element of className over band; null when none was made.
    TBaseDisplay *PlaceElement(const QString &className, const QRect &band);
    // The elements of a clipboard text, added in front ("Warning no elements
    // to Paste" when it holds none).
    std::vector<TBaseDisplay *> PasteElements(const QString &clipboardText);
    bool DeleteElements(const QString &text, const std::vector<TBaseDisplay *> &elements);
    // Elements to new bounds; moves of one non-zero run merge into one step.
    bool MoveElements(const QString &text, const std::vector<TElementBounds> &after, int run = 0);
    // Elements a drag of the frame has shown at new bounds: the step that
    // puts them there (before: where the drag found them).
    bool FinishDrag(const QString &text, const std::vector<TElementBounds> &before, int run);
    // An arrow key: by (dx, dy), one step per run of keys.
    bool NudgeElements(const std::vector<TBaseDisplay *> &elements, int dx, int dy);
    // A group moved by offset (the Position dialog).
    bool MoveGroup(const std::vector<TBaseDisplay *> &elements, QPoint offset);
    bool AlignElements(const std::vector<TBaseDisplay *> &elements, THorzAlign horz, TVertAlign vert);
    // The drawing order as given, back to front (a reordering of every element).
    bool ReorderElements(const QString &text, const std::vector<TBaseDisplay *> &backToFront);
    bool BringToFront(TBaseDisplay *element);
    bool SendToBack(TBaseDisplay *element);
    bool SetElementsHidden(const QString &text, const std::vector<TBaseDisplay *> &elements, bool hidden);
    bool ShowAllElements();
    // An element's editor closed with OK: its section becomes after.
    bool EditElement(const QString &text, const TElementRecord &after);
    bool SetElementProperties(TBaseDisplay *element, const TElementProperties &properties);
    // Design Setup: asks whether the elements follow a new size.
    bool ChangeDesignSetup(const TDesignSetup &setup);
    bool SetDemoSettings(const TDemoSettings &settings);
    // The sample texts "{1}".."{9}".
    bool SetSampleData(const QStringList &texts);
    bool SetBackground(const QString &path);
    // Where the elements are now, by place.
    std::vector<TElementBounds> BoundsOf(const std::vector<TBaseDisplay *> &elements) const;

    // ---- Packaging and pictures ----
    void CollectForTransfer();
    void MakeUsbInstaller();
    void MakeDesignSet();
    // The background picture: the Open dialog, the size check, then SetBackground.
    void SelectBackground();
    // A picture of the whole design.
    void SaveSnapshot();

    // The folders the file dialogs start in, kept in the settings file.
    static QString InitialDir(const char *key);
    static void SetInitialDir(const char *key, const QString &folder);

    // The size of the area the design is shown in; a design is placed in it
    // as it loads. Unset: the design's own size.
    std::function<QSize()> ViewSize;

signals:
    // The panel is about to be freed: nothing may point into it after this.
    void panelAboutToChange();
    // A new, empty panel replaced the old one.
    void panelChanged();
    // A layout was read into the panel.
    void layoutLoaded();
    // Opening finished: the design has the data it gets when opened.
    void opened();
    // The design became modified, or unmodified (the title's mark).
    void modifiedChanged(bool modified);
    // The name the document goes by changed (empty: a new design).
    void fileNameChanged(const QString &desColFilename);
    // An existing file was named: the recent-files list takes it.
    void fileUsed(const QString &path);
    // The design was written to its file (Save or Save As).
    void saved();

private:
    void MakePanel();
    // The design read again from path, in layout state, keeping its names.
    void ReloadLayout(const QString &path);
    void NameChanged();
    // layout: the file's text when it was read already.
    void LoadLayoutFrom(const QString &path, const QString &pictureFolder, TLargeIniFile *layout = nullptr);
    void OpenDesignFileFrom(const QString &path, TLargeIniFile *layout);
    void FileUsed(const QString &path);
    bool EditElementIn(TEditScope scope, const QString &text, const TElementRecord &after);
    // The design as it now is counts as unmodified (opened, made new, saved).
    void MarkUnmodified();
    void UpdateModified();
    // The files the layout just read names and lacks, said once.
    void TellMissingFiles();

    QString fDesignFilename;
    QString fCollectionFilename;
    std::unique_ptr<TMasterPanel> fPanel;
    TCollectionFolders fFolders;
    int fQuietNames = 0; // while above 0 the names are not told
    bool fLocked = false;
    bool fLayoutState = true;
    bool fRecovered = false; // a recovery copy stays modified until saved
    bool fToldModified = false;
    QStringList fMissingFiles; // of the layout last read
    // Declared last: it goes first, with commands that point into the panel.
    std::unique_ptr<TUndoHistory> fHistory;
};

} // namespace zp
