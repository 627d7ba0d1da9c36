#pragma once
// The design being edited, apart from any window: the master panel, its file
// names, the working folders of an opened collection, and the commands that
// open, save, close and package it. Questions and file choices go through the
// user-interface seam; the window follows the document through its signals.
#include "packaging/collectionopener.h"

#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace zp {

class TMasterPanel;

class TDesignDocument : public QObject {
    Q_OBJECT
public:
    explicit TDesignDocument(QObject *parent = nullptr);
    ~TDesignDocument() override;

    TMasterPanel *Panel() const { return fPanel.get(); }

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
    // The question asked before the design goes: true when it may go.
    bool CloseQuery();
    // Lines equal, or equal once every double quote is removed.
    static bool LayoutLinesMatch(const QStringList &a, const QStringList &b);
    // The design made again from layout text (an undone change of the whole
    // design), keeping its names and picture folder.
    void RestoreLayoutBytes(const QByteArray &layout);

    // ---- Packaging and pictures ----
    void CollectForTransfer();
    void MakeUsbInstaller();
    void MakeDesignSet();
    // The background picture (the window checks that editing is allowed).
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
    // The design changed here (not through the window).
    void changed();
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
    void LoadLayoutFrom(const QString &path, const QString &pictureFolder);

    QString fDesignFilename;
    QString fCollectionFilename;
    std::unique_ptr<TMasterPanel> fPanel;
    TCollectionFolders fFolders;
};

} // namespace zp
