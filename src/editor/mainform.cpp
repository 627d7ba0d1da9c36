#include "editor/mainform.h"

namespace zp {

TMainForm::TMainForm(QWidget *parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Zephra PI Designer"));
    resize(1024, 768);
}

} // namespace zp
