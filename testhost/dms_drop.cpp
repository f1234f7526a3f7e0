/*
 * Writes generated demo deals as dealer-system export files in four layouts, into a folder an
 * import can read. kColumns fixes the column order and each layout's header names. field formats
 * dates and quoting per layout, and headerRow and dealRow build one comma-separated line from
 * those fields. write splits a series of DemoDeals::generated deals into files. ADP and REY files
 * are passed through the DealScrambler built from the keys given to the constructor, which
 * shippedKeys can read from data/RAZ.ini.
 */
#include "dms_drop.h"

#include "demo_deals.h"

#include "app/mox_ini_file.h"
#include "app/raz_error.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QSaveFile>

namespace raz::testhost {

namespace {

// The columns of the exports: the deal's value name and its header in the
// generic, ADP and Reynolds exports (the mapping files IN_GEN.CSV, IN_ADP.CSV
// and IN_REY.CSV of the import folder name the same headers).
const struct Column {
    const char* value;
    const char* gen;
    const char* adp;
    const char* rey;
} kColumns[] = {
    {"control", "DEAL_NO", "DEAL-NUMBER", "DealNo"},
    {"stock", "STOCK_NO", "STOCK-NUMBER", "StockNo"},
    {"dealType", "DEAL_TYPE", "SALE-TYPE", "DealType"},
    {"buyerType", "BUYER_TYPE", "CUST-TYPE", "BuyerType"},
    {"buyerId", "BUYER_ID", "CUST-DL-NUMBER", "BuyerLicense"},
    {"buyerDob", "BUYER_DOB", "CUST-BIRTH-DATE", "BuyerBirthDate"},
    {"buyerLast", "BUYER_LAST", "CUST-LAST-NAME", "BuyerLastName"},
    {"buyerFirst", "BUYER_FIRST", "CUST-FIRST-NAME", "BuyerFirstName"},
    {"buyerMiddle", "BUYER_MIDDLE", "CUST-MIDDLE-NAME", "BuyerMiddleName"},
    {"address1", "ADDRESS1", "CUST-ADDRESS", "BuyerStreet"},
    {"address2", "ADDRESS2", "CUST-ADDRESS-2", "BuyerStreet2"},
    {"zip", "ZIP", "CUST-ZIP", "BuyerZip"},
    {"city", "CITY", "CUST-CITY", "BuyerCity"},
    {"state", "STATE", "CUST-STATE", "BuyerState"},
    {"county", "COUNTY", "CUST-COUNTY", "BuyerCounty"},
    {"cobuyerType", "COBUYER_TYPE", "CO-CUST-TYPE", "CoBuyerType"},
    {"cobuyerId", "COBUYER_ID", "CO-CUST-DL-NUMBER", "CoBuyerLicense"},
    {"cobuyerDob", "COBUYER_DOB", "CO-CUST-BIRTH-DATE", "CoBuyerBirthDate"},
    {"cobuyerLast", "COBUYER_LAST", "CO-CUST-LAST-NAME", "CoBuyerLastName"},
    {"cobuyerFirst", "COBUYER_FIRST", "CO-CUST-FIRST-NAME", "CoBuyerFirstName"},
    {"cobuyerMiddle", "COBUYER_MIDDLE", "CO-CUST-MIDDLE-NAME", "CoBuyerMiddleName"},
    {"cobuyerZip", "COBUYER_ZIP", "CO-CUST-ZIP", "CoBuyerZip"},
    {"lessorType", "LESSOR_TYPE", "LESSOR-TYPE", "LessorType"},
    {"lessorName", "LESSOR_NAME", "LESSOR-NAME", "LessorName"},
    {"lessorAddress", "LESSOR_ADDRESS", "LESSOR-ADDRESS", "LessorStreet"},
    {"lessorCity", "LESSOR_CITY", "LESSOR-CITY", "LessorCity"},
    {"lessorState", "LESSOR_STATE", "LESSOR-STATE", "LessorState"},
    {"lessorZip", "LESSOR_ZIP", "LESSOR-ZIP", "LessorZip"},
    {"lessorId", "LESSOR_ID", "LESSOR-FEIN", "LessorFein"},
    {"lienName", "LIEN_NAME", "LIEN-HOLDER-NAME", "LienholderName"},
    {"lienAddress", "LIEN_ADDRESS", "LIEN-HOLDER-ADDRESS", "LienholderStreet"},
    {"lienCity", "LIEN_CITY", "LIEN-HOLDER-CITY", "LienholderCity"},
    {"lienState", "LIEN_STATE", "LIEN-HOLDER-STATE", "LienholderState"},
    {"lienZip", "LIEN_ZIP", "LIEN-HOLDER-ZIP", "LienholderZip"},
    {"lienDate", "LIEN_DATE", "LIEN-DATE", "LienDate"},
    {"lienAmount", "LIEN_AMOUNT", "AMOUNT-FINANCED", "AmountFinanced"},
    {"vehStatus", "NEW_USED", "NEW-USED", "NewUsed"},
    {"vin", "VIN", "VEH-VIN", "Vin"},
    {"odomStatus", "ODOM_STATUS", "ODOM-STATUS", "OdometerStatus"},
    {"odometer", "ODOMETER", "ODOM-READING", "Odometer"},
    {"saleDate", "SALE_DATE", "CONTRACT-DATE", "ContractDate"},
    {"price", "PRICE", "CASH-PRICE", "CashPrice"},
    {"tax", "TAX", "SALES-TAX", "SalesTax"},
    {"tradeVin", "TRADE_VIN", "TRADE-VIN", "TradeVin"},
    {"tradeAllowance", "TRADE_ALLOWANCE", "TRADE-ALLOWANCE", "TradeAllowance"},
    {"color", "COLOR", "EXT-COLOR", "ExteriorColor"},
    {"plate", "PLATE", "PLATE-NUMBER", "PlateNumber"},
};

// Date columns are recognised by value name, which selects buyerDob, cobuyerDob, lienDate and
// saleDate.
bool isDate(const char* value)
{
    const QLatin1String v(value);
    return v.endsWith(QLatin1String("Dob")) || v.endsWith(QLatin1String("Date"));
}

QString quoted(const QString& v)
{
    return QLatin1Char('"') + QString(v).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

// Dates arrive as ISO text: ADP writes MM/dd/yyyy, REY keeps ISO, and GEN and ILX write MMddyyyy.
// ADP quotes every field. The other layouts quote only a value holding a comma or a double quote,
// doubling inner quotes, so a,"b" becomes "a,""b""".
QString field(const QString& format, const Column& c, const QString& value)
{
    QString v = value;
    if (isDate(c.value) && !v.isEmpty()) {
        const QDate d = QDate::fromString(v, Qt::ISODate);
        if (format == QLatin1String("ADP"))
            v = d.toString(QStringLiteral("MM/dd/yyyy"));
        else if (format != QLatin1String("REY"))
            v = d.toString(QStringLiteral("MMddyyyy"));
    }
    if (format == QLatin1String("ADP"))
        return quoted(v);
    if (v.contains(QLatin1Char(',')) || v.contains(QLatin1Char('"')))
        return quoted(v);
    return v;
}

} // namespace

DmsDrop::DmsDrop(const DemoDeals& deals, DealScrambler::Keys keys) : m_deals(deals), m_scrambler(std::move(keys)) {}

DealScrambler::Keys DmsDrop::shippedKeys()
{
    // Both keys come from the Project section and default to empty text.
    const TMoxIniFile ini(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data/RAZ.ini")), true);
    return DealScrambler::keysFrom(ini.readText(QStringLiteral("DealFileKeyAddend"), QString(), QStringLiteral("Project")),
                                   ini.readText(QStringLiteral("DealFileKey"), QString(), QStringLiteral("Project")));
}

QString DmsDrop::headerRow(const QString& format)
{
    QStringList names;
    for (const Column& c : kColumns)
        names << QLatin1String(format == QLatin1String("ADP") ? c.adp : format == QLatin1String("REY") ? c.rey : c.gen);
    return names.join(QLatin1Char(','));
}

QString DmsDrop::dealRow(const QString& format, const QMap<QString, QString>& deal)
{
    QStringList fields;
    for (const Column& c : kColumns) {
        // The ILX exports carry no control numbers; the import gives them.
        const bool omitted = format == QLatin1String("ILX") && QLatin1String(c.value) == QLatin1String("control");
        fields << field(format, c, omitted ? QString() : deal.value(QLatin1String(c.value)));
    }
    return fields.join(QLatin1Char(','));
}

QStringList DmsDrop::write(const Options& o) const
{
    // The format is case-insensitive, so "adp" selects ADP.
    const QString format = o.format.toUpper();
    static const QStringList formats = {QStringLiteral("ADP"), QStringLiteral("REY"), QStringLiteral("GEN"), QStringLiteral("ILX")};
    if (!formats.contains(format))
        throw RazError(QStringLiteral("--format takes ADP, REY, GEN or ILX"));
    // first + count must stay at or below 9999999 so that every generated number fits the 7 digits
    // after the prefix letter.
    if (o.count < 1 || o.count > 1000000 || o.perFile < 1 || o.first < 1 || o.first + o.count > 9999999)
        throw RazError(QStringLiteral("--count takes 1 to 1000000 deals, --per-file and --first a positive number"));
    if (!QDir().mkpath(o.dir))
        throw RazError(QStringLiteral("Cannot create %1").arg(o.dir));
    // The format's first letter (A, R, G or I) prefixes both the file names and the generated
    // control numbers.
    const QChar prefix = format[0];
    QStringList written;
    // Each file holds up to perFile deals and is named after its first deal. With first 1, perFile
    // 100 and count 250, write produces A0000001.ADP (deals 1 to 100), A0000101.ADP and
    // A0000201.ADP (deals 201 to 250).
    for (int start = 0; start < o.count; start += o.perFile) {
        const int n = o.first + start;
        QString text;
        // ILX files start with a fixed store line instead of a header row, and each of their deal
        // lines carries a "DEAL DATA:" prefix. All lines end in CRLF.
        if (format == QLatin1String("ILX"))
            text += QStringLiteral("HEADER:\"STORE\",\"01\"\r\n");
        else
            text += headerRow(format) + QStringLiteral("\r\n");
        for (int i = start; i < qMin(o.count, start + o.perFile); ++i) {
            const QString row = dealRow(format, m_deals.generated(o.first + i, prefix));
            text += (format == QLatin1String("ILX") ? QStringLiteral("DEAL DATA:") : QString()) + row + QStringLiteral("\r\n");
        }
        const QString name = prefix + QString::number(n).rightJustified(7, QLatin1Char('0')) + QLatin1Char('.') + format;
        const QString path = QDir(o.dir).filePath(name);
        QByteArray bytes = text.toUtf8();
        // Only ADP and REY bytes are scrambled, and the file name is passed in with them.
        if (format == QLatin1String("ADP") || format == QLatin1String("REY"))
            bytes = m_scrambler.apply(bytes, name);
        // QSaveFile writes to a temporary file and moves it into place on commit, so a failed
        // write leaves no partial file at path. Files finished before a failure stay on disk.
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
            throw RazError(QStringLiteral("Cannot write %1").arg(path));
        written << path;
    }
    // Paths are returned in the order the files were written.
    return written;
}

} // namespace raz::testhost
