/*
 * Lets the user reorder a list of text lines by dragging them. A drop runs from dropEvent to
 * DropAt, which copies the texts and the selection, has MoveSelectedLines reorder the copies and
 * refills the list. A caller fills the list with SetElements and reads the new order with
 * GetElements. The number OrderLine puts in front of a name travels with the line, so LineNumber
 * can still tell which element it was.
 */
#include "editor/dialogs/orderdialog.h"

#include <QDialogButtonBox>
#include <QDropEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zp {

// d counts positions as they were before the move, so the lines land in front of the line that
// stood at d. With A B C D, A and C selected and d = 3, the result is B A C D.
void MoveSelectedLines(QStringList &lines, std::vector<bool> &selected, int d)
{
    const int n = static_cast<int>(lines.size());
    selected.resize(std::size_t(n), false);
    d = std::clamp(d, 0, n);
    // Every line is visited; a moved line loses its selection, so the walk ends.
    int i = 0;
    while (i < n) {
        if (!selected[std::size_t(i)]) {
            ++i;
            continue;
        }
        const QString line = lines.takeAt(i);
        selected.erase(selected.begin() + i);
        if (i < d) {
            --d; // the removal moved the target up; the next line now stands at i
        } else {
            // The line goes back in at or before i, which pushes the unvisited lines to their old
            // places, so the next one is at i + 1.
            ++i;
        }
        lines.insert(d, line);
        selected.insert(selected.begin() + d, false);
        ++d;
    }
}

TOrderListBox::TOrderListBox(QWidget *parent) : QListWidget(parent)
{
    setObjectName(QStringLiteral("ListBox1"));
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
}

// Only the texts are carried over: clear() deletes the items, so item pointers and other item data
// do not survive a drop.
void TOrderListBox::DropAt(int d)
{
    QStringList lines;
    std::vector<bool> selected;
    for (int i = 0; i < count(); ++i) {
        lines << item(i)->text();
        selected.push_back(item(i)->isSelected());
    }
    MoveSelectedLines(lines, selected, d);
    clear();
    addItems(lines);
}

void TOrderListBox::dragEnterEvent(QDragEnterEvent *event)
{
    // source() is null for a drag from another application, which is therefore refused.
    if (qobject_cast<QListWidget *>(event->source()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TOrderListBox::dragMoveEvent(QDragMoveEvent *event)
{
    if (qobject_cast<QListWidget *>(event->source()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TOrderListBox::dropEvent(QDropEvent *event)
{
    if (!qobject_cast<QListWidget *>(event->source())) {
        event->ignore();
        return;
    }
    const QModelIndex at = indexAt(event->position().toPoint());
    DropAt(at.isValid() ? at.row() : count());
    event->setDropAction(Qt::CopyAction); // the list is rebuilt already; nothing to remove
    event->accept();
}

TOrderDialog::TOrderDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("OrderDialog"));
    setWindowTitle(QStringLiteral("Change Elements Order"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Drag and drop elements to change order:"), this));
    fList = new TOrderListBox(this);
    layout->addWidget(fList);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *apply = buttons->addButton(QStringLiteral("Apply"), QDialogButtonBox::AcceptRole);
    apply->setObjectName(QStringLiteral("OKBtn"));
    buttons->addButton(QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(360, 320);
}

void TOrderDialog::SetElements(const QStringList &lines)
{
    fList->clear();
    fList->addItems(lines);
}

QStringList TOrderDialog::GetElements() const
{
    QStringList out;
    for (int i = 0; i < fList->count(); ++i)
        out << fList->item(i)->text();
    return out;
}

QString TOrderDialog::OrderLine(int number, const QString &name)
{
    // The name stays out of the format string, so a % in it remains plain text.
    return QString::asprintf("%d - ", number) + QStringLiteral(" ") + name;
}

int TOrderDialog::LineNumber(const QString &line)
{
    // The first dash ends the number, so "3 -  Lobby-A" gives 3; a line that starts with a dash
    // gives -1.
    const qsizetype dash = line.indexOf('-');
    if (dash < 0)
        return -1;
    bool ok = false;
    const int n = line.left(dash).trimmed().toInt(&ok);
    return ok ? n : -1;
}

} // namespace zp
