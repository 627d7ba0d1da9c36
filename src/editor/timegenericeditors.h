#pragma once
// The main window's uses of the scheduled-message and generic editors: each
// fills the editor from the element, runs it and, on OK, gives the element
// what was edited.
namespace zp {

struct TEditRequest;

// A message display's scheduled messages and their time periods.
bool EditScheduledMessages(TEditRequest &request);
// A generic display's items and their match conditions ("Generic Messages Edit").
bool EditGenericMessages(TEditRequest &request);

} // namespace zp
