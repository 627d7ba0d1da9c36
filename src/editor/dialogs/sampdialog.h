#pragma once
// The sample texts that stand in for traffic or intercom data "{1}".."{9}"
// while the design is shown; Result() is the nine texts.
#include <QDialog>
#include <QStringList>

#include <array>

class QLineEdit;

namespace zp {

class TMasterPanel;

class TSampDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int LineCount = 9;

    explicit TSampDialog(const TMasterPanel &panel, QWidget *parent = nullptr);

    QLineEdit *LineEdit(int line) const { return fLines.at(line - 1); } // 1..9

    QStringList Result() const;

private:
    std::array<QLineEdit *, LineCount> fLines{};
};

} // namespace zp
