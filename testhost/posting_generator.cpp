/*
 * Turns a company's posting templates and the transactions the ledger accepted for it on one day
 * into journal lines, and then into XML request files. The constructor indexes the DEF rows by
 * sequence number once. The HDR, DTL, ADP and RR tables are parsed again from the stored text each
 * time they are used. generate calls lines, which resolves the header and each detail line through
 * definitionValue. It then writes either one RR file or the ADP set of five files from that same
 * header and those lines.
 */
#include "posting_generator.h"

#include "host_ledger.h"

#include "accounting/acct_exchange_file.h"
#include "app/raz_error.h"

#include <cmath>

namespace raz::testhost {

namespace {

// Column positions of the exchange rows (the tables' column order).
enum Def { DefSeqNo = 0, DefRecFieldNo = 7, DefStartPos = 8, DefEndPos = 9, DefConversion = 10, DefConstant = 11 };
enum Hdr { HdrSourceCo = 3, HdrReferPrefix, HdrRefer, HdrReferSuffix, HdrAcctgDate, HdrBankCode, HdrJournal, HdrVendor,
           HdrDocType, HdrDescPrefix, HdrDesc, HdrDescSuffix };
// Amount set 1 has its own named columns. Sets 2 to 5 follow DtlMore in groups of five columns:
// amounts, sign, qualifier field, operator, qualifier value. So set 2 uses columns 19 to 23 and
// set 5 uses 34 to 38.
enum Dtl { DtlTargetCo = 3, DtlAccount = 4, DtlAmount1 = 6, DtlSign1 = 8, DtlQualField1 = 9, DtlQualNot1 = 10,
           DtlQualValue1 = 11, DtlControl = 12, DtlDescPrefix = 14, DtlDesc = 15, DtlDescSuffix = 16, DtlMore = 19 };
enum Adp { AdpUserId = 4, AdpPassword = 6, AdpGroup = 9, AdpPostingOption = 14 };
enum Rr { RrProcSysId = 5, RrBranch = 12, RrTransCode = 13, RrClientId = 15 };

// Escapes &, <, > and double quotes, so the result can go both into element text and into the
// double-quoted attributes below.
QString xml(const QString& text)
{
    return text.toHtmlEscaped();
}

QString money(double v)
{
    return QString::number(v, 'f', 2);
}

// Applies a definition's conversion code. An ISO date is rewritten in one of the six date layouts.
// "*100" turns 12.34 into "1234", rounded to a whole number, and "/100" turns 1234 into "12.34".
// An unknown code, or a value that does not parse for the code, comes back unchanged.
QString convert(const QString& value, const QString& format)
{
    const QDate d = QDate::fromString(value, Qt::ISODate);
    if (d.isValid()) {
        // Template codes write the month as mm and the century as cc. Qt patterns need MM for the
        // month, because lower-case mm means minutes. The lookup is case-sensitive.
        static const QHash<QString, QString> dates = {
            {QStringLiteral("mmddyy"), QStringLiteral("MMddyy")},       {QStringLiteral("mmddccyy"), QStringLiteral("MMddyyyy")},
            {QStringLiteral("mm/dd/yy"), QStringLiteral("MM/dd/yy")},   {QStringLiteral("mm-dd-yy"), QStringLiteral("MM-dd-yy")},
            {QStringLiteral("mm/dd/ccyy"), QStringLiteral("MM/dd/yyyy")}, {QStringLiteral("mm-dd-ccyy"), QStringLiteral("MM-dd-yyyy")}};
        if (dates.contains(format))
            return d.toString(dates.value(format));
    }
    bool ok = false;
    const double n = value.toDouble(&ok);
    if (ok && format == QLatin1String("*100"))
        return QString::number(qRound64(n * 100));
    if (ok && format == QLatin1String("/100"))
        return money(n / 100);
    return value;
}

} // namespace

// A later DEF row with the same sequence number replaces the earlier one. A row whose number does
// not parse is stored under 0, which definitionValue never reads.
PostingGenerator::PostingGenerator(QHash<QString, QString> tables, const HostLedger& ledger)
    : m_tables(std::move(tables)), m_ledger(ledger)
{
    for (const QStringList& d : rows(QStringLiteral("DEF")))
        m_definitions.insert(d.value(DefSeqNo).toInt(), d);
}

QList<QStringList> PostingGenerator::rows(const QString& code) const
{
    return acct::AcctExchangeFile::read(m_tables.value(code));
}

// Resolves definition seq against a record whose fields are numbered from 1. A seq of 0 or below,
// or one not on file, gives an empty string, which adds 0 to any amount. A record field of 0 or
// below selects the ConstantText column. Otherwise the field is converted and then cut to
// StartPos..EndPos, 1-based and inclusive: start 3 and end 5 on "ABCDEFG" give "CDE". A start
// below 1 counts as 1, an end before the start keeps the rest of the text, and a field past the
// record's end reads empty.
QString PostingGenerator::definitionValue(int seq, const QStringList& record) const
{
    if (seq <= 0 || !m_definitions.contains(seq))
        return {};
    const QStringList& d = m_definitions.value(seq);
    const int field = d.value(DefRecFieldNo).toInt();
    if (field <= 0)
        return d.value(DefConstant);
    QString value = convert(record.value(field - 1), d.value(DefConversion));
    const int start = qMax(1, d.value(DefStartPos).toInt());
    const int end = d.value(DefEndPos).toInt();
    value = value.mid(start - 1, end >= start ? end - start + 1 : -1);
    return value.trimmed();
}

QList<PostingGenerator::Line> PostingGenerator::lines(const QString& cmf, const QDate& day, QStringList* header) const
{
    const QList<QStringList> hdr = rows(QStringLiteral("HDR"));
    const QList<QStringList> dtl = rows(QStringLiteral("DTL"));
    if (m_definitions.isEmpty() || hdr.isEmpty() || dtl.isEmpty())
        throw RazError(QStringLiteral("No posting templates on file for %1.").arg(cmf));
    QList<QStringList> records;
    // Definitions name record fields by position, so this order must hold: 1 control, 2 plate
    // kind, 3 to 8 Fee1..Fee6, 9 processing date, 10 plate, 11 transaction type.
    for (const HostLedger::Transaction& t : m_ledger.acceptedOn(cmf, day)) {
        QStringList r = {t.control, t.plateKind};
        for (int fee = 1; fee <= 6; ++fee)
            r << t.record.value(QStringLiteral("Fee%1").arg(fee));
        r << t.processed.toString(Qt::ISODate) << t.plate << t.transType;
        records << r;
    }
    // Header values and a line's company, account and description belong to no single transaction.
    // They resolve against this record, which holds only the day, as field 9. Any other field
    // number reads empty here.
    const QStringList dayRecord = {QString(), QString(), QString(), QString(), QString(), QString(), QString(), QString(),
                                   day.toString(Qt::ISODate)};
    // Only the first HDR row is used. generate reads the header by index: 0 company, 1 journal, 2
    // accounting date, 3 document type, 4 reference, 5 description. simplified() removes the
    // spaces left around empty description parts.
    const QStringList& h = hdr.first();
    const auto hv = [&](int col) { return definitionValue(h.value(col).toInt(), dayRecord); };
    *header = {hv(HdrSourceCo), hv(HdrJournal), hv(HdrAcctgDate), hv(HdrDocType),
               hv(HdrReferPrefix) + hv(HdrRefer) + hv(HdrReferSuffix),
               (hv(HdrDescPrefix) + QLatin1Char(' ') + hv(HdrDesc) + QLatin1Char(' ') + hv(HdrDescSuffix)).simplified()};
    QList<Line> out;
    for (const QStringList& d : dtl) {
        Line line;
        line.company = definitionValue(d.value(DtlTargetCo).toInt(), dayRecord);
        if (line.company.isEmpty())
            line.company = header->value(0);
        line.account = definitionValue(d.value(DtlAccount).toInt(), dayRecord);
        line.description = (definitionValue(d.value(DtlDescPrefix).toInt(), dayRecord) + QLatin1Char(' ')
                            + definitionValue(d.value(DtlDesc).toInt(), dayRecord) + QLatin1Char(' ')
                            + definitionValue(d.value(DtlDescSuffix).toInt(), dayRecord)).simplified();
        // The control number comes from the day's first transaction. On a day with none it
        // resolves against an empty record, so only a constant definition yields a value.
        const QStringList first = records.isEmpty() ? QStringList() : records.first();
        line.control = definitionValue(d.value(DtlControl).toInt(), first);
        for (const QStringList& r : records) {
            for (int n = 1; n <= 5; ++n) {
                const int base = n == 1 ? -1 : DtlMore + (n - 2) * 5;
                // The amounts column lists definition numbers separated by '|'. Each is resolved
                // on this transaction and the results are summed, so "3|4" adds the values of
                // definitions 3 and 4. A part that is not a number resolves as definition 0 and
                // adds nothing.
                const QString amounts = d.value(n == 1 ? DtlAmount1 : base);
                const int sign = d.value(n == 1 ? DtlSign1 : base + 1).toInt();
                const int qualField = d.value(n == 1 ? DtlQualField1 : base + 2).toInt();
                const int qualNot = d.value(n == 1 ? DtlQualNot1 : base + 3).toInt();
                const int qualValue = d.value(n == 1 ? DtlQualValue1 : base + 4).toInt();
                // Each qualifier column holds a definition number. A set counts when the two
                // values are equal and the operator is not "<>", or when they differ and the
                // operator definition yields "<>". Example: plate kind "N" against a constant "N"
                // with no operator makes equal true and the operator test false, so the set is
                // counted. A qualifier field of 0 counts every transaction.
                if (qualField > 0) {
                    const bool equal = definitionValue(qualField, r) == definitionValue(qualValue, r);
                    if (equal == (definitionValue(qualNot, r) == QLatin1String("<>")))
                        continue;
                }
                double sum = 0;
                for (const QString& a : amounts.split(QLatin1Char('|'), Qt::SkipEmptyParts))
                    sum += definitionValue(a.toInt(), r).toDouble();
                line.amount += definitionValue(sign, r) == QLatin1String("-") ? -sum : sum;
            }
        }
        // Lines under half a cent in either direction are dropped, so a sum of 0.004 is not
        // written.
        if (std::abs(line.amount) >= 0.005)
            out << line;
    }
    return out;
}

QHash<QString, QString> PostingGenerator::generate(const QString& cmf, const QDate& day, const QString& interfaceCode) const
{
    QStringList header;
    const QList<Line> journal = lines(cmf, day, &header);
    const QString head = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    double debit = 0, credit = 0;
    // Positive amounts add to the debit total and negative ones to the credit total by their size.
    // Lines of 100.00 and -100.00 give a debit of 100 and a credit of 100.
    for (const Line& l : journal)
        (l.amount > 0 ? debit : credit) += std::abs(l.amount);
    QHash<QString, QString> files;
    if (interfaceCode == QLatin1String("RR")) {
        const QList<QStringList> rr = rows(QStringLiteral("RR"));
        const QStringList s = rr.value(0);
        const QString key = QStringLiteral("JV") + day.toString(QStringLiteral("yyMMdd"));
        QString text = head + QStringLiteral("<JournalVoucher>\n");
        text += QStringLiteral("<Echo>StoreNo=%1 CreditAmt=-%2 DebitAmt=%3 DMSRecKey=%4</Echo>\n")
                    .arg(xml(header.value(0)), money(credit), money(debit), key);
        text += QStringLiteral("<RequestData StoreNo=\"%1\" Branch=\"%2\" TransCode=\"%3\" ProcSysID=\"%4\" ClientID=\"%5\" "
                               "Date=\"sTimeStampDates\" Time=\"sTimeStampTimes\"/>\n")
                    .arg(xml(header.value(0)), xml(s.value(RrBranch)), xml(s.value(RrTransCode)), xml(s.value(RrProcSysId)),
                         xml(s.value(RrClientId)));
        for (const Line& l : journal)
            text += QStringLiteral("<Line Account=\"%1\" Amount=\"%2\" Control=\"%3\" Description=\"%4\"/>\n")
                        .arg(xml(l.account), money(l.amount), xml(l.control), xml(l.description));
        text += QStringLiteral("</JournalVoucher>\n");
        files.insert(QStringLiteral("AI_PST_START_Request.xml"), text);
        return files;
    }
    // Any interface code other than "RR" takes this path. It writes a user check, a start request
    // from the header positions, a detail file with one line each, and error and commit files. All
    // of them read the first ADP row, and a missing row leaves its values empty.
    const QStringList s = rows(QStringLiteral("ADP")).value(0);
    files.insert(QStringLiteral("AI_VALID_USER_Request.xml"),
                 head + QStringLiteral("<UserCheck>\n<UserID>%1</UserID>\n<Password>%2</Password>\n</UserCheck>\n")
                            .arg(xml(s.value(AdpUserId)), xml(s.value(AdpPassword))));
    files.insert(QStringLiteral("AI_PST_START_Request.xml"),
                 head + QStringLiteral("<StartWIP>\n<Group>%1</Group>\n<Company>%2</Company>\n<Journal>%3</Journal>\n"
                                       "<AcctgDate>%4</AcctgDate>\n<DocType>%5</DocType>\n<Reference>%6</Reference>\n"
                                       "<Description>%7</Description>\n<Option>%8</Option>\n</StartWIP>\n")
                            .arg(xml(s.value(AdpGroup)), xml(header.value(0)), xml(header.value(1)), xml(header.value(2)),
                                 xml(header.value(3)), xml(header.value(4)), xml(header.value(5)), xml(s.value(AdpPostingOption))));
    QString detail = head + QStringLiteral("<TransWIP TransID=\"sTransIDs\">\n");
    for (const Line& l : journal)
        detail += QStringLiteral("<Line Company=\"%1\" Account=\"%2\" Amount=\"%3\" Control=\"%4\" Description=\"%5\"/>\n")
                      .arg(xml(l.company), xml(l.account), money(l.amount), xml(l.control), xml(l.description));
    detail += QStringLiteral("</TransWIP>\n");
    files.insert(QStringLiteral("AI_PST_DETAIL_Request.xml"), detail);
    files.insert(QStringLiteral("AI_PST_ERROR_Request.xml"), head + QStringLiteral("<ErrWIP TransID=\"sTransIDs\"/>\n"));
    files.insert(QStringLiteral("AI_PST_COMMIT_Request.xml"), head + QStringLiteral("<PostWIP TransID=\"sTransIDs\" Action=\"Remove\"/>\n"));
    return files;
}

} // namespace raz::testhost
