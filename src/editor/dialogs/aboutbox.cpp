/*
 * Fills a dialog with fixed texts and with facts read from the running executable when the dialog
 * is constructed. The two static helpers look up the file's size and date and work for any path,
 * so they can be used without a dialog.
 */
#include "editor/dialogs/aboutbox.h"

#include "surface/masterpanel.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

namespace zp {

QString ProductName() { return QStringLiteral("Zephra PI Designer"); }
// One version for the title, the About box and the text every saved layout carries.
QString ProductVersion() { return TMasterPanel::ProgramVersionText().section(QLatin1Char(' '), 0, 0); }

QString TAboutBox::FileSizeText(const QString &path)
{
    // A folder or a missing file fails isFile and gives "Error", while an existing empty file
    // gives "0".
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile())
        return QStringLiteral("Error");
    return QString::number(info.size());
}

QString TAboutBox::FileDateText(const QString &path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile())
        return QString();
    // The C locale keeps the month names English whatever the system language; the trailing space
    // is part of the format.
    return QLocale::c().toString(info.lastModified(), QStringLiteral("MMM d, yyyy, hh:mm:ss "));
}

TAboutBox::TAboutBox(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About"));
    auto *layout = new QVBoxLayout(this);
    auto *icon = new QLabel(this);
    icon->setPixmap(QPixmap(QStringLiteral(":/editor/icons/designer.png")).scaled(48, 48));
    layout->addWidget(icon);
    // Each line is a label owned by the dialog, selectable so its text can be copied, and returned
    // so that the size and date labels can be kept.
    auto add = [&](const QString &text, const char *name) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        layout->addWidget(l);
        return l;
    };
    add(ProductName(), "ProductName");
    add(TMasterPanel::ProgramVersionText(), "Version");
    add(QStringLiteral("Copyright (C) Zephra PI Designer authors"), "Copyright");
    add(QStringLiteral("This application is used to make designs for the Zephra PI displays. "), "Comments");
    // The path comes from the application object, which must exist before this dialog is built.
    const QString program = QCoreApplication::applicationFilePath();
    fSize = add(FileSizeText(program), "FileSize");
    fDate = add(FileDateText(program), "FileDate");
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

} // namespace zp
