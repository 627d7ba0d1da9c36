/*
 * Wraps a line edit whose text is converted by TFloorNames on the way in and out, and checks typed
 * lists and numbers. FloorError hands the stored form to a floor table and returns its verdict.
 * The free functions work on plain text without the widget: BadNumberListEntries only collects,
 * while the two Check functions also show an error and return false.
 */
#include "editor/widgets/rangelistedit.h"

#include "platform/userinterface.h"
#include "storage/floornames.h"

#include <QLabel>
#include <QRegularExpression>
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
        // Changes the text in place; since the result is Acceptable whatever was typed, the
        // validator never blocks a key or a paste.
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
    // A deleted label also leaves its layout, so only the pointer list has to be emptied before
    // the new labels go in.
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
    // A throwaway table takes the list, so the check changes no real floor names.
    TFloorNames scratch;
    scratch.SetFloorStr(0, stored);
    return scratch.LastError();
}

QStringList BadNumberListEntries(const QString &text, int lowest, int highest, const QString &runSeparators)
{
    // Escaping keeps characters such as "-" or "]" literal inside the brackets. Several separators
    // in a row count as one, so "5--9" reads as 5 to 9, while "5-" does not match.
    const QRegularExpression entry(QStringLiteral("^(\\d+)(?:\\s*[%1]+\\s*(\\d+))?$")
                                       .arg(QRegularExpression::escape(runSeparators)));
    QStringList bad;
    for (const QString &raw : text.split(u',')) {
        const QString e = raw.trimmed();
        if (e.isEmpty())
            continue;
        const QRegularExpressionMatch m = entry.match(e);
        bool ok = m.hasMatch();
        if (ok) {
            const qlonglong first = m.captured(1).toLongLong();
            // A single number counts as a run onto itself. For 1 to 16, "3, 5-9, 20, 9-5" returns
            // "20", which is too high, and "9-5", which falls.
            const qlonglong last = m.captured(2).isEmpty() ? first : m.captured(2).toLongLong();
            ok = first >= lowest && last <= highest && first <= last;
        }
        if (!ok)
            bad << e;
    }
    return bad;
}

bool CheckNumberList(const QString &label, const QString &text, int lowest, int highest, const QString &runSeparators)
{
    const QStringList bad = BadNumberListEntries(text, lowest, highest, runSeparators);
    if (bad.isEmpty())
        return true;
    // The typed entries are filled in last, so a "%1" among them is not taken for a placeholder.
    showMessage(QStringLiteral("%1 must list whole numbers from %2 to %3: %4")
                    .arg(label)
                    .arg(lowest)
                    .arg(highest)
                    .arg(bad.join(QStringLiteral(", "))),
                TMsgKind::mkError);
    return false;
}

bool CheckWholeNumber(const QString &label, const QString &text, std::optional<int> lowest)
{
    bool ok = false;
    // Empty text and numbers too large for an int leave ok false and are refused, whereas
    // CheckNumberList lets an empty list pass.
    const int value = text.trimmed().toInt(&ok);
    if (ok && (!lowest || value >= *lowest))
        return true;
    showMessage(lowest ? QStringLiteral("%1 must be a whole number of at least %2").arg(label).arg(*lowest)
                       : QStringLiteral("%1 must be a whole number").arg(label),
                TMsgKind::mkError);
    return false;
}

} // namespace zp
