#pragma once
// One design-wide value changed: the demo settings, the sample data, the
// background picture. Redo sets the new value, undo the old one; the design
// is not read again.
#include "editor/commands/designcommand.h"
#include "surface/demosettings.h"

#include <QString>
#include <QStringList>

namespace zp {

class TSetDemoSettings : public TDesignCommand {
public:
    TSetDemoSettings(TUndoHistory &history, TDemoSettings before, TDemoSettings after);

protected:
    std::vector<int> Undo() override;
    std::vector<int> Redo() override;

private:
    void Set(const TDemoSettings &settings);
    TDemoSettings fBefore;
    TDemoSettings fAfter;
};

// The sample texts "{1}".."{9}", broadcast at once.
class TSetSampleData : public TDesignCommand {
public:
    TSetSampleData(TUndoHistory &history, QStringList before, QStringList after);

protected:
    std::vector<int> Undo() override;
    std::vector<int> Redo() override;

private:
    void Set(const QStringList &texts);
    QStringList fBefore;
    QStringList fAfter;
};

class TSetBackground : public TDesignCommand {
public:
    TSetBackground(TUndoHistory &history, QString before, QString after);

protected:
    std::vector<int> Undo() override;
    std::vector<int> Redo() override;

private:
    QString fBefore;
    QString fAfter;
};

} // namespace zp
