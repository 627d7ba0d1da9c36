/*
 * Turns the callbacks of a zip archive into status text, progress and error boxes, and keeps the
 * latest failure for the caller to query. A reporter hooks itself into the archive when built and
 * unhooks when destroyed, so the archive must outlive it.
 */
#include "packaging/zipreport.h"

#include "platform/userinterface.h"

namespace zp {

TZipReporter::TZipReporter(TZipArchive &zip, bool extracting) : fZip(zip), fExtracting(extracting)
{
    fZip.onProgress = [this](const QString &entry, int percent) {
        // Progress arrives repeatedly for one entry, so the status text is rewritten only when the
        // name changes.
        if (entry != fLastEntry) {
            fLastEntry = entry;
            userInterface().setStatusText((fExtracting ? QStringLiteral("Extracting File from Collection: ")
                                                       : QStringLiteral("Adding File to Collection: ")) +
                                          entry);
        }
        userInterface().setProgress(percent);
    };
    fZip.onFailure = [this](const QString &, int code, const QString &text) {
        // Codes of 0 or below are stored as 1, so failureCode() is nonzero after any failure until
        // clearFailure().
        fCode = code > 0 ? code : 1;
        fText = text;
        showMessage(QStringLiteral("Error in zip action: ") + text, TMsgKind::mkError);
    };
}

TZipReporter::~TZipReporter()
{
    // Both callbacks capture this and must not outlive it.
    fZip.onProgress = nullptr;
    fZip.onFailure = nullptr;
}

void TZipReporter::clearFailure()
{
    fCode = 0;
    fText.clear();
}

TStatusKeeper::TStatusKeeper() : fSaved(userInterface().statusText()) {}

TStatusKeeper::~TStatusKeeper()
{
    userInterface().setProgress(0);
    userInterface().setStatusText(fSaved);
}

int ReportZipError(int code, const QString &doing, const QString &text)
{
    if (code > 0)
        showMessage(QStringLiteral("An Zip error occured while ") + doing + QStringLiteral("Error: ") + text,
                    TMsgKind::mkError);
    return code;
}

} // namespace zp
