#pragma once
// A one-line edit for a range list such as a car's floor designations
// ("B, L, 1 - 12, EX | EZ"), typed in upper case, with its help lines below.
// The text is shown in the edit form; the stored form (as a layout keeps it)
// goes in and out through SetStoredText / StoredText. Beside it, the checks
// of the number fields and number lists of the dialogs.
#include <QLineEdit>
#include <QStringList>
#include <QWidget>

#include <optional>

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

// The entries of a comma-separated list of numbers and runs ("3, 5-9,")
// that are not a whole number from lowest to highest or a rising run of two;
// empty entries pass. runSeparators: the characters that make a run.
QStringList BadNumberListEntries(const QString &text, int lowest, int highest,
                                 const QString &runSeparators = QStringLiteral("-"));
// False, after an error naming the field and the entries, when the list has
// bad entries: "<label> must list whole numbers from 1 to 16: x, 20".
bool CheckNumberList(const QString &label, const QString &text, int lowest, int highest,
                     const QString &runSeparators = QStringLiteral("-"));
// False, after the error "<label> must be a whole number" (with " of at least
// <lowest>" when given), when text is not one.
bool CheckWholeNumber(const QString &label, const QString &text, std::optional<int> lowest = std::nullopt);

} // namespace zp
