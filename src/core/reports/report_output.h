#pragma once

#include "reports/report_layout.h"
#include "reports/report_renderer.h"

#include <functional>
#include <memory>

class QPagedPaintDevice;

namespace raz {

// A report ready to draw: its layout, a maker of fresh row sources (a preview
// and a print of it each read the rows again, forward once) and what else it
// shows. Documents give their one record as a ListRowSource.
struct TReportJob {
    TReportLayout layout;
    std::function<std::unique_ptr<ReportRowSource>()> rows;
    TReportContext context;
    int copies = 1;
    QString documentName() const { return layout.caption.isEmpty() ? layout.name : layout.caption; }
};

// Where a report goes. The numbers are the destinations callers pass.
enum class ReportDestination { Preview = 1, Printer = 2, File = 3 };

// Draws a job onto a paged device (a PDF writer, a printer); returns the pages.
int renderJob(const TReportJob& job, QPagedPaintDevice& device);
// Draws a job into a PDF file (the report-file destination and the bundles).
int renderJobToPdf(const TReportJob& job, const QString& path);

// The outputs that need the desktop: the print preview and the printer. The
// desktop installs both at start-up; the printer output is replaced by the one
// that knows the configured reports printer and paper bin. Without one, a run
// to that destination raises "Invalid Destintation".
class ReportOutputs {
public:
    using Output = std::function<void(const TReportJob&)>;
    static void setPreview(Output output);
    static void setPrinter(Output output);
    static bool hasPreview();
    static bool hasPrinter();

    // Runs a job to a destination: 1 preview, 2 printer, 3 the PDF file named.
    // Any other destination raises "Invalid Destintation".
    static void run(const TReportJob& job, int destination, const QString& fileName = QString());
};

} // namespace raz
