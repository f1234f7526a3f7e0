#pragma once

#include <QString>

namespace raz {

class TDataSet;
class TPrinterLink;

// Prints the registration certificate of one registration on its networked
// certificate printer: the "Long Year" printer (setting 1), or the "Short
// Year" printer (setting 2) when TradeOdom is "P".
class TCertificateJob {
public:
    enum class Result { Printed, Cancelled, Failed };

    struct Outcome {
        bool ok = false;
        QString reason; // why the certificate did not print
    };

    // The registration's row of the source table ("Regt.Db" or "RegtPg.Db");
    // printerOverride replaces the configured printer's address.
    static Result run(const QString& sourceTable, const QString& control, const QString& printerOverride = {});

    // Fills the template for the row of the data source whose Control is the
    // control number and sends it to the printer at address.
    static Outcome PrintRegCert(const QString& control, const QString& address, TDataSet* source, TPrinterLink& link);

    // The filled certificate of the data source's current row (the template
    // read from the tables folder); RazError when it cannot be made.
    static QString certificateText(const TDataSet& source);
    // The template file's text, lines joined by CR LF; RazError naming the
    // file when it cannot be read.
    static QString loadTemplate(const QString& name);
};

} // namespace raz
