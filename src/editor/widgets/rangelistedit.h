#pragma once
// A one-line edit for a range list such as a car's floor designations
// ("B, L, 1 - 12, EX | EZ"), typed in upper case, with its help lines below.
// The text is shown in the edit form; the stored form (as a layout keeps it)
// goes in and out through SetStoredText / StoredText.
#include <QLineEdit>
#include <QStringList>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace zp {

class TRangeListEdit : public QWidget {
    Q_OBJECT
public:
    explicit TRangeListEdit(QWidget *parent = nullptr);

    QLineEdit *LineEdit() const { return fEdit; }
    QString Text() const { return fEdit->text(); }
    void SetText(const QString &text) { fEdit->setText(text); }
    // The help lines shown under the edit, one label each.
    void SetHints(const QStringList &hints);
    QStringList Hints() const;

    QString StoredText() const;
    void SetStoredText(const QString &stored);
    // What a floor table makes of the text: empty when it is a valid floor
    // list, else the floor table's error text.
    QString FloorError() const;
    static QString FloorError(const QString &stored);

private:
    QLineEdit *fEdit;
    QVBoxLayout *fHintLayout;
    QList<QLabel *> fHints;
};

} // namespace zp
