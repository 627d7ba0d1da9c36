#pragma once
#include <QMainWindow>

namespace zp {

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(QWidget *parent = nullptr);
};

} // namespace zp
