#pragma once

#include "printing/print_spool.h"
#include "reports/report_output.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace raz {

// The reports printer: every report and document that goes "to the printer"
// goes to the printer of printer setting 0 ("raPrinter.INI") with its paper
// bin. The job is drawn into a PDF and handed to the print system with the
// copy count and the bin. With no printer (none set up, or the one named is
// gone) the job is written to a PDF file in the company's Printer folder,
// "yyyymmdd" + document + key + ".pdf", where the overnight purge of that
// folder removes it in time; the caller tells the clerk where.
class TReportsPrinter {
public:
    static TReportsPrinter& instance();

    // The print system (CUPS until replaced); the printer keeps no ownership.
    void setSpool(PrintSpool* spool);
    PrintSpool& spool() const;

    // Setting 0's printer when the print system has it; else the system's
    // default printer when setting 0 names none; else empty (no printer).
    QString printerName() const;
    // The paper sources of a printer (the options window's "Paper:" list).
    QList<PaperBin> paperBins(const QString& printer) const { return spool().paperBins(printer); }

    // Prints a job (its copies) on the reports printer. Returns the PDF
    // written instead when there is no printer, else empty.
    QString print(const TReportJob& job, const QString& fileStem, const QString& key = QString());

    // The fallback file of a document for today: <CompanyPath>/Printer/yyyymmdd<stem><key>.pdf
    // (the data root's export folder when no company is active). Characters
    // other than letters, digits, "-" and "_" are dropped from stem and key.
    static QString fallbackPath(const QString& fileStem, const QString& key);
    // What the clerk is told about documents saved as PDF files.
    static QString savedNotice(const QStringList& pdfFiles);

    // Installs this printer as the report engine's printer destination; the
    // clerk is told through Prompt where a PDF went.
    static void installAsReportPrinter();

private:
    TReportsPrinter();
    std::unique_ptr<PrintSpool> m_cups;
    PrintSpool* m_spool = nullptr;
};

} // namespace raz
