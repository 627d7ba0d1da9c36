#include "editor/widgets/rangelistedit.h"

#include "storage/floornames.h"

#include <QLabel>
#include <QValidator>
#include <QVBoxLayout>

namespace zp {

namespace {

// Everything typed or pasted becomes upper case, nothing is refused.
class TUpperCaseValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        input = input.toUpper();
        return Acceptable;
    }
};

} // namespace

TRangeListEdit::TRangeListEdit(QWidget *parent) : QWidget(parent)
{
    fEdit = new QLineEdit(this);
    fEdit->setValidator(new TUpperCaseValidator(fEdit));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(fEdit);
    fHintLayout = new QVBoxLayout;
    fHintLayout->setSpacing(2);
    layout->addLayout(fHintLayout);
    setFocusProxy(fEdit);
}

void TRangeListEdit::SetHints(const QStringList &hints)
{
    qDeleteAll(fHints);
    fHints.clear();
    for (const QString &hint : hints) {
        auto *label = new QLabel(hint, this);
        label->setTextFormat(Qt::PlainText);
        fHintLayout->addWidget(label);
        fHints << label;
    }
}

QStringList TRangeListEdit::Hints() const
{
    QStringList out;
    for (const QLabel *label : fHints)
        out << label->text();
    return out;
}

QString TRangeListEdit::StoredText() const { return TFloorNames::EditToStored(fEdit->text()); }

void TRangeListEdit::SetStoredText(const QString &stored) { fEdit->setText(TFloorNames::StoredToEdit(stored)); }

QString TRangeListEdit::FloorError() const { return FloorError(StoredText()); }

QString TRangeListEdit::FloorError(const QString &stored)
{
    TFloorNames scratch;
    scratch.SetFloorStr(0, stored);
    return scratch.LastError();
}

} // namespace zp
