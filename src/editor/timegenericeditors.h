#pragma once
// The main window's uses of the scheduled-message and generic editors: each
// fills the editor from the element, runs it and, on OK, gives the element
// what was edited. background is the design behind the element.
#include <QImage>
#include <QString>

#include <functional>

namespace zp {

class TFMTDisplay;
class TGenericDisplay;
class TGenericEditDialog;
class TMasterPanel;
class TTimeEditDialog;

// How the editors are run: true for OK. Tests replace them.
extern std::function<bool(TTimeEditDialog &)> TimeEditDialogExec;
extern std::function<bool(TGenericEditDialog &)> GenericEditDialogExec;

// The message display's scheduled messages and their time periods.
bool EditScheduledMessages(TMasterPanel &panel, TFMTDisplay &element, const QImage &background,
                           const QString &collectionDir);
// The generic display's items and their match conditions.
bool EditGenericMessages(TMasterPanel &panel, TGenericDisplay &element, const QImage &background,
                         const QString &collectionDir);

} // namespace zp
