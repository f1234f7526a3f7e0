#include "printing/document_printer.h"

#include "app/raz_error.h"
#include "app/zazavizavidivav.h"
#include "printing/certificate_job.h"
#include "printing/document_table.h"

namespace raz {

void TDocumentPrinter::report(int code, const QString& source, const QString& key, int copies, bool preview)
{
    if (m_reports)
        m_reports(code, source, key, copies, preview);
}

void TDocumentPrinter::PrintDocument(const QString& source, int code, const QString& control)
{
    const QString table = documents::sourceTable(source);
    if (table.isEmpty())
        throw RazError(QStringLiteral("Unknown source table %1").arg(source));
    const QString key = documents::controlOf(control);
    switch (code) {
    case documents::RegistrationCertificate:
        TCertificateJob::run(table, key, m_certificatePrinter);
        return;
    case documents::PullTicket:
        report(code, table, key, app().PullTicketCopies(), false);
        return;
    case documents::TitleApplication:
        report(code, table, key, app().TitleAppCopies(), false);
        return;
    default:
        report(code, table, key, 1, app().DisplayReport());
        return;
    }
}

void TDocumentPrinter::PrintDocuments(const QString& source, int code, const QStringList& controls)
{
    const QString table = documents::sourceTable(source);
    if (table.isEmpty())
        throw RazError(QStringLiteral("Unknown source table %1").arg(source));
    for (const QString& control : controls) {
        const QString key = documents::controlOf(control);
        if (code == documents::RegistrationCertificate)
            TCertificateJob::run(table, key, m_certificatePrinter);
        else if (code == documents::PullTicket)
            report(code, table, key, app().PullTicketCopies(), false);
        else if (code == documents::TitleApplication)
            report(code, table, key, app().TitleAppCopies(), false);
        else
            report(code, table, key, 1, false);
    }
}

void TDocumentPrinter::printDocument(const QString& control, int code)
{
    PrintDocument(documents::registrationSource(false), code, control);
}

void TDocumentPrinter::printInquiry(const QString& reference, bool)
{
    PrintDocument(documents::inquirySource(false), documents::Inquiry, reference);
}

} // namespace raz
