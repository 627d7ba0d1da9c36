/*
 * Implements the user interface calls with Qt widgets. Both message box calls end in RunBox, which
 * turns kind and buttons into a QMessageBox, waits for it, and maps the pressed button or a
 * dismissal to a TMsgResult. The open and save dialogs pass their filters through QtFileFilter.
 * The window, status label and progress bar are guarded pointers, not owned, and status and
 * progress calls do nothing while their widget is unset or already destroyed.
 */
#include "editor/widgetuserinterface.h"

#include <QApplication>
#include <QAbstractButton>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QTimer>

#include <cstdio>

namespace zp {

QString QtFileFilter(const QString &filter)
{
    if (!filter.contains('|'))
        return filter;
    const QStringList parts = filter.split('|');
    QStringList out;
    // Parts are read as pairs of text and patterns. A last text without patterns is dropped:
    // "A|*.a|B" gives "A (*.a)".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString &p : parts[i + 1].split(';', Qt::SkipEmptyParts))
            patterns << p.trimmed();
        // Giving both arguments at once fills them in one pass, so a "%2" inside the text is not
        // replaced by the patterns.
        out << QStringLiteral("%1 (%2)").arg(parts[i], patterns.join(' '));
    }
    return out.join(QStringLiteral(";;"));
}

void TWidgetUserInterface::SetStatusWidgets(QLabel *status, QProgressBar *progress)
{
    fStatus = status;
    fProgress = progress;
}

TMsgResult TWidgetUserInterface::messageBox(const QString &text, TMsgKind kind, TMsgButtons buttons,
                                            const QString &caption)
{
    // A timeout of 0 starts no timer; the box waits for an answer.
    return RunBox(text, kind, buttons, caption, 0);
}

TMsgResult TWidgetUserInterface::timedMessageBox(const QString &text, TMsgKind kind, TMsgButtons buttons,
                                                 int timeoutMs)
{
    // The empty caption lets RunBox choose the title from the kind.
    return RunBox(text, kind, buttons, QString(), timeoutMs);
}

TMsgResult TWidgetUserInterface::RunBox(const QString &text, TMsgKind kind, TMsgButtons buttons,
                                        const QString &caption, int timeoutMs)
{
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // A caption from the caller wins; the kind supplies a title only when it is empty.
    QString title = caption;
    switch (kind) {
    case TMsgKind::mkError:
        icon = QMessageBox::Critical;
        if (title.isEmpty())
            title = QStringLiteral("Error");
        break;
    case TMsgKind::mkWarning:
        icon = QMessageBox::Warning;
        if (title.isEmpty())
            title = QStringLiteral("Warning");
        break;
    case TMsgKind::mkInformation:
        icon = QMessageBox::Information;
        if (title.isEmpty())
            title = QStringLiteral("Information");
        break;
    case TMsgKind::mkConfirmation:
        icon = QMessageBox::Question;
        if (title.isEmpty())
            title = QStringLiteral("Confirm");
        break;
    }
    QMessageBox::StandardButtons set;
    // Ok stays the default for the two sets that contain it; each other set names its own.
    QMessageBox::StandardButton def = QMessageBox::Ok;
    switch (buttons) {
    case TMsgButtons::mbOK: set = QMessageBox::Ok; break;
    case TMsgButtons::mbOKCancel: set = QMessageBox::Ok | QMessageBox::Cancel; break;
    case TMsgButtons::mbYesNo: set = QMessageBox::Yes | QMessageBox::No; def = QMessageBox::Yes; break;
    case TMsgButtons::mbYesNoCancel:
        set = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        def = QMessageBox::Yes;
        break;
    case TMsgButtons::mbAbortIgnore: set = QMessageBox::Abort | QMessageBox::Ignore; def = QMessageBox::Abort; break;
    case TMsgButtons::mbYesNoIgnore:
        set = QMessageBox::Yes | QMessageBox::No | QMessageBox::Ignore;
        def = QMessageBox::Yes;
        break;
    case TMsgButtons::mbCancel: set = QMessageBox::Cancel; def = QMessageBox::Cancel; break;
    case TMsgButtons::mbRecoverDiscard:
        // Named buttons below; Yes and No carry their answers.
        set = QMessageBox::Yes | QMessageBox::No;
        def = QMessageBox::Yes;
        break;
    }
    // The texts break lines with "\r" as well as "\n".
    QString shown = text;
    // The pairs go first, or "\r\n" would end up as two line breaks.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace('\r', '\n');
    QMessageBox box(icon, title, shown, set, fWindow);
    box.setDefaultButton(def);
    if (buttons == TMsgButtons::mbRecoverDiscard) {
        box.button(QMessageBox::Yes)->setText(QStringLiteral("&Recover"));
        box.button(QMessageBox::No)->setText(QStringLiteral("&Discard"));
    }
    // The box is also the timer's context, so the callback cannot run once the box is gone.
    // reject() ends exec() with no button, and the last switch picks the answer: a timed out
    // Yes/No box gives mrNo.
    if (timeoutMs > 0)
        QTimer::singleShot(timeoutMs, &box, [&box]() { box.reject(); });
    // Texts are compared without "&", so "Recover" finds "&Recover". If no button matches, the box
    // waits for the user as usual.
    if (!fScriptedButton.isEmpty())
        for (QAbstractButton *b : box.buttons())
            if (b->text().remove(QLatin1Char('&')) == fScriptedButton) {
                std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(shown));
                // The click is queued because exec() has not started yet; it is delivered once the
                // box runs its event loop.
                QTimer::singleShot(0, b, &QAbstractButton::click);
            }
    switch (box.exec()) {
    case QMessageBox::Ok: return TMsgResult::mrOK;
    case QMessageBox::Cancel: return TMsgResult::mrCancel;
    case QMessageBox::Yes: return TMsgResult::mrYes;
    case QMessageBox::No: return TMsgResult::mrNo;
    case QMessageBox::Abort: return TMsgResult::mrAbort;
    case QMessageBox::Ignore: return TMsgResult::mrIgnore;
    default: break;
    }
    // Closing the box with Escape or the title bar answers like its cancel button.
    switch (buttons) {
    case TMsgButtons::mbOK: return TMsgResult::mrOK;
    case TMsgButtons::mbYesNo:
    case TMsgButtons::mbRecoverDiscard: return TMsgResult::mrNo;
    case TMsgButtons::mbAbortIgnore: return TMsgResult::mrAbort;
    // mbYesNoIgnore also ends here, so it can answer mrCancel although it shows no such button.
    default: return TMsgResult::mrCancel;
    }
}

QString TWidgetUserInterface::openFileName(const QString &caption, const QString &dir, const QString &filter)
{
    // An empty result means the user cancelled; the save and folder dialogs answer the same way.
    return QFileDialog::getOpenFileName(fWindow, caption, dir, QtFileFilter(filter));
}

QString TWidgetUserInterface::saveFileName(const QString &caption, const QString &dir, const QString &filter)
{
    // Qt's dialog asks before overwriting an existing file.
    return QFileDialog::getSaveFileName(fWindow, caption, dir, QtFileFilter(filter));
}

QString TWidgetUserInterface::folderName(const QString &caption, const QString &dir)
{
    return QFileDialog::getExistingDirectory(fWindow, caption, dir);
}

void TWidgetUserInterface::setStatusText(const QString &text)
{
    if (fStatus) {
        fStatus->setText(text);
        // Long operations report between steps without returning to the event loop.
        fStatus->repaint();
    }
}

QString TWidgetUserInterface::statusText() const { return fStatus ? fStatus->text() : QString(); }

void TWidgetUserInterface::setProgress(int percent)
{
    if (fProgress) {
        // QProgressBar ignores values outside its range, so on a 0 to 100 bar 103 shows as 100
        // instead of being dropped. The repaint has the same reason as in setStatusText.
        fProgress->setValue(std::clamp(percent, 0, 100));
        fProgress->repaint();
    }
}

void TWidgetUserInterface::beep() { QApplication::beep(); }

} // namespace zp
