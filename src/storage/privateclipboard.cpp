/*
 * Keeps one text for the whole process in a function-local static, which starts empty on first
 * use.
 */
#include "storage/privateclipboard.h"

namespace zp {

namespace {
QString &clipboardText()
{
    static QString text;
    return text;
}
} // namespace

QString GetPrivateClipboardText() { return clipboardText(); }
void SetPrivateClipboardText(const QString &text) { clipboardText() = text; }
void ClearPrivateClipboard() { clipboardText().clear(); }

} // namespace zp
