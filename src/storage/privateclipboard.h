#pragma once
// The program's own clipboard for message items and time periods: one text,
// shared by both (each replaces the other's content), never the system
// clipboard.
#include <QString>

namespace zp {

QString GetPrivateClipboardText();
void SetPrivateClipboardText(const QString &text);
void ClearPrivateClipboard();

// The warning a paste shows when the clipboard holds nothing to paste.
inline constexpr const char *kNoElementsToPaste = "Warning no elements to Paste";

} // namespace zp
