/*
 * Registers the reports window under actShowReports and makes the main window the parent of report
 * previews.
 */
#include "gui/reports/report_windows.h"

#include "gui/app/dmd_hub.h"
#include "gui/reports/frm_reports.h"
#include "gui/reports/report_preview.h"

namespace raz {

void registerReportWindows(TdmdHub& hub, QWidget* mainWindow)
{
    hub.registerWindow<TfrmReports>(QStringLiteral("actShowReports"));
    TReportPreview::installOutputs(mainWindow);
}

} // namespace raz
