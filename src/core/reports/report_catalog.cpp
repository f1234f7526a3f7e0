/*
 * Holds the fixed list of management reports and looks them up. all builds the list once as a
 * function-local static, and find scans it by key or caption. The pointer find returns points into
 * that static list, so it stays valid for the program's life.
 */
#include "reports/report_catalog.h"

namespace raz {

const QList<TReportInfo>& TReportCatalog::all()
{
    using E = TReportInfo::Export;
    // Shared source strings; only the inquiry report reads inq.
    const QString regt = QStringLiteral("Regt.Db+RegtPg.Db");
    const QString inq = QStringLiteral("inqArc.db+Inquiry.Db");
    // Fields follow TReportInfo's order: key, caption, section, layout, sources, export kind, CMF
    // flag, document-state flag. Only zur-dealer needs the CMF number, and only doc-scan needs the
    // document state.
    static const QList<TReportInfo> reports = {
        {QStringLiteral("debit-summary"), QStringLiteral("Debit Summary"), QStringLiteral("SQL Debit Summary Report"),
         QStringLiteral("rptDebitSummary"), regt, E::DebitSummary, false, false},
        {QStringLiteral("transaction-count"), QStringLiteral("Transaction Count"), QStringLiteral("SQL Transaction Count"),
         QStringLiteral("rptTransactionCount"), regt, E::TransactionCount, false, false},
        {QStringLiteral("title"), QStringLiteral("Title Report"), QStringLiteral("SQL Title Complete Report"),
         QStringLiteral("rptTitleComplete"), regt, E::TitleInvoice, false, false},
        {QStringLiteral("registration"), QStringLiteral("Registration Report"),
         QStringLiteral("SQL Registration Complete Report"), QStringLiteral("rptRegistrationComplete"), regt,
         E::RegistrationInvoice, false, false},
        {QStringLiteral("inquiry"), QStringLiteral("Inquiry Report"), QStringLiteral("SQL Inquiry Complete Report"),
         QStringLiteral("rptInquiryComplete"), inq, E::InquiryInvoice, false, false},
        {QStringLiteral("doc-scan"), QStringLiteral("Doc Scan Report"), QStringLiteral("DocScan Report"),
         QStringLiteral("rptDocScan"), regt, E::None, false, true},
        {QStringLiteral("zur-dealer"), QStringLiteral("ZUR Dealer Transaction Report"),
         QStringLiteral("ZUR Dealer Transaction Report"), QStringLiteral("rptZURDealerTransaction"), regt, E::ZurDealer,
         true, false},
        {QStringLiteral("complete"), QStringLiteral("Complete Report"), QStringLiteral("SQL Complete Report"),
         QStringLiteral("rptDealerComplete"), regt, E::None, false, false},
    };
    return reports;
}

const TReportInfo* TReportCatalog::find(const QString& name)
{
    // Surrounding spaces in the name are ignored, and the first match wins. E.g. "Debit Summary"
    // and "DEBIT-SUMMARY" both find the first entry.
    for (const TReportInfo& r : all())
        if (r.key.compare(name.trimmed(), Qt::CaseInsensitive) == 0
            || r.caption.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return &r;
    return nullptr;
}

} // namespace raz
