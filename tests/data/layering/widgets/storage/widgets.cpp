// A core folder showing a message box itself: the layering check must refuse this.
#include <QMessageBox>
