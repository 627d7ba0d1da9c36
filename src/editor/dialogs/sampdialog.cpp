/*
 * Shows one edit line for each sample text, filled from the panel's traffic data when the dialog
 * is built. The panel is only read, so the caller has to take the texts from Result() and store
 * them.
 */
#include "editor/dialogs/sampdialog.h"

#include "storage/livedatarecords.h"
#include "surface/livedata.h"
#include "surface/masterpanel.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace zp {

TSampDialog::TSampDialog(const TMasterPanel &panel, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SampDialog"));
    setWindowTitle((panel.ComputedLiveDataType() & ldtIntercom) ? QStringLiteral("Evac/Intercom Data")
                                                           : QStringLiteral("Deze Data Entry"));
    auto *form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    for (int i = 1; i <= LineCount; ++i) {
        auto *edit = new QLineEdit(panel.TrafficData().GetText(i), this);
        edit->setMinimumWidth(320);
        fLines[i - 1] = edit;
        form->addRow(QStringLiteral("Line %1 {%1} Sample Data:").arg(i), edit);
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *top = new QVBoxLayout(this);
    top->addLayout(form);
    top->addWidget(buttons);
}

QStringList TSampDialog::Result() const
{
    QStringList texts;
    for (const QLineEdit *line : fLines)
        texts << line->text();
    return texts;
}

} // namespace zp
