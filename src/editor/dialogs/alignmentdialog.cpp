#include "editor/dialogs/alignmentdialog.h"

#include "editor/stretchhandle.h"
#include "surface/basedisplay.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <climits>

namespace zp {

namespace {

// The design size the centring works to, whatever the design's own size.
constexpr int kCenterWidth = 640;
constexpr int kCenterHeight = 480;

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

void TAlignmentDialog::SetFrame(TStretchHandle *frame)
{
    fFrame = frame;
    fRecorded.clear();
    if (!frame)
        return;
    for (TBaseDisplay *e : frame->Children())
        fRecorded.push_back({e, e->GetLeft(), e->GetTop()});
}

int TAlignmentDialog::HorzChoice() const { return checkedIndex(fHorz); }
void TAlignmentDialog::SetHorzChoice(int choice) { fHorz.at(std::size_t(choice))->setChecked(true); }
int TAlignmentDialog::VertChoice() const { return checkedIndex(fVert); }
void TAlignmentDialog::SetVertChoice(int choice) { fVert.at(std::size_t(choice))->setChecked(true); }

void TAlignmentDialog::ApplyHorizontal()
{
    if (fRecorded.empty())
        return;
    const TBaseDisplay *r = fRecorded.front().Element;
    const int choice = HorzChoice();
    if (choice == haCenterGroup) {
        // The frame is 2 pixels left of the leftmost element and 5 wider
        // than the elements' extent; the whole group moves with it.
        int minLeft = INT_MAX, maxRight = INT_MIN;
        for (const TRecorded &rec : fRecorded) {
            minLeft = std::min(minLeft, rec.Element->GetLeft());
            maxRight = std::max(maxRight, rec.Element->GetLeft() + rec.Element->GetWidth());
        }
        const int frameWidth = maxRight - minLeft + 5;
        const int delta = (kCenterWidth - frameWidth) / 2 - (minLeft - 2);
        for (const TRecorded &rec : fRecorded) {
            TBaseDisplay *e = rec.Element;
            e->SetBounds(e->GetLeft() + delta, e->GetTop(), e->GetWidth(), e->GetHeight());
        }
        return;
    }
    for (std::size_t i = 0; i < fRecorded.size(); ++i) {
        TBaseDisplay *e = fRecorded[i].Element;
        int left = fRecorded[i].Left;
        if (i > 0 && choice == haLeftSides)
            left = r->GetLeft();
        else if (i > 0 && choice == haCenters)
            left = r->GetLeft() + r->GetWidth() / 2 - e->GetWidth() / 2;
        else if (i > 0 && choice == haRightSides)
            left = r->GetLeft() + r->GetWidth() - e->GetWidth();
        e->SetBounds(left, e->GetTop(), e->GetWidth(), e->GetHeight());
    }
}

void TAlignmentDialog::ApplyVertical()
{
    if (fRecorded.empty())
        return;
    const TBaseDisplay *r = fRecorded.front().Element;
    const int choice = VertChoice();
    if (choice == vaCenterGroup) {
        int minTop = INT_MAX, maxBottom = INT_MIN;
        for (const TRecorded &rec : fRecorded) {
            minTop = std::min(minTop, rec.Element->GetTop());
            maxBottom = std::max(maxBottom, rec.Element->GetTop() + rec.Element->GetHeight());
        }
        const int frameHeight = maxBottom - minTop + 5;
        const int delta = (kCenterHeight - frameHeight) / 2 - (minTop - 2);
        for (const TRecorded &rec : fRecorded) {
            TBaseDisplay *e = rec.Element;
            e->SetBounds(e->GetLeft(), e->GetTop() + delta, e->GetWidth(), e->GetHeight());
        }
        return;
    }
    for (std::size_t i = 0; i < fRecorded.size(); ++i) {
        TBaseDisplay *e = fRecorded[i].Element;
        int top = fRecorded[i].Top;
        if (i > 0 && choice == vaTops)
            top = r->GetTop();
        else if (i > 0 && choice == vaCenters)
            top = r->GetTop() + r->GetHeight() / 2 - e->GetHeight() / 2;
        else if (i > 0 && choice == vaBottoms)
            top = r->GetTop() + r->GetHeight() - e->GetHeight();
        e->SetBounds(e->GetLeft(), top, e->GetWidth(), e->GetHeight());
    }
}

void TAlignmentDialog::Preview()
{
    // A choice applies to the recorded places, so previews do not add up.
    // The reference element may itself have been moved by Center Group.
    Restore();
    ApplyHorizontal();
    ApplyVertical();
    FollowElements();
    emit elementsMoved();
}

void TAlignmentDialog::Restore()
{
    for (const TRecorded &rec : fRecorded)
        rec.Element->SetBounds(rec.Left, rec.Top, rec.Element->GetWidth(), rec.Element->GetHeight());
}

void TAlignmentDialog::FollowElements()
{
    if (!fFrame || fRecorded.empty())
        return;
    const bool locked = fFrame->Locked();
    fFrame->Detach();
    for (const TRecorded &rec : fRecorded)
        fFrame->Attach(rec.Element);
    fFrame->SetLocked(locked);
}

void TAlignmentDialog::accept()
{
    Preview();
    QDialog::accept();
}

void TAlignmentDialog::reject()
{
    Restore();
    FollowElements();
    emit elementsMoved();
    QDialog::reject();
}

} // namespace zp
