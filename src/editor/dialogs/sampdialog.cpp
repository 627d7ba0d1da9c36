#include "editor/dialogs/sampdialog.h"

#include "storage/livedatarecords.h"
#include "surface/livedata.h"
#include "surface/masterpanel.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace zp {

TSampDialog::TSampDialog(TMasterPanel &panel, QWidget *parent) : QDialog(parent), fPanel(panel)
{
    setObjectName(QStringLiteral("SampDialog"));
    setWindowTitle((panel.GetLiveDataType() & ldtIntercom) ? QStringLiteral("Evac/Intercom Data")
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

void TSampDialog::accept()
{
    TTrafficData &traffic = fPanel.TrafficData();
    for (int i = 1; i <= LineCount; ++i)
        traffic.SetText(i, fLines[i - 1]->text());
    traffic.BroadcastNow(true);
    QDialog::accept();
}

} // namespace zp
