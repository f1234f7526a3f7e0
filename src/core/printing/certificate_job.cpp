/*
 * Prints one registration certificate to a printer address. run looks up the record by control
 * number, picks the address from an override or from the long-year or short-year printer setting,
 * and then repeats attempts: it shows a progress panel, connects, and calls PrintRegCert.
 * PrintRegCert locates the record, loads the template, fills it, and sends the text over the link,
 * turning fill or send failures into an outcome the user may retry. certificateText builds the
 * same text without printing.
 */
#include "printing/certificate_job.h"

#include "app/progress.h"
#include "app/prompt.h"
#include "app/raz_error.h"
#include "app/zazavizavidivav.h"
#include "data/dataset.h"
#include "data/file_ops.h"
#include "data/query.h"
#include "host/record_fields.h"
#include "printing/certificate_fill.h"
#include "printing/document_table.h"
#include "printing/evr_printer_setting.h"
#include "printing/printer_link.h"

#include <QFile>

namespace raz {

namespace {

const QString PanelCaption = QStringLiteral("Printing Certificate");

// Shows the "Printing Certificate" panel while one attempt runs.
class Panel {
public:
    // The panel starts when an attempt begins and finishes when the object is destroyed, so it
    // closes on break, on continue and when an exception leaves the loop; copying is deleted so
    // finish runs only once.
    Panel() { Progress::current().start(PanelCaption, 0, false); }
    ~Panel() { Progress::current().finish(); }
    Panel(const Panel&) = delete;
    Panel& operator=(const Panel&) = delete;
};

} // namespace

QString TCertificateJob::loadTemplate(const QString& name)
{
    // The template name is looked up in the tables folder without regard to case; when nothing is
    // found, the plain path is used so the error names the file that was tried.
    QString path = findFileNoCase(app().TblsPath(), name);
    if (path.isEmpty())
        path = app().TblsPath() + name;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw RazError(QStringLiteral("Cannot read the certificate template %1: %2").arg(path, f.errorString()));
    // Line ends are normalised to CRLF and one trailing newline is dropped: "A\nB\n" and
    // "A\r\nB\r\n" both give "A\r\nB".
    QString text = QString::fromUtf8(f.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text.split(QLatin1Char('\n')).join(QStringLiteral("\r\n"));
}

QString TCertificateJob::certificateText(const TDataSet& source)
{
    const CertificateRecord record = CertificateRecord::fromDataSet(source);
    const QString name = CertificateFill::templateName(record);
    return CertificateFill::fill(loadTemplate(name), record);
}

TCertificateJob::Outcome TCertificateJob::PrintRegCert(const QString& control, const QString& address, TDataSet* source,
                                                       TPrinterLink& link)
{
    // Blank or whitespace-only inputs and a null source are rejected before the dataset is opened.
    if (control.trimmed().isEmpty() || address.trimmed().isEmpty() || !source)
        return {false, QStringLiteral("Invalid input parameter to PrintRegCert")};
    if (!source->active())
        source->open();
    // locate moves the current row onto the control, and fromDataSet reads that row.
    if (!source->locate(QStringLiteral("Control"), {control.trimmed()}))
        return {false, QStringLiteral("Can't find control number: ") + control};
    const CertificateRecord record = CertificateRecord::fromDataSet(*source);
    const QString name = CertificateFill::templateName(record);
    // A template that cannot be read ends the job (no retry helps).
    const QString text = loadTemplate(name);
    QString filled;
    try {
        // A missing column surfaces here as a RazError; it is logged only while the application
        // object exists, and it returns a failed outcome so the caller can offer a retry.
        filled = CertificateFill::fill(text, record);
    } catch (const RazError& e) {
        if (ZAZAVizavidivav::exists())
            app().LogError(e.text(), QStringLiteral("PrintRegCert"));
        return {false, QStringLiteral("Printing failed")};
    }
    QString why;
    // When SendToPrinter fails it fills why, and that text goes only to the log, not to the user.
    if (!link.SendToPrinter(address, filled, &why)) {
        if (ZAZAVizavidivav::exists())
            app().LogError(QStringLiteral("Certificate %1 to %2: %3").arg(control, address, why), QStringLiteral("PrintRegCert"));
        return {false, QStringLiteral("Printing failed")};
    }
    return {true, {}};
}

TCertificateJob::Result TCertificateJob::run(const QString& sourceTable, const QString& control,
                                             const QString& printerOverride)
{
    // An empty table name means "Regt.Db"; an empty mapping from documents::sourceTable means the
    // name is unknown.
    const QString source = documents::sourceTable(sourceTable.isEmpty() ? QStringLiteral("Regt.Db") : sourceTable);
    if (source.isEmpty())
        throw RazError(QStringLiteral("Unknown source table %1").arg(sourceTable));
    // The same normalised key is used in the query and passed to PrintRegCert for locate.
    const QString key = documents::controlOf(control);
    TQuery query(QStringLiteral("dbCompany"),
                 QStringLiteral("select * from \"%1\" where Control = :control").arg(source));
    query.setParam(QStringLiteral("control"), key);
    query.open();
    if (query.isEmpty()) {
        Prompt::current().error(QStringLiteral("Can't find control number: ") + key);
        return Result::Failed;
    }
    // The short-year printer serves the records marked "P".
    QString address = printerOverride.trimmed();
    if (address.isEmpty()) {
        // Any TradeOdom other than "P", including an empty one, selects the long-year printer.
        const bool shortYear = recordfields::text(query, QStringLiteral("TradeOdom")) == QLatin1String("P");
        const int setting = shortYear ? TEVRPrinterSetting::ShortYear : TEVRPrinterSetting::LongYear;
        address = TEVRPrinterSetting::instance().select(setting).PrinterName();
        if (address.isEmpty()) {
            Prompt::current().error(
                QStringLiteral("No address is set for the %1 certificate printer (Options, Printer).")
                    .arg(shortYear ? QStringLiteral("Short Year") : QStringLiteral("Long Year")));
            return Result::Failed;
        }
    }
    TPrinterLink link;
    // The result stays Cancelled when ConnectPrinter reports a negative result, because the loop
    // then ends without a message here.
    Result result = Result::Cancelled;
    for (;;) {
        Panel panel;
        if (link.ConnectPrinter(address) < 0)
            break;
        Outcome outcome;
        try {
            outcome = PrintRegCert(key, address, &query, link);
        } catch (const RazError& e) {
            Prompt::current().error(e.text());
            result = Result::Failed;
            break;
        }
        if (outcome.ok) {
            result = Result::Printed;
            break;
        }
        // A failed attempt may be tried again, or given up.
        if (Prompt::current().ask(Prompt::Kind::Error, outcome.reason, Prompt::Retry | Prompt::Cancel, Prompt::Cancel)
            != Prompt::Retry) {
            result = Result::Failed;
            break;
        }
        // A connection that broke is made afresh on the next attempt.
        link.DisconnectPrinter(address);
    }
    // On every exit from the loop, including success, the query is closed and the printer is
    // disconnected.
    query.close();
    link.DisconnectPrinter(address);
    return result;
}

} // namespace raz
