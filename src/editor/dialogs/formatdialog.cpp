/*
 * Provides the frame of a dialog that edits a display item on a live sample: menus, font tool bar,
 * sample panel, an empty body layout and the buttons. The panel holds the sample and the tool bar
 * merely points at it, so SetSample() has to reach both. An item enters through ReadCommon() or
 * SetItem() and is read back from the sample by Item(). A sample has to be set first: without one
 * SetItem() does nothing and Item() returns a default item.
 */
#include "editor/dialogs/formatdialog.h"

#include "editor/help.h"
#include "editor/widgets/fonttoolbar.h"
#include "editor/widgets/samplepanel.h"
#include "storage/dispdataitem.h"
#include "surface/basedisplay.h"
#include "surface/masterpanel.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace zp {

TFormatDialog::TFormatDialog(QWidget *parent) : QDialog(parent)
{
    auto *layout = new QVBoxLayout(this);

    fMenuBar = new QMenuBar(this);
    fFileMenu = fMenuBar->addMenu(QStringLiteral("&File"));
    fSaveAndExit = fFileMenu->addAction(QStringLiteral("&Save and Exit"));
    fSaveAndExit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    // This action, the tool bar's Ok and the OK button share the virtual accept(), so an override
    // sees all three.
    connect(fSaveAndExit, &QAction::triggered, this, &QDialog::accept);
    fExit = fFileMenu->addAction(QStringLiteral("E&xit"));
    fExit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4));
    // The call is virtual, so Exit reaches the reject() below and asks CanCancel() like the Cancel
    // button.
    connect(fExit, &QAction::triggered, this, &QDialog::reject);
    fHelpMenu = fMenuBar->addMenu(QStringLiteral("&Help"));
    fHelpContents = AddHelpContentsAction(fHelpMenu, this);
    layout->setMenuBar(fMenuBar);

    fToolBar = new TFontToolBar(this);
    fToolBar->Bar()->addSeparator();
    fOkAction = fToolBar->Bar()->addAction(QStringLiteral("Ok"));
    fOkAction->setObjectName(QStringLiteral("OkBtn"));
    connect(fOkAction, &QAction::triggered, this, &QDialog::accept);
    layout->addWidget(fToolBar);

    fSamplePanel = new TSamplePanel(this);
    // The stretch gives the sample the spare height when the dialog grows.
    layout->addWidget(fSamplePanel, 1);

    fBody = new QVBoxLayout;
    layout->addLayout(fBody);

    fButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(fButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(fButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(fButtons);
}

// Child widgets are deleted only after this body, by the base class, so tool bar and sample still
// exist here.
TFormatDialog::~TFormatDialog()
{
    // The tool bar points at the sample, which goes with the sample panel.
    fToolBar->SetSample(nullptr);
}

// Each new menu goes directly before Help, so Help stays last and added menus keep the order of
// the calls. The menu bar deletes them.
QMenu *TFormatDialog::AddMenu(const QString &title)
{
    auto *menu = new QMenu(title, fMenuBar);
    fMenuBar->insertMenu(fHelpMenu->menuAction(), menu);
    return menu;
}

TBaseDisplay *TFormatDialog::SetSample(std::unique_ptr<TBaseDisplay> sample)
{
    // Ownership passes to the panel, so callers must not delete the returned pointer.
    TBaseDisplay *s = fSamplePanel->SetSample(std::move(sample));
    fToolBar->SetSample(s);
    return s;
}

TBaseDisplay *TFormatDialog::Sample() const { return fSamplePanel->Sample(); }

void TFormatDialog::SetEditSize(int width, int height) { fSamplePanel->SetSampleSize(width, height); }

void TFormatDialog::SetImageBkgnd(const QImage &image) { fSamplePanel->SetBackground(image); }

void TFormatDialog::SetItem(const TDispDataItem &item)
{
    if (TBaseDisplay *s = Sample()) {
        s->SetDispData(&item);
        // Comes after the new data is set, so that the tool bar does not pick up the previous
        // item's values.
        fToolBar->Refresh();
    }
}

void TFormatDialog::ReadCommon(const TBaseDisplay &element)
{
    // Done before SetItem(), so the picture folder is in place when the item reaches the sample.
    // An element without a panel leaves the host's values alone.
    if (const TMasterPanel *design = element.Panel()) {
        fSamplePanel->Host().SetPictureFolder(design->PictureFolder());
        fSamplePanel->Host().SetBootCount(design->BootCount());
    }
    SetEditSize(element.GetWidth(), element.GetHeight());
    TDispDataItem item;
    element.GetDispDataItem(&item);
    SetItem(item);
}

TDispDataItem TFormatDialog::Item() const
{
    TDispDataItem item;
    if (const TBaseDisplay *s = Sample())
        s->GetDispDataItem(&item);
    return item;
}

void TFormatDialog::reject()
{
    // On a refusal nothing is closed and the edits stay.
    if (CanCancel())
        QDialog::reject();
}

} // namespace zp
