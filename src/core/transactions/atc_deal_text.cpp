/*
 * Builds a JSON object as text from one registration row. Each member is quoted and joined as a
 * string, which keeps the members in the order they are added and keeps repeated names that a
 * QJsonObject could not hold. Every value is a string: a trimmed column, fixed text, or a value
 * derived from a column. Names and values are escaped by quoted(), amounts go through number(),
 * and dates go through isoDate().
 */
#include "transactions/atc_deal_text.h"

#include "data/dataset.h"
#include "data/field.h"

#include <QJsonDocument>
#include <QJsonValue>
#include <QRegularExpression>
#include <QStringList>

namespace raz {

namespace {

// A missing column, a null value or a field whose text() throws all give an empty string, so any
// column name can be read without checking the table's layout first.
QString text(const TDataSet& r, const char* column)
{
    const TField* f = r.findField(QString::fromLatin1(column));
    if (!f || f->isNull())
        return QString();
    try {
        return f->text().trimmed();
    } catch (...) {
        return QString();
    }
}

// A plain number: no grouping, no trailing zeros.
QString number(const QString& value)
{
    bool ok = false;
    // Thousands commas are removed before parsing, and a text that still does not parse is
    // returned unchanged. The value is rounded to two decimals, then trailing zeros and a bare dot
    // are chopped: "1,234.50" gives "1234.5", "2,000.00" gives "2000", "3.456" gives "3.46" and
    // "0.00" gives "0".
    const double v = QString(value).remove(QLatin1Char(',')).toDouble(&ok);
    if (!ok)
        return value;
    QString s = QString::number(v, 'f', 2);
    while (s.contains(QLatin1Char('.')) && (s.endsWith(QLatin1Char('0')) || s.endsWith(QLatin1Char('.'))))
        s.chop(1);
    return s;
}

// A JSON string literal (quotes and backslashes in names escaped).
QString quoted(const QString& s)
{
    // Wraps the string in a one-element JSON array, serializes it compactly and strips the
    // brackets. What remains is the quoted string with JSON escaping, so a quote inside a name
    // comes out with a backslash before it.
    const QByteArray json = QJsonDocument::fromVariant(QVariantList{s}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(json.mid(1, json.size() - 2));
}

} // namespace

QString TAtcDealText::isoDate(const QString& date)
{
    // The pattern matches only two digits, two digits and four digits separated by slashes. A
    // single-digit month or day, a trailing time or an empty text is returned as it stands.
    static const QRegularExpression mdy(QStringLiteral("^(\\d{2})/(\\d{2})/(\\d{4})$"));
    const QRegularExpressionMatch m = mdy.match(date.trimmed());
    return m.hasMatch() ? m.captured(3) + QLatin1Char('-') + m.captured(1) + QLatin1Char('-') + m.captured(2) : date;
}

QString TAtcDealText::build(const TDataSet& r)
{
    QStringList members;
    auto add = [&members](const char* name, const QString& value) {
        members << quoted(QString::fromLatin1(name)) + QLatin1Char(':') + quoted(value);
    };
    // These four columns are read once because each of them decides one or more members below.
    const QString ownerType = text(r, "Own1Type");
    const QString vehType = text(r, "VehType");
    const QString trade = text(r, "TradeAmount");
    const QString lienCount = text(r, "LienNames");

    add("CustNo", text(r, "OwnSupp1"));
    add("DealNo", text(r, "Control"));
    add("DealType", QStringLiteral("Title Only"));
    add("InsuranceCompanyName", text(r, "InsCo"));
    add("InsurancePolicyNumber", text(r, "InsPolicy"));
    // Any owner type other than I, including an empty one, is sent as B.
    add("FirstOwnerType", ownerType == QLatin1String("I") ? QStringLiteral("I") : QStringLiteral("B"));
    add("FirstOwnerFirstName", text(r, "Own1FirstName"));
    add("FirstOwnerMiddleName", text(r, "Own1MiddleName"));
    add("FirstOwnerAddressFirstLine", text(r, "OwnAddress1"));
    add("FirstOwnerCity", text(r, "OwnCity"));
    add("FirstOwnerCounty", text(r, "OwnCounty"));
    add("FirstOwnerState", text(r, "OwnState"));
    add("StockNo", text(r, "MotorHomeChassis"));
    add("NonResidentMilitaryIndicator", QStringLiteral("N"));
    add("VehicleColor", text(r, "EmisStationNum"));
    add("VehicleFuelType", text(r, "VehFuel"));
    add("VehicleUnladenWeight", text(r, "VehEmptyWeight"));
    add("VehicleMileage", text(r, "VehOdom"));
    add("VehicleOdomStatus", text(r, "VehOdomStatus"));
    add("VehiclePreviousTitleNumber", text(r, "LienA2MiddleName"));
    // Only the codes PA, TK and MC have a vehicle type text; any other code sends an empty string.
    add("VehicleType", vehType == QLatin1String("PA")   ? QStringLiteral("Passenger Vehicle")
                       : vehType == QLatin1String("TK") ? QStringLiteral("Pick-up Truck")
                       : vehType == QLatin1String("MC") ? QStringLiteral("Motorcycle")
                                                        : QString());
    add("VehicleUsedOrNew", text(r, "VehicleStatus"));
    add("VehicleYear", text(r, "VehYear"));
    add("VIN", text(r, "VehVIN"));
    add("VehicleMake", text(r, "VehMake"));
    add("VehicleModel", text(r, "VehModel"));
    add("VehicleBodyStyle", text(r, "VehBody"));
    add("TradeMake", text(r, "Lien1Id"));
    add("TradeVIN", text(r, "Lien2FirstName"));
    add("VehiclePlateNo", text(r, "Plate"));
    add("DealPlateTagCode", QStringLiteral("R"));
    add("DealerTrade", QStringLiteral("N"));
    add("NumberOfLienHolders", lienCount);
    // A lien count of 1 or 2 marks the deal as a lease; 0, an empty count or any other count gives
    // N.
    add("IsLeaseDeal", lienCount == QLatin1String("1") || lienCount == QLatin1String("2") ? QStringLiteral("Y")
                                                                                          : QStringLiteral("N"));
    add("FirstLienId", text(r, "OwnSupp2"));
    add("LienBusinessName", text(r, "Lien1LastName"));
    add("FirstLienAddress", text(r, "Lease1ID"));
    add("FirstLienCity", text(r, "Lien1City"));
    add("FirstLienState", text(r, "Lien1State"));
    add("SecondLienId", text(r, "OwnMailCity"));
    add("SecondLienBusinessName", text(r, "Lien2LastName"));
    add("SecondLienAddress", text(r, "Lease2FirstName"));
    add("SecondLienCity", text(r, "Lien2City"));
    add("SecondLienState", text(r, "Lien2State"));
    add("SecondOwnerType", text(r, "Own2Type"));
    add("SecondOwnerFirstName", text(r, "Own2FirstName"));
    add("SecondOwnerMiddleName", text(r, "Own2MiddleName"));
    add("SecondOwnerLastName", text(r, "Own2LastName"));
    // A trade amount that is empty, or that reads as zero ("0.00" becomes "0"), is sent empty. Any
    // other amount is sent as its plain number.
    add("TradeAmount", trade.isEmpty() || number(trade) == QLatin1String("0") ? QString() : number(trade));
    add("FirstOwnerDOB", isoDate(text(r, "OwnA1Suffix")));
    add("SecondOwnerDOB", isoDate(text(r, "OwnA2Suffix")));
    add("ContractDate", isoDate(text(r, "NotaryDate")));
    add("DateOfLien", isoDate(text(r, "InsEffDate")));
    add("VehiclePurchasePrice", number(text(r, "Cost")));
    // For business owners the last-name column is sent as both the full name and the first name,
    // so FirstOwnerFirstName appears a second time in the text. Individuals send it as the last
    // name only.
    if (ownerType != QLatin1String("I")) {
        add("FirstOwnerFullName", text(r, "Own1LastName"));
        add("FirstOwnerFirstName", text(r, "Own1LastName"));
    } else {
        add("FirstOwnerLastName", text(r, "Own1LastName"));
    }
    add("FirstOwnerDLNumber", text(r, "Own1Character"));
    add("SecondOwnerDLNumber", text(r, "Own2Character"));
    add("FirstOwnerZip", text(r, "OwnZIP"));
    add("FirstLienZip", text(r, "Lien1ZIP"));
    add("SecondLienZip", text(r, "Lien2ZIP"));
    add("SecondOwnerZip", text(r, "Lien2MiddleName"));
    add("SecondOwnerLastName", text(r, "Own2LastName"));
    // Only the braces and separators are added here; each member was already escaped when it was
    // added.
    return QStringLiteral("{ ") + members.join(QStringLiteral(", ")) + QStringLiteral(" }");
}

} // namespace raz
