#pragma once
// "Change Elements Order": the elements from front to back, reordered by
// dragging lines within the list.
#include <QDialog>
#include <QListWidget>
#include <QStringList>

#include <vector>

namespace zp {

// Moves the selected lines to index d, keeping their relative order; they
// lose their selection. d = the number of lines puts them at the end.
void MoveSelectedLines(QStringList &lines, std::vector<bool> &selected, int d);

// The list accepts drags from a list only, and moves by MoveSelectedLines.
class TOrderListBox : public QListWidget {
    Q_OBJECT
public:
    explicit TOrderListBox(QWidget *parent = nullptr);
    // Drops the selected lines onto index d (the count for below the last line).
    void DropAt(int d);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
};

class TOrderDialog : public QDialog {
    Q_OBJECT
public:
    explicit TOrderDialog(QWidget *parent = nullptr);

    void SetElements(const QStringList &lines);
    QStringList GetElements() const;
    TOrderListBox *ListBox() const { return fList; }

    // "1 - " + " " + name, numbered from 1.
    static QString OrderLine(int number, const QString &name);
    // The number before the first "-" of a line; -1 when there is none.
    static int LineNumber(const QString &line);

private:
    TOrderListBox *fList;
};

} // namespace zp
