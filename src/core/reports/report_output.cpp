/*
 * Sends a report job to one of three destinations: a preview or printer callback registered by the
 * application, or a PDF file written here. The two callbacks live in function-local statics shared
 * by the whole process, so setPreview or setPrinter must be called before run targets that
 * destination. PDF output renders the job's layout over its rows into a QPdfWriter at 300 dpi.
 */
#include "reports/report_output.h"

#include "app/raz_error.h"

#include <QDir>
#include <QFileInfo>
#include <QPdfWriter>
#include <QSaveFile>

namespace raz {

namespace {

// Empty until setPreview is called; hasPreview and run test it.
ReportOutputs::Output& previewOutput()
{
    static ReportOutputs::Output o;
    return o;
}

ReportOutputs::Output& printerOutput()
{
    static ReportOutputs::Output o;
    return o;
}

const QString kInvalid = QStringLiteral("Invalid Destintation");

} // namespace

int renderJob(const TReportJob& job, QPagedPaintDevice& device)
{
    // A job without a row factory renders against an empty row list instead of failing.
    std::unique_ptr<ReportRowSource> rows = job.rows ? job.rows() : std::make_unique<ListRowSource>(QList<QVariantMap>{});
    return renderReport(job.layout, *rows, job.context, device);
}

int renderJobToPdf(const TReportJob& job, const QString& path)
{
    // Creates the target's folder first, so a path in a new folder can still be written.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Written beside the target and renamed at the end, so a failed run never
    // leaves half a report under the real name.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw RazError(QStringLiteral("Cannot write ") + path + QStringLiteral(": ") + file.errorString());
    int pages = 0;
    {
        QPdfWriter pdf(&file);
        pdf.setResolution(300);
        pdf.setTitle(job.documentName());
        pdf.setCreator(QStringLiteral("RAZ"));
        pages = renderJob(job, pdf);
    }
    if (!file.commit())
        throw RazError(QStringLiteral("Cannot write ") + path + QStringLiteral(": ") + file.errorString());
    return pages;
}

void ReportOutputs::setPreview(Output output)
{
    previewOutput() = std::move(output);
}

void ReportOutputs::setPrinter(Output output)
{
    printerOutput() = std::move(output);
}

bool ReportOutputs::hasPreview()
{
    return bool(previewOutput());
}

bool ReportOutputs::hasPrinter()
{
    return bool(printerOutput());
}

void ReportOutputs::run(const TReportJob& job, int destination, const QString& fileName)
{
    // destination is a plain int compared with ReportDestination values; an unset callback, an
    // empty file name or any other number all raise the same error.
    switch (destination) {
    case int(ReportDestination::Preview):
        if (!previewOutput())
            throw RazError(kInvalid);
        previewOutput()(job);
        return;
    case int(ReportDestination::Printer):
        if (!printerOutput())
            throw RazError(kInvalid);
        printerOutput()(job);
        return;
    case int(ReportDestination::File):
        if (fileName.isEmpty())
            throw RazError(kInvalid);
        renderJobToPdf(job, fileName);
        return;
    default:
        throw RazError(kInvalid);
    }
}

} // namespace raz
