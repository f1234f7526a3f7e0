/*
 * Opens the report preview over the fee report job that TFeeReport builds from control and
 * ownerName.
 */
#include "gui/reports/frm_fee_report.h"

#include "reports/fee_report.h"

namespace raz {

TfrmFeeReport::TfrmFeeReport(const QString& control, const QString& ownerName, QWidget* parent)
    : TReportPreview(TFeeReport::job(control, ownerName), parent)
{
    setObjectName(QStringLiteral("frmFeeReport"));
}

} // namespace raz
