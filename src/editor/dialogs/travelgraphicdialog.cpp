/*
 * Edits the four pictures, the signal to follow and the hidden scan slots of a direction display.
 * EditTravelGraphic fills the dialog from the element, runs it, and writes back only after OK. A
 * TPictureSlot just paints and reports double clicks, drops and menu requests as signals; the
 * dialog answers them through LoadSlot and ClearSlot. These keep fSlots, what is shown, and
 * fNames, what is written back, in step under one index.
 */
#include "editor/dialogs/travelgraphicdialog.h"

#include "editor/elementeditors.h"
#include "editor/widgets/rangelistedit.h"
#include "editor/widgets/widgethint.h"
#include "media/codeccheck.h"
#include "media/graphic.h"
#include "media/qvpicture.h"
#include "platform/userinterface.h"
#include "surface/masterpanel.h"

#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zp {

namespace {

// The position is the image index in the element, so the order must match that of its image names.
// The titles also form the object names, such as "DownImage".
const char *const kSlotTitles[TArrowDisplay::ImageCount] = {"Stationary", "Down", "Up", "Both"};
const QString kEmpty = QStringLiteral("<empty>");

} // namespace

// Replaceable from outside; LoadSlot skips the check when the function is empty.
std::function<bool(const QString &, bool)> TTravelGraphicDialog::VideoCodecCheck = &CheckVideoCodec;

// ---- TPictureSlot ----------------------------------------------------------------------

TPictureSlot::TPictureSlot(QWidget *parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
    // Without this Qt delivers no drag or drop events to the slot.
    setAcceptDrops(true);
    setMinimumSize(90, 90);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    ShowText(kEmpty);
}

// A slot shows either a picture or a text, so setting one drops the other.
void TPictureSlot::ShowPicture(const QImage &picture)
{
    fPicture = picture;
    fShown.clear();
    update();
}

void TPictureSlot::ShowText(const QString &text)
{
    // The null image is what makes paintEvent draw the text.
    fPicture = QImage();
    fShown = text;
    update();
}

void TPictureSlot::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter p(this);
    const QRect box = contentsRect();
    // Repaints the whole inside first, as the scaled picture may leave bars at its sides.
    p.fillRect(box, palette().window());
    if (!fPicture.isNull()) {
        // Scaled down to fit, proportions kept, centred; never enlarged.
        const QRect target = FitPictureRect(QRect(box.topLeft(), box.size() - QSize(1, 1)), fPicture.width(),
                                            fPicture.height(), true);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(target, fPicture);
    } else {
        p.setPen(palette().color(QPalette::WindowText));
        // Breaking anywhere lets a long file name without spaces run over several lines instead of
        // being cut off.
        p.drawText(box.adjusted(2, 2, -2, -2), Qt::AlignCenter | Qt::TextWrapAnywhere, fShown);
    }
}

void TPictureSlot::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
    emit loadRequested();
}

void TPictureSlot::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept();
    // Global coordinates, because QMenu::exec places the menu on the screen and not within the
    // slot.
    emit menuRequested(event->globalPos());
}

// A drag must be accepted here for dropEvent to be called at all. Whether a URL is a local file is
// checked only at the drop.
void TPictureSlot::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

// URLs that are not local files are passed over; a drop holding nothing else is not accepted and
// emits no signal.
void TPictureSlot::dropEvent(QDropEvent *event)
{
    // Only the first of several dropped files is taken.
    for (const QUrl &url : event->mimeData()->urls())
        if (url.isLocalFile()) {
            event->acceptProposedAction();
            emit fileDropped(url.toLocalFile());
            return;
        }
}

// ---- TTravelGraphicDialog ----------------------------------------------------------------

TTravelGraphicDialog::TTravelGraphicDialog(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Direction Display Edit"));
    PopupExec = [](QMenu &menu, QPoint at) { return menu.exec(at); };

    auto *layout = new QVBoxLayout(this);
    auto *hint = new QLabel(QStringLiteral("Double Click on item to load a new image or right click to clear."), this);
    layout->addWidget(hint);

    auto *slotGrid = new QGridLayout;
    for (int i = 0; i < TArrowDisplay::ImageCount; ++i) {
        auto *title = new QLabel(QLatin1String(kSlotTitles[i]), this);
        title->setAlignment(Qt::AlignCenter);
        auto *slot = new TPictureSlot(this);
        slot->setObjectName(QLatin1String(kSlotTitles[i]) + QStringLiteral("Image"));
        slot->setAccessibleName(QLatin1String(kSlotTitles[i]));
        fSlots[std::size_t(i)] = slot;
        slotGrid->addWidget(title, 0, i);
        slotGrid->addWidget(slot, 1, i);
        // The index is captured by value, so a handler keeps its own slot number after the loop
        // variable is gone.
        connect(slot, &TPictureSlot::loadRequested, this, [this, i]() { ChooseSlotFile(i); });
        connect(slot, &TPictureSlot::fileDropped, this, [this, i](const QString &path) { LoadSlot(i, path); });
        connect(slot, &TPictureSlot::menuRequested, this, [this, i](QPoint at) {
            QMenu menu(this);
            QAction *load = menu.addAction(QStringLiteral("&Load"));
            QAction *clear = menu.addAction(QStringLiteral("&Clear"));
            // Gives null when the menu is dismissed, which matches neither action and leaves the
            // slot as it is. The actions belong to the menu, so they are compared while it still
            // exists.
            QAction *chosen = PopupExec(menu, at);
            if (chosen == load)
                ChooseSlotFile(i);
            else if (chosen == clear)
                ClearSlot(i);
        });
    }
    layout->addLayout(slotGrid, 1);

    auto *options = new QHBoxLayout;
    auto *signal = new QGroupBox(QStringLiteral("Signal to Follow"), this);
    auto *signalLayout = new QVBoxLayout(signal);
    // Sharing the group box as parent makes the two radio buttons exclude each other.
    fTraveling = new QRadioButton(QStringLiteral("Traveling Signal"), signal);
    fArrival = new QRadioButton(QStringLiteral("Arrival Signal"), signal);
    fTraveling->setChecked(true);
    signalLayout->addWidget(fTraveling);
    signalLayout->addWidget(fArrival);
    options->addWidget(signal);

    auto *scan = new QGroupBox(QStringLiteral("Scan Slots Control "), this);
    auto *scanLayout = new QVBoxLayout(scan);
    auto *scanLabel = new QLabel(QStringLiteral("Is Not Displayed At:"), scan);
    fNoDisplay = new QLineEdit(scan);
    fNoDisplay->setObjectName(QStringLiteral("NoDisplayEdit"));
    SetWidgetHint(fNoDisplay, QStringLiteral("Scan Slots|Seperate each number by a comma or - for a run."));
    scanLabel->setBuddy(fNoDisplay);
    scanLayout->addWidget(scanLabel);
    scanLayout->addWidget(fNoDisplay);
    scanLayout->addStretch(1);
    options->addWidget(scan, 1);
    layout->addLayout(options);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // OK goes through the dialog's own accept, which can refuse to close; Cancel skips that check.
    connect(buttons, &QDialogButtonBox::accepted, this, &TTravelGraphicDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    setTabOrder(fTraveling, fArrival);
    setTabOrder(fArrival, fNoDisplay);
    resize(520, 300);
}

// Empty and absolute paths, and any path while no picture folder is known, come back unchanged.
// Otherwise "pics/../up.bmp" in folder "/data" becomes "/data/up.bmp".
QString TTravelGraphicDialog::Resolve(const QString &path) const
{
    if (path.isEmpty() || QFileInfo(path).isAbsolute() || fPictureFolder.isEmpty())
        return path;
    return QDir::cleanPath(QDir(fPictureFolder).filePath(path));
}

void TTravelGraphicDialog::ReadElement(const TArrowDisplay &element, const TMasterPanel *panel)
{
    // Must be set before the slots are loaded, since LoadSlot resolves relative names against it.
    // Without a panel it is empty and names are used as they stand.
    fPictureFolder = panel ? panel->PictureFolder() : QString();
    fInitialDir = fPictureFolder;
    for (int i = 0; i < TArrowDisplay::ImageCount; ++i) {
        const QString name = element.ImageNames()[std::size_t(i)];
        if (name.trimmed().isEmpty()) {
            ClearSlot(i);
        } else {
            // LoadSlot rewrites the name, so "up.bmp" would come back as "~up.bmp". Putting the
            // element's own text back afterwards lets an untouched slot be written unchanged. The
            // codec check is left out for these stored pictures.
            LoadSlot(i, name, false);
            // A picture missing on this computer is said, but its reference
            // stays until the user changes the slot.
            fNames[std::size_t(i)] = name;
        }
    }
    fTraveling->setChecked(element.FollowTraveling());
    // This second call is needed: Qt ignores unchecking the checked button of an exclusive group,
    // so the traveling button goes off only when this one is set.
    fArrival->setChecked(!element.FollowTraveling());
    fNoDisplay->setText(element.NoDisplayText());
}

void TTravelGraphicDialog::WriteElement(TArrowDisplay &element) const
{
    element.SetImageNames(fNames);
    element.SetFollowTraveling(fTraveling->isChecked());
    element.SetNoDisplayText(fNoDisplay->text());
    element.SetDirection(0);
    element.SetDirection(1);
}

// Loads a picture into slot i and records its reference, or shows the file name and clears the
// reference on failure. Indexes out of range are ignored.
void TTravelGraphicDialog::LoadSlot(int i, const QString &given, bool checkCodec)
{
    if (i < 0 || i >= TArrowDisplay::ImageCount)
        return;
    QString path = given;
    // One leading "~" is taken off here and put back on success, so loading "~up.bmp" again does
    // not pile up marks. Any further lines stay in path and are stored with it.
    if (path.startsWith(QLatin1Char('~')))
        path.remove(0, 1);
    // A reference may carry settings on further lines; the file is the first.
    const QString file = path.section(QLatin1Char('\n'), 0, 0).section(QLatin1Char('\r'), 0, 0).trimmed();
    // The result is not used: loading goes on whatever the check returns.
    if (checkCodec && VideoCodecCheck)
        VideoCodecCheck(Resolve(file), true);
    TPictureSlot *slot = fSlots[std::size_t(i)];
    try {
        TPicture picture;
        picture.LoadFromFile(Resolve(file));
        // A QImage without width or height is null and cannot be painted on, so an empty picture
        // is turned into an error here.
        if (picture.Width() <= 0 || picture.Height() <= 0)
            throw EUserError(file);
        QImage image(picture.Width(), picture.Height(), QImage::Format_ARGB32_Premultiplied);
        // A new QImage has undefined pixels; the transparent fill lets the slot's background show
        // where the picture draws nothing.
        image.fill(Qt::transparent);
        {
            // The inner block ends the painter before the image is handed to the slot.
            QPainter p(&image);
            picture.Draw(p, image.rect());
        }
        slot->ShowPicture(image);
        // Recorded last, so a load or drawing that throws never leaves a reference to a picture
        // that is not shown.
        fNames[std::size_t(i)] = QLatin1Char('~') + path;
    } catch (const std::exception &) {
        slot->ShowText(QFileInfo(file).fileName());
        // The old reference goes too, so a failed choice does not keep the former picture;
        // ReadElement restores the name itself.
        fNames[std::size_t(i)].clear();
        showMessage(QStringLiteral("Error loading file:  ") + file, TMsgKind::mkError);
    }
}

void TTravelGraphicDialog::ClearSlot(int i)
{
    if (i < 0 || i >= TArrowDisplay::ImageCount)
        return;
    fNames[std::size_t(i)].clear();
    fSlots[std::size_t(i)]->ShowText(kEmpty);
}

// Cancel changes nothing. After a choice the next file dialog, for whichever slot, opens in the
// same folder.
void TTravelGraphicDialog::ChooseSlotFile(int i)
{
    const QString mask = TPicture::GraphicFileMask();
    // The filter is made of title and mask pairs parted by "|": a mask "*.bmp" gives "All
    // (*.bmp)|*.bmp|All Files|*.*".
    const QString path = userInterface().openFileName(
        QStringLiteral("Open"), fInitialDir,
        QStringLiteral("All (") + mask + QStringLiteral(")|") + mask + QStringLiteral("|All Files|*.*"));
    if (path.isEmpty())
        return;
    fInitialDir = QFileInfo(path).absolutePath();
    LoadSlot(i, path);
}

// Returning early keeps the dialog open with the text as typed, so EditTravelGraphic has not yet
// written anything.
void TTravelGraphicDialog::accept()
{
    // The element reads a slot or a run of slots ("3-7", "3..7") from 0 to 128.
    if (!CheckNumberList(QStringLiteral("Is Not Displayed At"), fNoDisplay->text(), 0, 128, QStringLiteral("-.")))
        return;
    QDialog::accept();
}

// True means the element was written to. An element of another type, or Cancel, gives false and
// leaves it untouched.
bool EditTravelGraphic(TEditRequest &request)
{
    auto *element = dynamic_cast<TArrowDisplay *>(request.Element);
    if (!element)
        return false;
    TTravelGraphicDialog dialog(request.Parent());
    dialog.ReadElement(*element, &request.Panel());
    if (!request.Exec(dialog))
        return false;
    dialog.WriteElement(*element);
    return true;
}

} // namespace zp
