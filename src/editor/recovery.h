#pragma once
// Unsaved work kept safe: while the design is modified, a copy of it is written
// to the user's state folder every so often (atomically). A designer that ends
// normally, saves, or lets the design go removes its copy; copies left by a
// designer that crashed are offered at the next start.
#include <QDateTime>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>
#include <vector>

namespace zp {

class TDesignDocument;

struct TRecoveryCopy {
    QString layout;   // the copy
    QString original; // the design's layout file, empty for a design never saved
    QDateTime written;
};

class TRecoveryKeeper : public QObject {
    Q_OBJECT
public:
    // Interval from the settings ([Recovery] IntervalSeconds, default 60).
    explicit TRecoveryKeeper(TDesignDocument &document, QObject *parent = nullptr);
    ~TRecoveryKeeper() override;

    // $XDG_STATE_HOME (or ~/.local/state) + "/zephra-designer/recovery".
    static QString Folder();
    // Copies whose designer is gone (its lock is free), newest first.
    static std::vector<TRecoveryCopy> Orphans();
    static void Remove(const TRecoveryCopy &copy);

    // Writes the copy when the design is modified, removes it when not.
    void Tick();
    QString CopyPath() const;
    bool HasCopy() const;

private:
    void RemoveOwnCopy();

    TDesignDocument &fDocument;
    QTimer fTimer;
    QString fId;
    std::unique_ptr<QLockFile> fLock;
};

// At start: each orphaned copy is offered ("Recover" / "Discard"); a recovered
// copy becomes the open design (after the usual close question) and every
// copy answered is removed. True when a copy was recovered.
bool OfferRecovery(TDesignDocument &document);

} // namespace zp
