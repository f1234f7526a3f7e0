#pragma once

#include "host/transmission_dialogs.h"

#include <QStringList>

namespace raz {

// Prints the documents of transactions: the registration certificate on its
// certificate printer, every other document as a report on the reports
// printer (TReportsPrinter) or in the print preview. The printer of the
// sending runs (installed in the desktop's transaction module and raz-cli)
// and of the lists' Print menus. Documents saved as PDF files for want of a
// printer are told to the clerk through Prompt.
class TDocumentPrinter : public TransmissionPrinter {
public:
    // One document of one record from a source table ("Regt.Db", "RegtPg.Db",
    // "inquiry.db", "inqArc.db"): code 38 runs the certificate job, 32 and 35
    // print their copy counts, any other code prints one copy, or shows it in
    // the preview when DisplayReport is on or the record is a customer inquiry
    // (and a preview is installed).
    void PrintDocument(const QString& source, int code, const QString& control);
    // The document once per control number, on the printer (no preview). A
    // record that fails does not stop the others; the failures are raised
    // together at the end.
    void PrintDocuments(const QString& source, int code, const QStringList& controls);

    // A certificate printer address that replaces the configured ones (raz-cli --printer).
    void setCertificatePrinter(const QString& address) { m_certificatePrinter = address; }
    // Where the next documents go instead of the reports printer: a PDF file
    // (raz-cli --out; one document), empty for the printer.
    void setOutputFile(const QString& pdfFile) { m_outputFile = pdfFile; }

    // The PDF files written since the last call (for want of a printer, or --out).
    QStringList takeWrittenFiles();

    // TransmissionPrinter: documents of the working table after a sending
    // run. A document that cannot print is told and never stops the run.
    void printDocument(const QString& control, int code) override;
    void printInquiry(const QString& reference, bool noted) override;
    // Within a run the documents saved as files are told once, at its end.
    void runStarted() override;
    void runFinished() override;

    // The copies a document prints on the printer (32 and 35 their settings).
    static int copiesOf(int code);

private:
    // Prints (or previews) one report document.
    void report(int code, const QString& table, const QString& key, bool mayPreview);
    void tellSaved(qsizetype from);

    QString m_certificatePrinter;
    QString m_outputFile;
    QStringList m_written;
    int m_runs = 0;           // sending runs under way (nested runs count once)
    qsizetype m_runFrom = 0;  // m_written's size when the outer run began
};

} // namespace raz
