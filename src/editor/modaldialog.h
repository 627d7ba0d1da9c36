#pragma once
// Every modal dialog of the editor runs through ExecDialog, so that one
// runner can stand in for the modal loop (the tests drive dialogs with it).
#include <functional>

class QDialog;

namespace zp {

// Returns the dialog's result, QDialog::Accepted for OK.
using TDialogRunner = std::function<int(QDialog &)>;

int ExecDialog(QDialog &dialog);
// True when the dialog was closed with OK.
bool DialogAccepted(QDialog &dialog);
// Empty: QDialog::exec. Returns the runner that was set before.
TDialogRunner SetDialogRunner(TDialogRunner runner);

} // namespace zp
