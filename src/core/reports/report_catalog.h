#pragma once

#include <QList>
#include <QString>

namespace raz {

// The management reports the reports window, the bundles and raz-cli run:
// what each is called, which statement and layout it uses, which tables it
// reads and which export file it writes.
struct TReportInfo {
    enum class Export { None, TitleInvoice, RegistrationInvoice, InquiryInvoice, DebitSummary, TransactionCount, ZurDealer };
    QString key;     // raz-cli name: "debit-summary"
    QString caption; // the window's name: "Debit Summary"
    QString section; // reportsSQL.ini section
    QString layout;  // data/reports/<layout>.rpt
    QString sources; // "Regt.Db+RegtPg.Db"
    Export exportKind = Export::None;
    bool needsSellingCmf = false; // "CMF#:"
    bool needsDocStatus = false;  // the document state
};

class TReportCatalog {
public:
    // Every report, in the order of the reports window (the bundle-only
    // complete report last).
    static const QList<TReportInfo>& all();
    // By key or caption, without regard to case; nullptr when unknown.
    static const TReportInfo* find(const QString& name);
};

} // namespace raz
