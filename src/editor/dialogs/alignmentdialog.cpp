/*
 * Lets the user try out alignments on live elements without keeping the result. SetElements
 * records the bounds, Preview computes new ones from that record, and both ways of closing write
 * the recorded bounds back. The caller reads the choices afterwards. Button positions double as
 * enum values, so button order and enum order must agree.
 */
#include "editor/dialogs/alignmentdialog.h"

#include "surface/basedisplay.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zp {

namespace {

// Appends the buttons in the order of the texts, so a button's index is its choice number. Sharing
// one box as parent makes them exclude each other, while the two boxes stay independent.
QGroupBox *choiceBox(const QString &title, const QStringList &texts, const QString &prefix,
                     std::vector<QRadioButton *> &buttons, QWidget *parent)
{
    auto *box = new QGroupBox(title, parent);
    auto *column = new QVBoxLayout(box);
    for (int i = 0; i < texts.size(); ++i) {
        auto *b = new QRadioButton(texts[i], box);
        b->setObjectName(prefix + QString::number(i));
        column->addWidget(b);
        buttons.push_back(b);
    }
    column->addStretch();
    // Needs at least one text and a list that was empty on entry, since the first button of the
    // list is the one checked.
    buttons.front()->setChecked(true);
    return box;
}

int checkedIndex(const std::vector<QRadioButton *> &buttons)
{
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i]->isChecked())
            return static_cast<int>(i);
    return 0;
}

} // namespace

TAlignmentDialog::TAlignmentDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AlignmentDialog"));
    setWindowTitle(QStringLiteral("Group Alignment"));
    auto *boxes = new QHBoxLayout;
    boxes->addWidget(choiceBox(QStringLiteral("Horizontal"),
                               {QStringLiteral("No Change"), QStringLiteral("Left Sides"), QStringLiteral("Centers"),
                                QStringLiteral("Right Sides"), QStringLiteral("Center Group")},
                               QStringLiteral("Horz"), fHorz, this));
    boxes->addWidget(choiceBox(QStringLiteral("Vertical"),
                               {QStringLiteral("No Change"), QStringLiteral("Tops"), QStringLiteral("Centers"),
                                QStringLiteral("Bottoms"), QStringLiteral("Center Group")},
                               QStringLiteral("Vert"), fVert, this));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton *preview = buttons->addButton(QStringLiteral("&Preview"), QDialogButtonBox::ActionRole);
    preview->setObjectName(QStringLiteral("PreviewButton"));
    connect(preview, &QPushButton::clicked, this, &TAlignmentDialog::Preview);
    connect(buttons, &QDialogButtonBox::accepted, this, &TAlignmentDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TAlignmentDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(boxes);
    layout->addWidget(buttons);
}

// Records the bounds as they are now, so calling this during a preview would make the previewed
// places the ones to return to. The pointers are kept and must stay valid until the dialog has
// closed.
void TAlignmentDialog::SetElements(const std::vector<TBaseDisplay *> &elements, QSize design)
{
    fDesign = design;
    fRecorded.clear();
    for (TBaseDisplay *e : elements)
        fRecorded.push_back({e, e->BoundsRect()});
}

int TAlignmentDialog::HorzChoice() const { return checkedIndex(fHorz); }
// Accepts 0 to 4; at() throws for anything else, including -1, which turns into a huge index.
void TAlignmentDialog::SetHorzChoice(int choice) { fHorz.at(std::size_t(choice))->setChecked(true); }
int TAlignmentDialog::VertChoice() const { return checkedIndex(fVert); }
void TAlignmentDialog::SetVertChoice(int choice) { fVert.at(std::size_t(choice))->setChecked(true); }

// Starts from the recorded bounds and not the current ones, so repeated previews with different
// choices do not add up.
void TAlignmentDialog::Show(bool aligned)
{
    std::vector<QRect> rects;
    for (const TRecorded &rec : fRecorded)
        rects.push_back(rec.Bounds);
    // The loop below pairs rectangles and elements by index, so the order and number must survive
    // the alignment.
    if (aligned)
        rects = AlignRects(std::move(rects), THorzAlign(HorzChoice()), TVertAlign(VertChoice()), fDesign);
    bool moved = false;
    for (std::size_t i = 0; i < fRecorded.size(); ++i) {
        TBaseDisplay *e = fRecorded[i].Element;
        // Elements already in place are left alone, and without any change no signal goes out.
        // Closing without a preview is therefore silent.
        if (e->BoundsRect() != rects[i]) {
            e->SetBounds(rects[i].left(), rects[i].top(), rects[i].width(), rects[i].height());
            moved = true;
        }
    }
    if (moved)
        emit elementsMoved();
}

void TAlignmentDialog::Preview() { Show(true); }

void TAlignmentDialog::EndPreview() { Show(false); }

void TAlignmentDialog::accept()
{
    EndPreview();
    QDialog::accept();
}

// Qt also comes here for Escape and the window's close button, so a preview is undone on those
// ways out too.
void TAlignmentDialog::reject()
{
    EndPreview();
    QDialog::reject();
}

} // namespace zp
