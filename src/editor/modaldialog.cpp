/*
 * Runs a dialog through one replaceable function held in a function-local static, and uses the
 * dialog's own exec() while that function is empty.
 */
#include "editor/modaldialog.h"

#include <QDialog>

namespace zp {

namespace {
TDialogRunner &runner()
{
    static TDialogRunner r;
    return r;
}
} // namespace

int ExecDialog(QDialog &dialog) { return runner() ? runner()(dialog) : dialog.exec(); }

bool DialogAccepted(QDialog &dialog) { return ExecDialog(dialog) == QDialog::Accepted; }

TDialogRunner SetDialogRunner(TDialogRunner r)
{
    std::swap(runner(), r);
    return r;
}

} // namespace zp
