#pragma once
// Design sets: an editable folder tree made from a design. The layout goes to
// "Designs" (as .zyn), "Collections" is made empty, and every picture, movie
// and font the layout refers to is sorted into the "Images" folders, with the
// copy's references rewritten to point there.
#include <QString>
#include <QStringList>

namespace zp {

// The folders made under the design set's root, in order.
QStringList DesignSetFolders();

// The design-set command after its folder dialog: works from the saved layout
// file designFilename into rootFolder. A different file already under a
// picture's name asks Yes (rename the new file), No (use the existing file) or
// Ignore (replace it). Returns the path of the layout copy in "Designs".
// Throws EUserError with the system's texts.
QString MakeDesignSet(const QString &designFilename, const QString &rootFolder);

} // namespace zp
