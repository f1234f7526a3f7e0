/*
 * Holds the static table of printable documents and the rules built on it. These cover lookup by
 * code, the canonical spelling of source tables, the inventory mode of the active company, which
 * documents a plate kind is due and the cutting of control arguments. The table is built once on
 * the first call to all(), and find returns pointers into it that stay valid for the program's
 * life. The due rules trim and upper-case the plate kind before comparing it, so callers may pass
 * raw field text.
 */
#include "printing/document_table.h"

#include "app/company.h"

namespace raz::documents {

namespace {

// Several receipts share the title application's record query.
const char* const TitleAppSql = "SQL Title Application";
const char* const SalvageCompanySql = "SQL Salvage Company Report";
const char* const GeneralCompanySql = "SQL General Company Report";

bool isOneOf(const QString& value, std::initializer_list<const char*> list)
{
    // The comparison is exact and case-sensitive; IsDocumentDue upper-cases the kind before
    // calling.
    for (const char* item : list)
        if (value == QLatin1String(item))
            return true;
    return false;
}

} // namespace

const QList<Document>& all()
{
    // Entries without a database run on "dbCompany"; FullReport runs on "dbTbls", and Inquiry
    // alone is keyed by reference. The certificate has no layout.
    static const QList<Document> table = {
        {BackoutReceipt, "Back-out Receipt", "rptBackoutReceipt", TitleAppSql, GeneralCompanySql},
        {Inquiry, "Inquiry", "rptInquiry", "SQL Inquiry Report", GeneralCompanySql, "dbCompany", true},
        {SpeedTitleReceipt, "Speed Title Receipt", "rptSpeedTitleReceipt", TitleAppSql, SalvageCompanySql},
        {AddressVerification, "Address Verification", "rptAddrVerification", TitleAppSql, SalvageCompanySql},
        {RegistrationReceipt, "Registration Receipt", "rptRegReceipt", TitleAppSql, SalvageCompanySql},
        {PullTicket, "Pull Ticket", "rptPullTicket", "SQL Pull Ticket", GeneralCompanySql},
        {TitleApplication, "Title Application", "rptTitleApp", TitleAppSql, SalvageCompanySql},
        {RegistrationCertificate, "Registration Certificate", "", "SQL Registration Certificate", GeneralCompanySql},
        {FullReport, "Full Report", "rptTransDetail", "SQL Transaction Detail Report", GeneralCompanySql, "dbTbls"},
    };
    return table;
}

const Document* find(int code)
{
    // Linear search over the static table; the returned pointer never dangles.
    for (const Document& d : all())
        if (d.code == code)
            return &d;
    return nullptr;
}

QString inquiryLayout(bool customerInquiry)
{
    return customerInquiry ? QStringLiteral("rptCustInquiry") : QStringLiteral("rptInquiry");
}

const QStringList& sourceTables()
{
    static const QStringList names = {QStringLiteral("Regt.Db"), QStringLiteral("RegtPg.Db"),
                                      QStringLiteral("inquiry.db"), QStringLiteral("inqArc.db")};
    return names;
}

QString sourceTable(const QString& name)
{
    // " regt.db " is matched and returned as "Regt.Db".
    for (const QString& s : sourceTables())
        if (s.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return s;
    return {};
}

QString registrationSource(bool archive)
{
    return archive ? QStringLiteral("RegtPg.Db") : QStringLiteral("Regt.Db");
}

QString inquirySource(bool archive)
{
    return archive ? QStringLiteral("inqArc.db") : QStringLiteral("inquiry.db");
}

QChar inventoryMode(int companyId, const QString& compS1)
{
    // Id 5 with CompS1 " D " gives 'D'; id 0 with "D" gives 'C', as does any other CompS1.
    return companyId > 0 && compS1.trimmed() == QLatin1String("D") ? QLatin1Char('D') : QLatin1Char('C');
}

QChar inventoryMode()
{
    const TCompany& c = company();
    return inventoryMode(c.Id(), c.Setting(QStringLiteral("CompS1")));
}

bool IsDocumentDue(int code, const QString& plateKind, QChar mode)
{
    const QString kind = plateKind.trimmed().toUpper();
    // MC and MU plates are due no document at all, not even the inquiry.
    if (kind == QLatin1String("MC") || kind == QLatin1String("MU"))
        return false;
    switch (code) {
    case Inquiry:
        return true;
    case RegistrationReceipt:
        // The receipt and the certificate split by mode: kind "PC" in mode 'C' is due the receipt
        // only, and in mode 'D' the certificate only. Both exclude empty and the L kinds.
        return mode == QLatin1Char('C') && !isOneOf(kind, {"", "LR", "L", "LS", "LP", "LO"});
    case RegistrationCertificate:
        return mode != QLatin1Char('C') && !isOneOf(kind, {"", "LR", "L", "LS", "LP", "LO"});
    case PullTicket:
        return !isOneOf(kind, {"", "LR", "D"});
    case TitleApplication:
        return !isOneOf(kind, {"", "S", "SR", "D"});
    default:
        // Codes 13, 25, 26 and 41 are never due by this rule.
        return false;
    }
}

bool IsDocumentDue(int code, const QString& plateKind)
{
    return IsDocumentDue(code, plateKind, inventoryMode());
}

bool IsSpeedTitleReceiptDue(const QString& plateKind, const QString& vehAxle)
{
    const QString kind = plateKind.trimmed().toUpper();
    // Unlike IsDocumentDue, an empty kind is refused here; VehAxle must be exactly "Y" after
    // trimming.
    return !kind.isEmpty() && kind != QLatin1String("MC") && kind != QLatin1String("MU")
        && vehAxle.trimmed() == QLatin1String("Y");
}

QString controlOf(const QString& argument)
{
    const qsizetype eq = argument.indexOf(QLatin1Char('='));
    // "C=..." with a value after the sign is cut there.
    if (eq >= 0 && eq + 1 < argument.size())
        return argument.left(eq).trimmed();
    return argument.trimmed();
}

} // namespace raz::documents
