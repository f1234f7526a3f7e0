/*
 * Sends each document request down one of two paths: code 38 goes to TCertificateJob::run with the
 * optional printer override, and every other code becomes a TDocumentReport sent to the --out PDF,
 * the preview or TReportsPrinter. m_written collects the PDF paths produced along the way, and
 * tellSaved reports only the part added since an index the caller recorded. runStarted and
 * runFinished count nested runs, so inside a run the notice waits for the outermost end. The
 * TransmissionPrinter overrides show RazError texts through Prompt instead of throwing them.
 */
#include "printing/document_printer.h"

#include "app/prompt.h"
#include "app/raz_error.h"
#include "app/zazavizavidivav.h"
#include "printing/certificate_job.h"
#include "printing/document_report.h"
#include "printing/document_table.h"
#include "printing/reports_printer.h"

#include <QGuiApplication>

namespace raz {

// std::max raises a zero or negative setting to one copy: a PullTicketCopies of 0 prints 1.
int TDocumentPrinter::copiesOf(int code)
{
    switch (code) {
    case documents::PullTicket:
        return std::max(1, app().PullTicketCopies());
    case documents::TitleApplication:
        return std::max(1, app().TitleAppCopies());
    default:
        return 1;
    }
}

void TDocumentPrinter::report(int code, const QString& table, const QString& key, bool mayPreview)
{
    // Documents are drawn with fonts; a program without them says so rather than stopping.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        throw RazError(QStringLiteral("Documents cannot be drawn by this program (no fonts): document %1 of %2 was not printed")
                           .arg(code)
                           .arg(key));
    // make throws for an unknown code or a missing record; empty is its quiet "print nothing"
    // case, the full report outside a company.
    TDocumentReport document = TDocumentReport::make(code, table, key);
    if (document.empty)
        return;
    // The copy count is put on the job ahead of all three destinations below.
    document.job.copies = copiesOf(code);
    // --out takes precedence over the preview and the printer, and its path is appended to
    // m_written on every call.
    if (!m_outputFile.isEmpty()) {
        renderJobToPdf(document.job, m_outputFile);
        m_written << m_outputFile;
        return;
    }
    // If no preview is installed, a wanted preview falls through to the printer.
    const bool preview = mayPreview && (app().DisplayReport() || document.customerInquiry);
    if (preview && ReportOutputs::hasPreview()) {
        ReportOutputs::run(document.job, int(ReportDestination::Preview));
        return;
    }
    // Only a non-empty return, a file saved instead of printed, is recorded.
    const QString pdf = TReportsPrinter::instance().print(document.job, document.fileStem, key);
    if (!pdf.isEmpty())
        m_written << pdf;
}

// from is m_written's size before the caller's documents: with 2 entries and one new file, from is
// 2 and only the third path is told.
void TDocumentPrinter::tellSaved(qsizetype from)
{
    // Files named by --out are the caller's to report; a run tells at its end.
    if (!m_outputFile.isEmpty() || m_runs > 0 || m_written.size() <= from)
        return;
    Prompt::current().information(TReportsPrinter::savedNotice(m_written.mid(from)));
}

QStringList TDocumentPrinter::takeWrittenFiles()
{
    // The list is handed over and left empty, so the next call returns only later files.
    return std::exchange(m_written, {});
}

void TDocumentPrinter::PrintDocument(const QString& source, int code, const QString& control)
{
    // Unknown table names are refused before any document work.
    const QString table = documents::sourceTable(source);
    if (table.isEmpty())
        throw RazError(QStringLiteral("Unknown source table %1").arg(source));
    const QString key = documents::controlOf(control);
    // The certificate skips report and tellSaved; the job's Result is not checked here.
    if (code == documents::RegistrationCertificate) {
        TCertificateJob::run(table, key, m_certificatePrinter);
        return;
    }
    // Recorded first so the notice covers only this document's file.
    const qsizetype from = m_written.size();
    // Pull tickets and title applications always go to the printer.
    report(code, table, key, code != documents::PullTicket && code != documents::TitleApplication);
    tellSaved(from);
}

void TDocumentPrinter::PrintDocuments(const QString& source, int code, const QStringList& controls)
{
    const QString table = documents::sourceTable(source);
    if (table.isEmpty())
        throw RazError(QStringLiteral("Unknown source table %1").arg(source));
    const qsizetype from = m_written.size();
    // A failing record is collected and the loop moves on to the next control.
    QStringList failures;
    for (const QString& control : controls) {
        const QString key = documents::controlOf(control);
        try {
            if (code == documents::RegistrationCertificate)
                TCertificateJob::run(table, key, m_certificatePrinter);
            else
                report(code, table, key, false);
        } catch (const RazError& e) {
            failures << e.text();
        }
    }
    // Saved files are told before the collected failures are raised.
    tellSaved(from);
    if (!failures.isEmpty())
        throw RazError(failures.join(QLatin1Char('\n')));
}

void TDocumentPrinter::runStarted()
{
    // Only the outermost run records where its files start; nested runs only raise the count.
    if (m_runs++ == 0)
        m_runFrom = m_written.size();
}

void TDocumentPrinter::runFinished()
{
    // An unmatched finish at zero returns without going negative; only the last finish tells the
    // files.
    if (m_runs == 0 || --m_runs > 0)
        return;
    try {
        tellSaved(m_runFrom);
    } catch (const std::exception&) {
        // The notice is a courtesy; the run's own outcome stands.
    }
}

void TDocumentPrinter::printDocument(const QString& control, int code)
{
    try {
        PrintDocument(documents::registrationSource(false), code, control);
    } catch (const RazError& e) {
        Prompt::current().error(e.text());
    }
}

void TDocumentPrinter::printInquiry(const QString& reference, bool)
{
    try {
        PrintDocument(documents::inquirySource(false), documents::Inquiry, reference);
    } catch (const RazError& e) {
        Prompt::current().error(e.text());
    }
}

} // namespace raz
