#pragma once
// Elements that came onto the design: placed with a tool button or pasted.
#include "editor/commands/designcommand.h"
#include "editor/commands/elementrecord.h"

#include <functional>

namespace zp {

class TBaseDisplay;

class TAddElements : public TDesignCommand {
public:
    // Makes the new elements on the panel; may throw after making some.
    using TMaker = std::function<void(TMasterPanel &)>;

    // The first redo runs make and keeps what it added (also when it fails
    // part way: what was added stays, as one step); later ones add the same
    // elements again from their sections.
    TAddElements(TUndoHistory &history, const QString &text, TMaker make);

protected:
    std::vector<int> Undo() override;
    std::vector<int> Redo() override;

private:
    TMaker fMake;
    std::vector<TElementRecord> fRecords; // in drawing order
};

} // namespace zp
