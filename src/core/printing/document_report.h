#pragma once

#include "reports/report_output.h"

#include <QString>

namespace raz {

// The report of one printable document for one record: its layout, the
// record from the document's statement over the source table, the company
// row from its company statement, and the company's name as "CompanyName".
struct TDocumentReport {
    TReportJob job;
    QString fileStem;            // "TitleApplication" (the fallback PDF's name)
    bool customerInquiry = false; // an inquiry printout of a customer inquiry (shown in the preview)
    bool empty = false;           // nothing prints (the full report outside a company)

    // Code 38 prints no report and any code outside the document table is
    // refused; a record that is not there raises "Can't find control number: "
    // (or "Can't find reference: ") with the key. Encrypted identifiers come
    // in clear text.
    static TDocumentReport make(int code, const QString& sourceTable, const QString& key);
};

} // namespace raz
