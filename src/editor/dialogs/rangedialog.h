#pragma once
// "Fill Range": the texts the item editor's Fill puts into consecutive items,
// typed as a comma list of texts and ascending number ranges ("B,L,1-31").
#include <QDialog>
#include <QStringList>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zp {

class TRangeDialog : public QDialog {
    Q_OBJECT
public:
    explicit TRangeDialog(QWidget *parent = nullptr);

    // Splits text at commas (runs of commas count as one): an entry without
    // "-" is one text, trimmed; "a-b" with whole numbers a < b gives a..b.
    // False at the first entry that is neither; badEntry is that entry.
    // At most maxItems texts are made (the rest could not be used anyway).
    static bool ParseRange(const QString &text, QStringList &items, QString &badEntry, int maxItems);

    void SetRangeList(const QString &value);
    QString RangeList() const;
    // What "Insert List" puts in the field.
    void SetFillList(const QString &value) { fFillList = value; }
    bool Overwrite() const;
    void SetOverwrite(bool value);
    // The texts of the last accepted field.
    const QStringList &Items() const { return fItems; }

    void InsertListClick();
    // Parses the field; an error is shown and the dialog stays open.
    void accept() override;

    QLineEdit *Field() const { return fField; }
    QPushButton *InsertListButton() const { return fInsertList; }

private:
    QString fFillList;
    QStringList fItems;
    QLineEdit *fField;
    QRadioButton *fInsert;
    QRadioButton *fOverwrite;
    QPushButton *fInsertList;
};

} // namespace zp
