#pragma once

#include "host/transmission_dialogs.h"

#include <QStringList>
#include <functional>

namespace raz {

// Prints the documents of transactions: the registration certificate on its
// certificate printer, every other document as a report. The printer of the
// sending runs (installed in the desktop's transaction module and raz-cli)
// and of the lists' Print menus.
class TDocumentPrinter : public TransmissionPrinter {
public:
    // One document of one record from a source table ("Regt.Db", "RegtPg.Db",
    // "inquiry.db", "inqArc.db"): code 38 runs the certificate job, 32 and 35
    // print their copy counts, any other code prints one copy, or shows it in
    // the preview when DisplayReport is on or the record is a customer inquiry.
    void PrintDocument(const QString& source, int code, const QString& control);
    // The document once per control number, on the printer (no preview).
    void PrintDocuments(const QString& source, int code, const QStringList& controls);

    // What the report documents go to (code, source, key, copies, preview);
    // until one is set they are not printed.
    using ReportRun = std::function<void(int code, const QString& source, const QString& key, int copies, bool preview)>;
    void setReportRun(ReportRun run) { m_reports = std::move(run); }

    // A certificate printer address that replaces the configured ones (raz-cli --printer).
    void setCertificatePrinter(const QString& address) { m_certificatePrinter = address; }

    // TransmissionPrinter: documents of the working table after a sending run.
    void printDocument(const QString& control, int code) override;
    void printInquiry(const QString& reference, bool noted) override;

private:
    void report(int code, const QString& source, const QString& key, int copies, bool preview);

    ReportRun m_reports;
    QString m_certificatePrinter;
};

} // namespace raz
