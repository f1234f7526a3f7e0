/*
 * Supplies the fixed lookup lists of the accounting interface: the posting-template element types
 * with their shown names, the value conversion formats, the table descriptions indexed by Table,
 * and the display text of each PostStatus. Each list is a function-local static, built on the
 * first call and returned by reference, so all callers share one copy for the life of the program.
 */
#include "accounting/acct_definitions.h"

namespace raz::acct {

const QList<ElementType>& elementTypes()
{
    static const QList<ElementType> types = {
        {"AccountNo", "Account Number"},   {"Accrual", "Accrual"},
        {"Amount", "Amount"},              {"CompanyNo", "Company Number"},
        {"ControlNo", "Control Number"},   {"Date", "Date"},
        {"DocType", "Document Type"},      {"JournalNo", "Journal Number"},
        {"Misc", "Miscellaneous"},         {"M13Flag", "Month-13"},
        {"Qualifier", "Qualifier"},        {"QualifierValue", "Qualifier Value"},
        {"ReferPrefix", "Reference Prefix"}, {"Refer", "Reference"},
        {"ReferSuffix", "Reference Suffix"}, {"Sign", "Sign"},
        {"StatCnt", "Stat Count"},
    };
    return types;
}

QString elementTypeName(const QString& code)
{
    // The search is linear and ignores case: "accountno" and "ACCOUNTNO" both give "Account
    // Number".
    for (const ElementType& t : elementTypes())
        if (code.compare(QLatin1String(t.code), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(t.name);
    return {};
}

const QStringList& dataFormats()
{
    static const QStringList formats = {QStringLiteral("mmddyy"),     QStringLiteral("mmddccyy"),
                                        QStringLiteral("mm/dd/yy"),   QStringLiteral("mm-dd-yy"),
                                        QStringLiteral("mm/dd/ccyy"), QStringLiteral("mm-dd-ccyy"),
                                        QStringLiteral("*100"),       QStringLiteral("/100")};
    return formats;
}

const TableInfo& tableInfo(Table table)
{
    static const TableInfo infos[] = {
        {Table::Adp, "ADP", "AdpAcctgIntrfc.DB", "Accounting Interface Information"},
        {Table::Rr, "RR", "RrAcctgIntrfc.DB", "Accounting Interface Information"},
        {Table::Def, "DEF", "AIPostTmpltDef.DB", "Posting Template Definitions"},
        {Table::Hdr, "HDR", "AIPostTmpltHdr.DB", "Posting Template Header"},
        {Table::Dtl, "DTL", "AIPostTmpltDtl.DB", "Posting Template Detail"},
    };
    // The array is indexed by the enum's value, so it must keep the same order as Table's
    // enumerators: Table::Def is 2 and finds the DEF entry.
    return infos[int(table)];
}

const QList<Table>& allTables()
{
    static const QList<Table> tables = {Table::Adp, Table::Rr, Table::Def, Table::Hdr, Table::Dtl};
    return tables;
}

QString statusText(PostStatus status)
{
    switch (status) {
    // None maps to an empty string, the same result as the fallback after the switch.
    case PostStatus::None: return {};
    case PostStatus::PostedToGL: return QStringLiteral("Posted to G/L");
    case PostStatus::PostedToWip: return QStringLiteral("Posted to WIP");
    case PostStatus::PostedToWipWithErrors: return QStringLiteral("Posted to WIP with Error(s)");
    case PostStatus::ValidationSuccessful: return QStringLiteral("Validation Successful");
    case PostStatus::ValidatedWithErrors: return QStringLiteral("Validated with Error(s)");
    case PostStatus::RejectedWithErrors: return QStringLiteral("Rejected with Error(s)");
    case PostStatus::InvalidGroupOrIp: return QStringLiteral("Invalid Group or IP Address");
    case PostStatus::MoxConnectionFailure: return QStringLiteral("MOX Connection Failure");
    case PostStatus::ProcessingError: return QStringLiteral("Processing Error Encountered");
    case PostStatus::ApplicationError: return QStringLiteral("Application Error Encountered");
    case PostStatus::PostedToDms: return QStringLiteral("Posted to DMS");
    case PostStatus::PostedToDmsWithErrors: return QStringLiteral("Posted to DMS with Error(s)");
    }
    // This line is reached only for a value outside the enumerators, such as one cast from an
    // integer.
    return {};
}

} // namespace raz::acct
