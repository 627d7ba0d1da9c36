/*
 * Holds the design panel, its undo history and its file names, and carries the design through
 * opening, saving, packaging and recovery. Opening checks the file, replaces the panel with a new
 * one, loads the layout, sends the opening preset and marks the design unmodified. For a
 * collection, fCollectionFilename names the archive and fDesignFilename the layout taken from it;
 * for a plain layout the first is empty. A panel is replaced between panelAboutToChange and
 * panelChanged, so that listeners can let go of the old one. Saving writes the layout file first
 * and builds the archive from it.
 */
#include "editor/designdocument.h"

#include "editor/undohistory.h"
#include "media/displaystate.h"
#include "media/flashpictobj.h"
#include "media/picturereference.h"
#include "packaging/collectionbuilder.h"
#include "packaging/designset.h"
#include "packaging/layoutreferences.h"
#include "packaging/usbinstaller.h"
#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/settings.h"
#include "platform/userinterface.h"
#include "storage/configstore.h"
#include "surface/designfile.h"
#include "surface/imagesizecheck.h"
#include "surface/masterpanel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace zp {

namespace {

constexpr const char *kDirsSection = "InitialDirectories";
constexpr const char *kOpenDir = "OpenDialog";
constexpr const char *kSaveDir = "SaveDialog";
constexpr const char *kOpenPictureDir = "OpenPictureDialog";
constexpr const char *kSaveCollectionDir = "SaveCollectionDialog";
constexpr const char *kSaveUsbDir = "SaveUSBDialog";
constexpr const char *kDesignSetDir = "DesignSetDialog";
constexpr const char *kSnapshotDir = "SavePictureDialog";

const QString kOpenFilter = QStringLiteral(
    "Collections (*.zip)|*.zip|Layouts (*.zyn, *.clt)|*.zyn;*.clt|All Files (*.*)|*.*");
const QString kSaveLayoutFilter = QStringLiteral("Layout Files (*.zyn, *.clt)|*.zyn;*.clt|All Files|*.*");
const QString kSaveCollectionFilter = QStringLiteral("Collection|*.zip|All Files|*.*");
const QString kSaveUsbFilter = QStringLiteral("USB Installers|*.zip|All Files|*.*");
const QString kOpenPictureFilter = QStringLiteral(
    "All (*.bmp;*.jpg;*.jpeg)|*.bmp;*.jpg;*.jpeg|Bitmaps (*.bmp)|*.bmp|JPEG Image File (*.jpg)|*.jpg|"
    "JPEG Image File (*.jpeg)|*.jpeg|All Files|*.*");
const QString kSavePictureFilter =
    QStringLiteral("All (*.bmp;*.jpg)|*.bmp;*.jpg;|Bitmaps (*.bmp)|*.bmp|JPEG Image File (*.jpg)|*.jpg");

QString LowerSuffix(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    // The dot stays in the result: "Plan.ZYN" gives ".zyn" and "README" an empty string. Only the
    // file name is searched, so a dot in a folder name does not count.
    const qsizetype dot = name.lastIndexOf('.');
    return dot < 0 ? QString() : name.mid(dot).toLower();
}

// The text up to and including the last "." after the last separator, then ext.
QString ForceExtension(const QString &path, const QString &ext)
{
    // The separator decides whether the last dot belongs to the file name. With ext "zip",
    // "/a.b/plan" becomes "/a.b/plan.zip"; without this test it would become "/a.zip".
    const qsizetype sep = std::max(path.lastIndexOf('/'), path.lastIndexOf('\\'));
    const qsizetype dot = path.lastIndexOf('.');
    if (dot > sep)
        return path.left(dot + 1) + ext;
    return path + '.' + ext;
}

QString FolderOf(const QString &path) { return QFileInfo(path).absolutePath(); }

bool FileIsReadOnly(const QString &path)
{
    const QFileInfo info(path);
    // A file that does not exist yet counts as writable, so a first save is not refused.
    return info.exists() && !(info.permissions() & QFileDevice::WriteOwner);
}

QStringList SplitTextLines(const QString &text)
{
    // The two-character break stands first; otherwise each "\r\n" would split twice and add an
    // empty line.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(breaks);
    // A closing line break leaves one empty piece at the end. Without it "a\nb\n" and "a\nb" both
    // give two lines.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

bool IsLayoutOrCollection(const QString &path)
{
    const QString ext = LowerSuffix(path);
    return ext == QLatin1String(".clt") || ext == QLatin1String(".zyn") || ext == QLatin1String(".zip");
}

} // namespace

TDesignDocument::TDesignDocument(QObject *parent) : QObject(parent)
{
    // The history is given this document, so the panel is there before it.
    MakePanel();
    fHistory = std::make_unique<TUndoHistory>(*this);
    connect(&fHistory->Stack(), &QUndoStack::cleanChanged, this, [this]() { UpdateModified(); });
}

// A recovered design counts as changed even while the undo stack is clean, because it was read
// from the copy and not from the file it will be saved to.
bool TDesignDocument::Modified() const { return fRecovered || !fHistory->Stack().isClean(); }

void TDesignDocument::MarkUnmodified()
{
    // Cleared before setClean(), whose cleanChanged signal already runs UpdateModified(). The
    // direct call afterwards is needed when the stack was clean before, as then no signal comes.
    fRecovered = false;
    fHistory->Stack().setClean();
    UpdateModified();
}

void TDesignDocument::UpdateModified()
{
    const bool modified = Modified();
    if (modified != fToldModified) {
        // Noted before the signal, so that a slot which leads back here does not send it twice.
        fToldModified = modified;
        emit modifiedChanged(modified);
    }
}

// The unique_ptr members need the complete types to delete their objects; the includes above
// supply them.
TDesignDocument::~TDesignDocument() = default;

// The working folders (and the fonts of an opened collection) go with fFolders.

QString TDesignDocument::InitialDir(const char *key)
{
    return settings().readString(QLatin1String(kDirsSection), QLatin1String(key));
}

void TDesignDocument::SetInitialDir(const char *key, const QString &folder)
{
    // Stored with native separators; code that joins a file name to the folder has to allow for
    // them, as MakeUsbInstaller() does.
    settings().writeString(QLatin1String(kDirsSection), QLatin1String(key), QDir::toNativeSeparators(folder));
}

void TDesignDocument::MakePanel()
{
    // Sends no signals itself. A caller that replaces a shown panel emits panelAboutToChange,
    // resets fPanel, calls this and then emits panelChanged.
    fPanel = std::make_unique<TMasterPanel>();
    fPanel->SetBounds(0, 0, TMasterPanel::DefaultWidth, TMasterPanel::DefaultHeight);
    fPanel->SetMagnifier(100);
    fPanel->SetDisplayState(dsLayout);
    fPanel->SetMinScanSlot(1);
    fPanel->SetMaxScanSlot(31);
}

// ---- Names ---------------------------------------------------------------------------

void TDesignDocument::NameChanged()
{
    // A count and not a flag, so that quiet stretches may nest; names are told again when it is
    // back at 0.
    if (fQuietNames == 0)
        emit fileNameChanged(DesColFilename());
}

void TDesignDocument::FileUsed(const QString &path)
{
    if (fQuietNames == 0 && !path.isEmpty() && QFileInfo(path).isFile())
        emit fileUsed(path);
}

void TDesignDocument::SetCollectionFilename(const QString &path)
{
    // A path without the .zip suffix clears the name, and an empty name is how the other methods
    // recognise a plain layout.
    fCollectionFilename = LowerSuffix(path) == QLatin1String(".zip") ? path : QString();
    NameChanged();
    FileUsed(path);
}

bool TDesignDocument::CanSave() const
{
    // A collection unwrapped from an installer cannot be written back.
    return fCollectionFilename.isEmpty() || !IsUnwrappedInstallerPath(fCollectionFilename);
}

QString TDesignDocument::DesColFilename() const
{
    // The archive goes first, since the layout of an open collection is only its extracted working
    // file.
    return fCollectionFilename.isEmpty() ? fDesignFilename : fCollectionFilename;
}

void TDesignDocument::SetDesColFilename(const QString &name)
{
    const QString path = name.isEmpty() ? name : QFileInfo(name).absoluteFilePath();
    // An empty answer means that the path is no collection; the path itself is then the design
    // file.
    const QString layout = FindCollectionLayout(path);
    fDesignFilename = layout;
    if (!layout.isEmpty()) {
        SetCollectionFilename(path);
    } else {
        fDesignFilename = path;
        SetCollectionFilename(QString());
    }
    FileUsed(path);
    NameChanged();
}

// ---- Opening -------------------------------------------------------------------------

void TDesignDocument::FileNew()
{
    // False means that the user cancelled or that a save did not happen; the current design then
    // stays.
    if (CloseQuery())
        ResetDesign();
}

void TDesignDocument::FileOpen()
{
    const QString path = userInterface().openFileName(QStringLiteral("Open"), InitialDir(kOpenDir), kOpenFilter);
    if (!path.isEmpty())
        OpenChosenFile(path);
}

void TDesignDocument::OpenChosenFile(const QString &path)
{
    if (IsLayoutOrCollection(path))
        OpenDocument(path, true);
    else
        showMessage(QStringLiteral("Invalid file type ") + path, TMsgKind::mkInformation);
}

void TDesignDocument::OpenDocument(const QString &path, bool askToSave)
{
    // Named in full: the title and the recent files must still find it from
    // another working folder.
    QString file = path.isEmpty() ? path : QFileInfo(path).absoluteFilePath();
    // A missing file, or one that is not a layout, is refused before anything
    // of the current design goes (a layout that is not one would open as an
    // empty design and be overwritten).
    if (!file.isEmpty() && !QFileInfo(file).isFile())
        throw EUserError(QStringLiteral("Configuration File not Found\n") + file);
    // The layout is read once: the check here, then the design from the same text.
    std::unique_ptr<TLargeIniFile> layout;
    // A .zip passes by this check: its layout can be read only after it has been extracted.
    if (LowerSuffix(file) != QLatin1String(".zip") && QFileInfo(file).isFile()) {
        layout = std::make_unique<TLargeIniFile>(file);
        if (!HoldsLayout(*layout))
            throw EUserError(file + QStringLiteral(": ") + NotALayoutReason());
    }
    // Asked only after the checks, so nobody has to decide about saving for a file that is then
    // refused.
    if (askToSave && !CloseQuery())
        return;
    if (LowerSuffix(file) == QLatin1String(".zip")) {
        // For an installer this is the path of the collection inside; an empty answer leaves the
        // .zip to be opened as it is.
        const QString inner = fFolders.UnwrapUsbInstaller(file);
        if (!inner.isEmpty())
            file = inner;
    }
    {
        // The names are told once, when they are all set.
        ++fQuietNames;
        // The destructor lowers the count even if resetting or loading throws. Without it the
        // document would stay quiet about its names from then on.
        struct TLoud {
            int &quiet;
            ~TLoud() { --quiet; }
        } loud{fQuietNames};
        ResetDesign();
        OpenDesignFileFrom(file, layout.get());
    }
    NameChanged();
    FileUsed(DesColFilename());
    SetInitialDir(kOpenDir, FolderOf(file));
    SendOpeningPreset(*fPanel, clock().now());
    // Comes after the loading and the preset, so that the design as opened is the clean state.
    MarkUnmodified();
    emit opened();
    // Told after the opened signal, so that the message does not hold up the listeners.
    TellMissingFiles();
}

void TDesignDocument::RecoverFrom(const QString &copy, const QString &original)
{
    ResetDesign();
    // The copy keeps the references as the design had them: relative ones
    // resolve in the original's folder, and saving goes back to the original.
    const QFileInfo was(original);
    // Only the original's folder has to exist, not the file. If the folder is gone, references
    // resolve beside the copy and the design stays unnamed, so that FileSave() asks for a name.
    const bool named = !original.isEmpty() && was.absoluteDir().exists();
    LoadLayoutFrom(copy, named ? was.absolutePath() : QFileInfo(copy).absolutePath());
    if (named) {
        fDesignFilename = was.absoluteFilePath();
        NameChanged();
    }
    SendOpeningPreset(*fPanel, clock().now());
    // Set this late because ResetDesign() above clears it through MarkUnmodified().
    fRecovered = true;
    UpdateModified();
    emit opened();
    TellMissingFiles();
}

void TDesignDocument::ResetDesign()
{
    // Flash movies' kept state belongs to the design that was shown: a new or
    // opened design starts without it (a design read again, or a preview's
    // panel, keeps it).
    ClearFlashSavedState();
    // Sent while the old panel still exists; a pointer kept past the reset would dangle.
    emit panelAboutToChange();
    fPanel.reset();
    MakePanel();
    fDesignFilename.clear();
    fCollectionFilename.clear();
    NameChanged();
    emit panelChanged();
    MarkUnmodified();
}

void TDesignDocument::OpenDesignFile(const QString &path) { OpenDesignFileFrom(path, nullptr); }

void TDesignDocument::OpenDesignFileFrom(const QString &path, TLargeIniFile *layout)
{
    // Tested before the names change, so a missing file leaves them as they were.
    if (!QFileInfo(path).isFile())
        throw EUserError(QStringLiteral("Configuration File not Found\n") + QFileInfo(path).absoluteFilePath());
    SetDesColFilename(path);
    fFolders.CloseCollectionFolder();
    if (!fCollectionFilename.isEmpty()) {
        // Replaces the name set by SetDesColFilename() with the extracted layout, the file that is
        // loaded here and written on saving.
        fDesignFilename = fFolders.OpenCollection(path);
        LoadLayout(fDesignFilename);
    } else {
        LoadLayoutFrom(path, QFileInfo(path).absolutePath(), layout);
    }
}

void TDesignDocument::LoadLayout(const QString &path)
{
    // Relative picture references resolve in the layout's folder.
    LoadLayoutFrom(path, QFileInfo(path).absolutePath());
}

void TDesignDocument::LoadLayoutFrom(const QString &path, const QString &pictureFolder, TLargeIniFile *layout)
{
    const QFileInfo info(path);
    if (!info.isFile())
        throw EUserError(QStringLiteral("Configuration File not Found\n") + info.absoluteFilePath());
    // Has to be known before LoadConfigData(), because the layout may name its pictures relative
    // to this folder.
    fPanel->SetPictureFolder(pictureFolder);
    std::unique_ptr<TLargeIniFile> read;
    // OpenDocument() may pass a layout it has already read. Otherwise `read` owns the one made
    // here and keeps it alive until the end of the method.
    if (!layout) {
        read = std::make_unique<TLargeIniFile>(info.absoluteFilePath());
        layout = read.get();
    }
    fPanel->SetDisplayState(dsLayout);
    // ViewSize may be unset; the panel then gets no client size before loading.
    if (ViewSize)
        fPanel->SetParentClientSize(ViewSize());
    fPanel->LoadConfigData(*layout);
    // Only gathered here. The callers show the list through TellMissingFiles() when the design is
    // complete.
    fMissingFiles = MissingReferencedFiles(*layout, pictureFolder);
    emit layoutLoaded();
}

void TDesignDocument::TellMissingFiles()
{
    if (fMissingFiles.isEmpty())
        return;
    // One message for them all, as check lists them; a long list is cut.
    constexpr int kShown = 25;
    QStringList lines;
    for (const QString &file : fMissingFiles.mid(0, kShown))
        lines << QDir::toNativeSeparators(file);
    // With 30 missing files, 25 are named and the last line says "... and 5 more", while the
    // heading gives the full 30.
    if (fMissingFiles.size() > kShown)
        lines << QStringLiteral("... and %1 more").arg(fMissingFiles.size() - kShown);
    showMessage(QStringLiteral("%1 file(s) this design names could not be found:\n").arg(fMissingFiles.size()) +
                    lines.join(QLatin1Char('\n')) +
                    QStringLiteral("\nThe design keeps their names; nothing is shown in their place."),
                TMsgKind::mkWarning);
    // Emptied so that a later call does not tell the same files again.
    fMissingFiles.clear();
}

// ---- Saving --------------------------------------------------------------------------

void TDesignDocument::WriteLayoutFile(const QString &path)
{
    // Lost characters bring a warning, not a failure: the caller goes on as after any other write.
    if (SaveLayoutFile(*fPanel, path).lostCharacters)
        showMessage(LostCharactersText(path), TMsgKind::mkWarning);
}

void TDesignDocument::SaveDesign()
{
    // Has to come first, as the collection is built from this file and not from the panel.
    WriteLayoutFile(fDesignFilename);
    if (!fCollectionFilename.isEmpty())
        BuildCollection(fDesignFilename, fCollectionFilename);
}

bool TDesignDocument::FileSave()
{
    const QString name = fCollectionFilename.isEmpty() ? fDesignFilename : fCollectionFilename;
    if (name.isEmpty())
        return FileSaveAs();
    // For a collection this tests the archive, not the extracted layout.
    if (FileIsReadOnly(name)) {
        showMessage(QStringLiteral("Can NOT Save. File is set as ReadOnly.  Please use SaveAs instead"),
                    TMsgKind::mkWarning);
        return false;
    }
    SaveDesign();
    // Without the save question, since the design has just been written.
    if (!fCollectionFilename.isEmpty())
        OpenDocument(fCollectionFilename, false); // extracts the new collection again
    MarkUnmodified();
    emit saved();
    return true;
}

bool TDesignDocument::FileSaveAs()
{
    if (!fCollectionFilename.isEmpty()) {
        QString chosen =
            userInterface().saveFileName(QStringLiteral("Save As"), fCollectionFilename, kSaveCollectionFilter);
        if (chosen.isEmpty())
            return false;
        // "site" becomes "site.zip" here; a different suffix, as in "site.abc", is replaced
        // further down and gives "site.zip" too.
        if (QFileInfo(chosen).suffix().isEmpty())
            chosen += QStringLiteral(".zip");
        SetInitialDir(kSaveCollectionDir, FolderOf(chosen));
        // The layout stays in the folder of the extracted one and takes the archive's name:
        // "site.zip" gives "site.clt".
        const QString layout =
            FolderOf(fDesignFilename) + '/' + ForceExtension(QFileInfo(chosen).fileName(), QStringLiteral("clt"));
        WriteLayoutFile(layout);
        fDesignFilename = layout;
        // Set before SaveDesign(), which builds the archive under this name.
        SetCollectionFilename(ForceExtension(chosen, QStringLiteral("zip")));
        SaveDesign();
        SetDesColFilename(fCollectionFilename);
        MarkUnmodified();
        emit saved();
        return true;
    }
    // A design without a name starts the dialog in the folder of the last save.
    const QString offered = fDesignFilename.isEmpty() ? InitialDir(kSaveDir) : fDesignFilename;
    QString chosen = userInterface().saveFileName(QStringLiteral("Save As"), offered, kSaveLayoutFilter);
    if (chosen.isEmpty())
        return false;
    if (QFileInfo(chosen).suffix().isEmpty())
        chosen += QStringLiteral(".zyn");
    SetInitialDir(kSaveDir, FolderOf(chosen));
    // Taken from the old panel folder still in force; the references in the new file are adjusted
    // afterwards.
    WriteLayoutFile(chosen);
    // Relative picture references must still find their files from the new folder.
    const QString oldFolder = fPanel->PictureFolder();
    int rewritten = 0;
    {
        // Works on the file just written. The file is touched a second time only if a reference
        // really changed.
        TLargeIniFile store(chosen);
        rewritten = RebaseRelativePictures(store, oldFolder, FolderOf(chosen));
        if (rewritten > 0)
            store.Flush();
    }
    SetDesColFilename(chosen);
    fPanel->SetPictureFolder(FolderOf(chosen));
    // The panel still holds the references as they were for the old folder, so it is loaded again
    // from the rewritten file. With none rewritten, the panel stays.
    if (rewritten > 0) {
        ReloadLayout(chosen);
        userInterface().setStatusText(
            QStringLiteral("%1 relative picture reference(s) rewritten for the new folder").arg(rewritten));
    }
    MarkUnmodified();
    emit saved();
    return true;
}

void TDesignDocument::ReloadLayout(const QString &path)
{
    // Unlike ResetDesign(), this keeps the file names and the Flash movies' saved state.
    emit panelAboutToChange();
    fPanel.reset();
    MakePanel();
    emit panelChanged();
    LoadLayout(path);
    SendOpeningPreset(*fPanel, clock().now());
}

void TDesignDocument::RestoreLayoutBytes(const QByteArray &layout)
{
    // Read before the reset, because the folder is kept by the panel that is about to go and the
    // new panel needs it for relative pictures.
    const QString folder = fPanel->PictureFolder();
    emit panelAboutToChange();
    fPanel.reset();
    MakePanel();
    emit panelChanged();
    fPanel->SetPictureFolder(folder);
    TLargeIniFile store{QString()};
    // The layout comes from memory, decoded in the same way as IsDesignModified() decodes a file;
    // the file on disk plays no part.
    store.SetText(TLargeIniFile::DecodeBytes(layout));
    fPanel->SetDisplayState(dsLayout);
    if (ViewSize)
        fPanel->SetParentClientSize(ViewSize());
    fPanel->LoadConfigData(store);
    emit layoutLoaded();
    SendOpeningPreset(*fPanel, clock().now());
}

// ---- The modified check --------------------------------------------------------------

bool TDesignDocument::LayoutLinesMatch(const QStringList &a, const QStringList &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i] == b[i])
            continue;
        QString x = a[i], y = b[i];
        // Quotes are ignored wherever they stand, so Text="Lobby" matches Text=Lobby. Any other
        // difference, even in case or spaces, makes the layouts differ.
        x.remove('"');
        y.remove('"');
        if (x != y)
            return false;
    }
    return true;
}

bool TDesignDocument::IsDesignModified()
{
    // Compares texts instead of asking the undo stack, so a change that was put back by hand does
    // not count.
    if (!fDesignFilename.isEmpty() && QFileInfo(fDesignFilename).isFile()) {
        // The design as saving would write it, without touching any file.
        const QStringList now = SplitTextLines(TLargeIniFile::DecodeBytes(LayoutBytes(*fPanel)));
        QFile file(fDesignFilename);
        // A file that cannot be read counts as changed, which leads to a question instead of a
        // silent loss.
        if (!file.open(QIODevice::ReadOnly))
            return true;
        const QStringList disk = SplitTextLines(TLargeIniFile::DecodeBytes(file.readAll()));
        return !LayoutLinesMatch(now, disk);
    }
    // Without a file on disk, only a design with neither background nor elements counts as
    // unmodified.
    return !(fPanel->BackgroundFileName().isEmpty() && fPanel->ChildCount() == 0);
}

bool TDesignDocument::CloseQuery()
{
    // If the comparison fails with EUserError, the user is asked as though something had changed.
    bool modified = true;
    try {
        modified = IsDesignModified();
    } catch (const EUserError &) {
        modified = true;
    }
    if (!modified)
        return true;
    const QString name = DesColFilename();
    const QString text = name.isEmpty()
                             ? QStringLiteral("Do you want to save the changes you made to New File ?")
                             : QStringLiteral("Do you want to save the changes you made to ") + name +
                                   QStringLiteral(" ?");
    // The result says whether the current design may go. Yes depends on the save, No gives the
    // changes up, and anything else keeps the design open.
    switch (showMessage(text, TMsgKind::mkConfirmation, TMsgButtons::mbYesNoCancel)) {
    case TMsgResult::mrYes:
        try {
            // A save that did not happen (cancelled, read-only) keeps the design open.
            return FileSave();
        } catch (const EUserError &e) {
            showMessage(QStringLiteral("Error saving file  ") + e.message(), TMsgKind::mkError);
            return false;
        }
    case TMsgResult::mrNo: return true;
    default: return false;
    }
}

// ---- Packaging -----------------------------------------------------------------------

void TDesignDocument::CollectForTransfer()
{
    CheckDesignSaved(fDesignFilename);
    CheckLayoutNotReadOnly(fDesignFilename);
    // For "plan.zyn" the dialog offers "plan.zip" in the same folder.
    const QString offered = ForceExtension(fDesignFilename, QStringLiteral("zip"));
    QString archive = userInterface().saveFileName(QStringLiteral("Save As"), offered, kSaveCollectionFilter);
    if (archive.isEmpty())
        return;
    if (QFileInfo(archive).suffix().isEmpty())
        archive += QStringLiteral(".zip");
    SetInitialDir(kSaveCollectionDir, FolderOf(archive));
    // What is collected is the design as it is now: saved first, and said.
    WriteLayoutFile(fDesignFilename);
    MarkUnmodified();
    ::zp::CollectForTransfer(fDesignFilename, archive);
    showMessage(QStringLiteral("Collection made: %1\nThe design was saved to %2 first, then collected with its "
                               "pictures, movies and fonts.")
                    .arg(QDir::toNativeSeparators(archive), QDir::toNativeSeparators(fDesignFilename)),
                TMsgKind::mkInformation);
}

void TDesignDocument::MakeUsbInstaller()
{
    CheckDesignSaved(fDesignFilename);
    if (fCollectionFilename.isEmpty())
        CheckLayoutNotReadOnly(fDesignFilename);
    const QString start = InitialDir(kSaveUsbDir);
    // The stored folder has native separators, so they are turned into '/' before the name is
    // joined. Without a stored folder only the bare file name is offered.
    const QString offered =
        (start.isEmpty() ? QString() : QDir::fromNativeSeparators(start) + '/') + QStringLiteral("USBInstaller.zip");
    const QString target = userInterface().saveFileName(QStringLiteral("Save As"), offered, kSaveUsbFilter);
    if (target.isEmpty())
        return;
    SetInitialDir(kSaveUsbDir, FolderOf(target));
    if (!fCollectionFilename.isEmpty() && !FileIsReadOnly(fCollectionFilename))
        FileSave(); // rebuilds the collection from the design and opens it again
    ::zp::MakeUsbInstaller(fDesignFilename, fCollectionFilename, target);
}

void TDesignDocument::MakeDesignSet()
{
    CheckDesignSaved(fDesignFilename);
    QString start = InitialDir(kDesignSetDir);
    // Until a folder has been chosen once, the dialog starts in the program's own folder.
    if (start.isEmpty())
        start = QCoreApplication::applicationDirPath();
    const QString root = userInterface().folderName(QStringLiteral("Design Build Directory"), start);
    if (root.isEmpty())
        return;
    SetInitialDir(kDesignSetDir, root);
    // The set is made from the file, so the panel's present state has to be written to it first.
    WriteLayoutFile(fDesignFilename);
    const QString copy = ::zp::MakeDesignSet(fDesignFilename, root);
    // Work goes on in the copy, which becomes the open design.
    OpenDocument(copy, true);
}

// ---- Pictures ------------------------------------------------------------------------

void TDesignDocument::SelectBackground()
{
    if (!EditingAllowed())
        return;
    const QString path =
        userInterface().openFileName(QStringLiteral("Open"), InitialDir(kOpenPictureDir), kOpenPictureFilter);
    if (path.isEmpty())
        return;
    SetInitialDir(kOpenPictureDir, FolderOf(path));
    const QSize size = CheckedPictureSize(path);
    // A size that could not be found out is not refused here; such a picture goes on to
    // SetBackground().
    if (size.isValid() && ImageFitFor(size, fPanel->Width(), fPanel->Height()) == TImageFit::ifTooLarge) {
        showMessage(QStringLiteral("This image is too large for this design and will NOT be used: \r") + path +
                        QStringLiteral("\rImage Size: W= ") + QString::number(size.width()) + QStringLiteral(" H= ") +
                        QString::number(size.height()) + QStringLiteral("\rDesign Size: W= ") +
                        QString::number(fPanel->Width()) + QStringLiteral(" H= ") +
                        QString::number(fPanel->Height()) + QStringLiteral("\rPlease resize the image and try again"),
                    TMsgKind::mkError);
        return;
    }
    SetBackground(path);
}

void TDesignDocument::SaveSnapshot()
{
    QString offered = InitialDir(kSnapshotDir);
    if (!fDesignFilename.isEmpty()) {
        const QFileInfo info(fDesignFilename);
        const QString name = info.fileName();
        const qsizetype dot = name.lastIndexOf('.');
        // "plan.zyn" offers "plan-snap.jpg" beside the design. A design without a name offers just
        // the last snapshot folder.
        offered = info.absolutePath() + '/' + (dot < 0 ? name : name.left(dot)) + QStringLiteral("-snap.jpg");
    }
    const QString path = userInterface().saveFileName(QStringLiteral("Save Design Image As"), offered,
                                                      kSavePictureFilter);
    if (path.isEmpty())
        return;
    SetInitialDir(kSnapshotDir, FolderOf(path));
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf('.');
    // Keeps its case, unlike LowerSuffix(): "plan.JPG" is turned down below, and so is a name
    // without a suffix.
    const QString ext = dot < 0 ? QString() : name.mid(dot);
    // Exactly these two, as the dialog offers them.
    if (ext != QLatin1String(".bmp") && ext != QLatin1String(".jpg")) {
        showMessage(QStringLiteral("Sorry only bmp and jpg files supported"), TMsgKind::mkInformation);
        return;
    }
    WriteDesignImage(*fPanel, path, ext == QLatin1String(".bmp") ? TImageFileFormat::ifBmp : TImageFileFormat::ifJpg);
}

} // namespace zp
