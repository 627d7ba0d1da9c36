#pragma once
// A change of the design as a whole: Design Setup (a rescale too), the demo
// settings, the sample data, the background, and any editor that reached
// beyond its element. The design is read again from its layout text.
#include "editor/commands/designcommand.h"

#include <QByteArray>

namespace zp {

class TEditDesign : public TDesignCommand {
public:
    TEditDesign(TUndoHistory &history, const QString &text, QByteArray before, QByteArray after);

protected:
    std::vector<int> Undo() override;
    std::vector<int> Redo() override;

private:
    QByteArray fBefore;
    QByteArray fAfter;
};

} // namespace zp
