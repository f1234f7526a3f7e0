/*
 * Sends report jobs to the reports printer or, when no printer is usable, to a dated PDF file.
 * print asks printerName, which reads the ReportsPrinter setting, falls back to the spool's
 * default printer and checks that the spool lists the result. Without a printer the job is
 * rendered to fallbackPath; otherwise it is rendered to a temporary PDF and submitted with the
 * chosen paper bin. The spool is the owned CUPS spool unless setSpool swaps in another, and
 * installAsReportPrinter hooks print into the report engine.
 */
#include "printing/reports_printer.h"

#include "app/clock.h"
#include "app/company.h"
#include "app/prompt.h"
#include "app/raz_error.h"
#include "app/zazavizavidivav.h"
#include "printing/evr_printer_setting.h"
#include "reports/bundle_reports.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace raz {

namespace {

QString safeName(QString text)
{
    // The pattern is static, so it is compiled once. E.g. "Fee Report #2" becomes "FeeReport2".
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9_-]"));
    return text.remove(unsafe);
}

} // namespace

// m_spool starts at the owned CUPS spool, and setSpool maps nullptr back to it, so spool() always
// has a target.
TReportsPrinter::TReportsPrinter() : m_cups(std::make_unique<CupsSpool>()), m_spool(m_cups.get()) {}

TReportsPrinter& TReportsPrinter::instance()
{
    static TReportsPrinter printer;
    return printer;
}

void TReportsPrinter::setSpool(PrintSpool* spool)
{
    m_spool = spool ? spool : m_cups.get();
}

PrintSpool& TReportsPrinter::spool() const
{
    return *m_spool;
}

QString TReportsPrinter::printerName() const
{
    QString name = TEVRPrinterSetting::instance().select(TEVRPrinterSetting::ReportsPrinter).PrinterName();
    if (name.isEmpty())
        name = spool().defaultPrinter();
    // A name the spool does not list gives empty, which print treats as no printer.
    return spool().hasPrinter(name) ? name : QString();
}

QString TReportsPrinter::fallbackPath(const QString& fileStem, const QString& key)
{
    const QString companyPath = company().CompanyPath();
    // E.g. stem "Fee Report" and key "12" give <folder>/<yyyyMMdd>FeeReport12.pdf.
    const QString folder = companyPath.isEmpty() ? app().DefaultExportDir() : TBundleReports::folder(companyPath);
    return QDir(folder).filePath(Clock::today().toString(QStringLiteral("yyyyMMdd")) + safeName(fileStem) + safeName(key)
                                 + QStringLiteral(".pdf"));
}

QString TReportsPrinter::print(const TReportJob& job, const QString& fileStem, const QString& key)
{
    const QString printer = printerName();
    if (printer.isEmpty()) {
        const QString path = fallbackPath(fileStem, key);
        renderJobToPdf(job, path);
        // A non-empty return tells the caller that the job went to a file instead of a printer.
        return QDir::toNativeSeparators(path);
    }
    // The temporary directory and its job.pdf are removed when spoolDir leaves scope, after submit
    // has returned.
    QTemporaryDir spoolDir;
    if (!spoolDir.isValid())
        throw RazError(QStringLiteral("Cannot make a print file: ") + spoolDir.errorString());
    const QString file = spoolDir.filePath(QStringLiteral("job.pdf"));
    renderJobToPdf(job, file);
    TEVRPrinterSetting& setting = TEVRPrinterSetting::instance().select(TEVRPrinterSetting::ReportsPrinter);
    const QList<PaperBin> bins = spool().paperBins(printer);
    // A null bin (automatic or unknown) becomes an empty keyword, which leaves the choice to the
    // printer.
    const PaperBin* bin = choosePaperBin(bins, setting.PaperBinName(), setting.PaperIndex());
    spool().submit(printer, file, job.documentName(), job.copies, bin ? bin->keyword : QString());
    return {};
}

QString TReportsPrinter::savedNotice(const QStringList& pdfFiles)
{
    // One file gives its full path; any other count, zero included, gives the count and the first
    // file's folder, or an empty folder when there is none.
    if (pdfFiles.size() == 1)
        return QStringLiteral("No printer is set up: the document was saved to PDF as\n") + pdfFiles.first();
    return QStringLiteral("No printer is set up: %1 documents were saved to PDF in\n%2")
        .arg(pdfFiles.size())
        .arg(pdfFiles.isEmpty() ? QString() : QDir::toNativeSeparators(QFileInfo(pdfFiles.first()).absolutePath()));
}

void TReportsPrinter::installAsReportPrinter()
{
    // The key is left empty here. Only a fallback PDF produces a notice; a printed job returns
    // empty and shows nothing.
    ReportOutputs::setPrinter([](const TReportJob& job) {
        const QString pdf = instance().print(job, job.documentName());
        if (!pdf.isEmpty())
            Prompt::current().information(savedNotice({pdf}));
    });
}

} // namespace raz
