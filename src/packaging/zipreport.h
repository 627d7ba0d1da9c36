#pragma once
// How archive work shows itself: each item's progress in the progress bar and
// the status text, each item failure in an error box, and the summary report
// after a failed write or extraction.
#include "packaging/archive.h"

#include <QString>

namespace zp {

class TZipReporter {
public:
    // extracting chooses the status text: "Extracting File from Collection: "
    // or "Adding File to Collection: " followed by the entry name.
    TZipReporter(TZipArchive &zip, bool extracting);
    ~TZipReporter();
    TZipReporter(const TZipReporter &) = delete;
    TZipReporter &operator=(const TZipReporter &) = delete;

    int failureCode() const { return fCode; }
    const QString &failureText() const { return fText; }
    void clearFailure();

private:
    TZipArchive &fZip;
    bool fExtracting;
    QString fLastEntry;
    int fCode = 0;
    QString fText;
};

// Puts the status text and the progress bar back however the work ends.
class TStatusKeeper {
public:
    TStatusKeeper();
    ~TStatusKeeper();
    TStatusKeeper(const TStatusKeeper &) = delete;
    TStatusKeeper &operator=(const TStatusKeeper &) = delete;

private:
    QString fSaved;
};

// When code is above 0, shows "An Zip error occured while " + doing + "Error: "
// + text in an error box. Returns code.
int ReportZipError(int code, const QString &doing, const QString &text);

} // namespace zp
