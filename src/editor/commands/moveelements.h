#pragma once
// Elements moved or sized: the frame dragged, nudged with the arrow keys, the
// group's position dialog, alignment. Moves of one drag or one run of arrow
// keys merge into one step.
#include "editor/commands/designcommand.h"

#include <QRect>

namespace zp {

struct TElementBounds {
    int Index = -1;
    QRect Bounds;
};

class TMoveElements : public TDesignCommand {
public:
    static constexpr int Id = 1;

    // run: moves of the same non-zero run merge.
    TMoveElements(TUndoHistory &history, const QString &text, std::vector<TElementBounds> before,
                  std::vector<TElementBounds> after, int run);

    int id() const override { return Id; }
    bool mergeWith(const QUndoCommand *other) override;

protected:
    std::vector<int> Undo() override;
    std::vector<int> Redo() override;

private:
    std::vector<int> Apply(const std::vector<TElementBounds> &bounds);

    std::vector<TElementBounds> fBefore;
    std::vector<TElementBounds> fAfter;
    int fRun;
};

} // namespace zp
