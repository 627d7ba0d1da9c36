/*
 * Translates between a TDispDataItem's data/mask records and a grid of check, combo and spin
 * boxes. ShowItem loads the controls and StoreItem writes them back, while fOtherMask and
 * fOtherData carry the flag bits without a box from one to the other. ShowItem therefore has to
 * run for an item before StoreItem writes to it, or the leftover bits of the item shown before go
 * into it. fShowing mutes changed() while the code itself fills the controls.
 */
#include "editor/widgets/genericconditions.h"

#include "storage/dispdataitem.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

namespace zp {

// ShowItem, StoreItem and the constructor walk this table by index, so an entry's place here also
// picks its check box and grid cell. Together the entries claim the bits 0x63EC; whatever lies
// outside them passes through untouched.
const std::array<TGenericConditionPanel::TFlagBox, TGenericConditionPanel::FlagBoxCount>
    TGenericConditionPanel::FlagBoxes = {{
        {"Arrival Up", 0x80},
        {"Arrival Dn", 0x40},
        {"Travel Up", 0x08},
        {"Travel Dn", 0x04},
        {"Door:", 0x20},
        {"Message Block:", 0x2000},
        {"Message Flash:", 0x4000},
        {"Fire Main:", 0x100},
        {"Fire Alt:", 0x200},
    }};

namespace {

QComboBox *threeCharacterBox(QWidget *parent)
{
    auto *box = new QComboBox(parent);
    // lineEdit() is null until the box is editable, so this comes before the length limit.
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->lineEdit()->setMaxLength(3);
    box->setMinimumContentsLength(5);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return box;
}

} // namespace

TGenericConditionPanel::TGenericConditionPanel(QWidget *parent) : QWidget(parent)
{
    auto *grid = new QGridLayout(this);
    for (int i = 0; i < FlagBoxCount; ++i) {
        fFlagBoxes[i] = new QCheckBox(tr(FlagBoxes[i].caption), this);
        fFlagBoxes[i]->setTristate(true);
        fFlagBoxes[i]->setCheckState(Qt::PartiallyChecked);
        // Five boxes to a column, each spanning two grid columns: index 6 lands in row 1, column
        // 2. The last ones end in column 3, which leaves 4 and 5 to the labelled controls.
        grid->addWidget(fFlagBoxes[i], i % 5, i / 5 * 2, 1, 2);
    }

    fFloor = threeCharacterBox(this);
    fFloor->addItem(QStringLiteral("***"));
    fFloorNum = new QSpinBox(this);
    fFloorNum->setRange(-1, 255);
    fMessage = threeCharacterBox(this);
    for (const char *m : {"***", " FM", " FA", " ND", " OV", " IS", " EP", " UI", " AS"})
        fMessage->addItem(QString::fromLatin1(m));
    fMessageNum = new QSpinBox(this);
    fMessageNum->setRange(-1, 63);
    fSecondary = new QSpinBox(this);
    fSecondary->setRange(0, 63);

    int row = 0;
    auto labelled = [&](const QString &text, QWidget *w) {
        auto *l = new QLabel(text, this);
        l->setBuddy(w);
        grid->addWidget(l, row, 4);
        grid->addWidget(w, row, 5);
        ++row;
    };
    labelled(tr("Floor"), fFloor);
    labelled(tr("Floor#"), fFloorNum);
    labelled(tr("Message:"), fMessage);
    labelled(tr("Message#"), fMessageNum);
    labelled(tr("Secondary Mess#"), fSecondary);
    grid->setColumnStretch(6, 1);

    auto edited = [this] {
        if (!fShowing) emit changed();
    };
    for (QCheckBox *b : fFlagBoxes) connect(b, &QCheckBox::stateChanged, this, edited);
    for (QComboBox *c : {fFloor, fMessage}) connect(c, &QComboBox::currentTextChanged, this, edited);
    for (QSpinBox *s : {fFloorNum, fMessageNum, fSecondary}) connect(s, &QSpinBox::valueChanged, this, edited);
    ShowItem(nullptr);
}

void TGenericConditionPanel::SetFloorList(const QStringList &floors)
{
    // Clearing and refilling the list changes the edit text, so it is saved and put back; it need
    // not occur in the new list.
    const QString text = fFloor->currentText();
    fShowing = true;
    fFloor->clear();
    fFloor->addItem(QStringLiteral("***"));
    fFloor->addItems(floors);
    fFloor->setEditText(text);
    fShowing = false;
}

void TGenericConditionPanel::ShowItem(const TDispDataItem *item)
{
    const TDispDataItem none;
    const TDispDataItem &it = item ? *item : none;
    fShowing = true;
    const DataMaskRecord flags = it.GetFlagsR();
    std::uint32_t edited = 0;
    for (int i = 0; i < FlagBoxCount; ++i) {
        const std::uint32_t bit = FlagBoxes[i].bit;
        edited |= bit;
        // Mask 0x28 with Data 0x08 checks Travel Up, unchecks Door and grays the rest. A Data bit
        // outside the mask has no effect on its box.
        fFlagBoxes[i]->setCheckState(!(flags.Mask & bit)  ? Qt::PartiallyChecked
                                     : (flags.Data & bit) ? Qt::Checked
                                                          : Qt::Unchecked);
    }
    fOtherMask = flags.Mask & ~edited;
    fOtherData = flags.Data & ~edited;
    fFloor->setEditText(DataMaskText(it.GetFloorR()));
    fFloorNum->setValue(DataMaskByte3(it.GetFloorR()));
    fMessage->setEditText(DataMaskText(it.GetMessR()));
    fMessageNum->setValue(DataMaskByte3(it.GetMessR()));
    fSecondary->setValue(it.GetSecondaryRecd().num);
    fShowing = false;
}

void TGenericConditionPanel::StoreItem(TDispDataItem &item) const
{
    // The boxes' own bits start clear in both words, so an unchecked box only has to add its mask
    // bit. With leftover mask 0x1000 and data 0, Door unchecked and Fire Main checked give Mask
    // 0x1120 and Data 0x100.
    DataMaskRecord flags{fOtherData, fOtherMask};
    for (int i = 0; i < FlagBoxCount; ++i) {
        const std::uint32_t bit = FlagBoxes[i].bit;
        switch (fFlagBoxes[i]->checkState()) {
        case Qt::Checked:
            flags.Mask |= bit;
            flags.Data |= bit;
            break;
        case Qt::Unchecked:
            flags.Mask |= bit;
            break;
        case Qt::PartiallyChecked:
            break;
        }
    }
    item.SetFlagsR(flags);

    // Text and number edit the same record, so both go into one copy before it is set.
    DataMaskRecord floor = item.GetFloorR();
    SetDataMaskText(floor, fFloor->currentText());
    SetDataMaskByte3(floor, fFloorNum->value());
    item.SetFloorR(floor);

    DataMaskRecord mess = item.GetMessR();
    SetDataMaskText(mess, fMessage->currentText());
    SetDataMaskByte3(mess, fMessageNum->value());
    item.SetMessR(mess);

    TSecondary_Num_record secondary = item.GetSecondaryRecd();
    secondary.num = std::uint8_t(fSecondary->value());
    secondary.rate = 0;
    item.SetSecondaryRecd(secondary);
    item.SetExtraFlags(0);
}

} // namespace zp
