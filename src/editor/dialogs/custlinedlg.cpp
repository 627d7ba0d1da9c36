/*
 * Edits one format mask and keeps a sample beside it up to date. Each text change runs
 * MaskChanged, which passes the mask through the static SampleText and shows the result. The mask
 * is not checked, so OK accepts whatever was typed.
 */
#include "editor/dialogs/custlinedlg.h"

#include "platform/clock.h"
#include "surface/timedatedisplay.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zp {

TCustLineDlg::TCustLineDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CustLineDlg"));
    setWindowTitle(QStringLiteral("Customize Time Display"));
    fMask = new QLineEdit(this);
    fMask->setObjectName(QStringLiteral("MaskEdit"));
    fMask->setMinimumWidth(fMask->fontMetrics().averageCharWidth() * 36);
    fSample = new QLabel(this);
    fSample->setObjectName(QStringLiteral("SampleLabel"));
    fSample->setFrameShape(QFrame::StyledPanel);
    fSample->setFrameShadow(QFrame::Sunken);
    // Keeps a mask containing markup such as <b> from being shown as rich text.
    fSample->setTextFormat(Qt::PlainText);
    // Holds the label open at one line of text even while the sample is empty.
    fSample->setMinimumHeight(fSample->fontMetrics().height() + 6);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Time Format Mask:"), fMask);
    form->addRow(QStringLiteral("Sample:"), fSample);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *top = new QVBoxLayout(this);
    top->addLayout(form);
    top->addStretch(1);
    top->addWidget(buttons);

    connect(fMask, &QLineEdit::textChanged, this, &TCustLineDlg::MaskChanged);
    // The signal has not fired yet for the empty field, so the sample is set once by hand.
    MaskChanged();
}

QString TCustLineDlg::SampleText(const QString &mask)
{
    if (mask.isEmpty())
        return QString(); // the formatter would show the full date and time
    // One "bbbb" anywhere replaces the whole sample: "hh:nn bbbb" shows just "bcount". The match
    // is case-sensitive.
    if (mask.contains(QLatin1String("bbbb")))
        return BootCountText();
    return FormatDateTimePattern(mask, clock().now(), TDateTimeFormatSettings::Default());
}

void TCustLineDlg::SetMask(const QString &mask)
{
    fMask->setText(mask);
    MaskChanged(); // also when the text was already the same
}

QString TCustLineDlg::Mask() const { return fMask->text(); }

void TCustLineDlg::MaskChanged() { fSample->setText(SampleText(fMask->text())); }

} // namespace zp
