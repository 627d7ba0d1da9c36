/*
 * Builds a small dialog that turns one typed line into a list of item texts. The OK button runs
 * accept(), which hands the field to the static ParseRange and closes the dialog only when each
 * range entry parses. The caller then reads the texts and the insert or overwrite choice. Insert
 * List replaces the field with the text given earlier through SetFillList.
 */
#include "editor/dialogs/rangedialog.h"

#include "platform/userinterface.h"
#include "storage/dispdataitem.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zp {

TRangeDialog::TRangeDialog(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Fill Range"));
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(QStringLiteral("Range Fill data"), this);
    fField = new QLineEdit(QStringLiteral("1,3,4..12,12A,14-25"), this);
    fField->setMinimumWidth(fField->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 40);
    label->setBuddy(fField);
    layout->addWidget(label);
    layout->addWidget(fField);

    auto *mode = new QGroupBox(this);
    auto *modeLayout = new QVBoxLayout(mode);
    fInsert = new QRadioButton(QStringLiteral("&Insert New Data"), mode);
    fOverwrite = new QRadioButton(QStringLiteral("&Overwrite Existing Data"), mode);
    fInsert->setChecked(true);
    modeLayout->addWidget(fInsert);
    modeLayout->addWidget(fOverwrite);
    layout->addWidget(mode);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // The action role emits neither accepted nor rejected, so this button leaves the dialog open.
    fInsertList = buttons->addButton(QStringLiteral("Insert List"), QDialogButtonBox::ActionRole);
    connect(fInsertList, &QPushButton::clicked, this, &TRangeDialog::InsertListClick);
    connect(buttons, &QDialogButtonBox::accepted, this, &TRangeDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TRangeDialog::reject);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Entries are read from left to right, so "12A,14-17" gives 12A, 14, 15, 16, 17. An entry holding
// only blanks is not skipped and gives an empty text.
bool TRangeDialog::ParseRange(const QString &text, QStringList &items, QString &badEntry, int maxItems)
{
    items.clear();
    badEntry.clear();
    const QStringList entries = text.split(u',', Qt::SkipEmptyParts);
    for (const QString &entry : entries) {
        if (!entry.contains(u'-')) {
            // A full list doesn't end the loop, so later ranges are still checked and can still
            // fail the parse.
            if (items.size() < maxItems)
                items << entry.trimmed();
            continue;
        }
        const QString trimmed = entry.trimmed();
        const qsizetype dash = trimmed.indexOf(u'-');
        bool okA = false, okB = false;
        const int a = trimmed.left(dash).trimmed().toInt(&okA, 10);
        const int b = trimmed.mid(dash + 1).trimmed().toInt(&okB, 10);
        // Refuses a leading dash ("-5"), a second dash ("1-2-3"), a side that is no whole number
        // ("A-C"), and ranges that do not ascend ("5-5", "9-3").
        if (dash == 0 || trimmed.indexOf(u'-', dash + 1) >= 0 || !okA || !okB || a >= b) {
            badEntry = trimmed;
            return false;
        }
        for (int n = a; n <= b && items.size() < maxItems; ++n)
            items << QString::number(n);
    }
    return true;
}

void TRangeDialog::SetRangeList(const QString &value) { fField->setText(value); }
QString TRangeDialog::RangeList() const { return fField->text(); }
bool TRangeDialog::Overwrite() const { return fOverwrite->isChecked(); }

void TRangeDialog::SetOverwrite(bool value)
{
    fOverwrite->setChecked(value);
    // A checked radio button in an exclusive set can't be unchecked directly, so for false it is
    // this call that switches the choice.
    fInsert->setChecked(!value);
}

void TRangeDialog::InsertListClick() { fField->setText(fFillList); }

void TRangeDialog::accept()
{
    QString bad;
    if (!ParseRange(fField->text(), fItems, bad, TDispDataList::MaxCount)) {
        showMessage(QStringLiteral("Invalid range specified: ") + bad, TMsgKind::mkError);
        return;
    }
    QDialog::accept();
}

} // namespace zp
