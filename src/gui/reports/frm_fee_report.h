#pragma once

#include "gui/reports/report_preview.h"

namespace raz {

// The fee report of the registration window, in the report preview.
class TfrmFeeReport : public TReportPreview {
    Q_OBJECT
public:
    TfrmFeeReport(const QString& control, const QString& ownerName, QWidget* parent = nullptr);
};

} // namespace raz
