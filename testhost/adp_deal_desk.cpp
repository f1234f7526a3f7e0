/*
 * Answers DMS "eoapi" XML requests from the demo deal set, which is loaded on first need and kept
 * for the desk's life. answer gathers the Object, Group, Selection and ItemId texts from the
 * request, then branches on Object: fixed dealer data, a Customer lookup by customer number or
 * finance code, or a VehicleSales deal found by its dealNumber. Each reply sits between the same
 * Head and Tail. Customer numbers are "C" or "K" plus the digits of the deal's control value, so
 * the numbers in a VehicleSales reply lead back to the same deal through a Customer request.
 */
#include "adp_deal_desk.h"

#include "dms_drop.h"

#include "app/clock.h"
#include "app/raz_error.h"
#include "imports/dms_mapping.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

namespace raz::testhost {

namespace {

const QByteArray Head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<eoapi:Response xmlns:eoapi=\"urn:mox:adp:eoapi\">\n";
const QByteArray Tail = "</eoapi:Response>\n";

QString element(const QString& name, const QString& value)
{
    // Only the value is escaped, so the name must already be a valid element name; element("Name",
    // "A&B") gives "<Name>A&amp;B</Name>".
    return QStringLiteral("<%1>%2</%1>").arg(name, value.toHtmlEscaped());
}

QString digits(const QString& text)
{
    // Keeps the digits in order, leading zeros too: "N-0042" gives "0042".
    QString out;
    for (QChar c : text)
        if (c.isDigit())
            out += c;
    return out;
}

// The finance code of a lienholder or lessor: "F" and the first six letters or digits of its name.
QString financeCode(const QString& name)
{
    // Letters and digits only, after uppercasing: "Ace Bank, N.A." keeps "ACEBAN" and gives
    // "FACEBAN". A name with neither gives an empty code.
    QString out;
    for (QChar c : name.toUpper())
        if (c.isLetterOrNumber() && out.size() < 6)
            out += c;
    return out.isEmpty() ? QString() : QStringLiteral("F") + out;
}

QString dmsName(const Deal& d, const char* who)
{
    // The prefix picks the fields, so "buyer" reads buyerLast, buyerFirst, buyerSuffix and
    // buyerMiddle. Last "LAST", suffix "JR", first "FIRST" and no middle give "LAST JR, FIRST";
    // without a first name only the last is returned.
    const QString p = QLatin1String(who);
    const QString last = d.value(p + QStringLiteral("Last"));
    if (last.isEmpty())
        return {};
    const QString first = d.value(p + QStringLiteral("First"));
    if (first.isEmpty())
        return last;
    const QString suffix = d.value(p + QStringLiteral("Suffix"));
    return (last + QLatin1Char(' ') + suffix).trimmed() + QStringLiteral(", ")
        + (first + QLatin1Char(' ') + d.value(p + QStringLiteral("Middle"))).trimmed();
}

} // namespace

const DemoDeals& AdpDealDesk::deals()
{
    // The shipped file is read once; later calls reuse it.
    if (!m_deals)
        m_deals = DemoDeals::load(DemoDeals::shippedFile());
    return *m_deals;
}

QByteArray AdpDealDesk::answer(const QByteArray& request)
{
    QString object, group, selection, item;
    QXmlStreamReader xml(request);
    // Elements are matched by local name at any depth; a repeated element keeps its last text.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QStringView name = xml.name();
        if (name == QLatin1String("Object"))
            object = xml.readElementText().trimmed();
        else if (name == QLatin1String("Group"))
            group = xml.readElementText().trimmed();
        else if (name == QLatin1String("Selection"))
            selection = xml.readElementText().trimmed();
        else if (name == QLatin1String("ItemId"))
            item = xml.readElementText().trimmed();
    }
    // A parse error anywhere gives error 9, even when some fields were already read.
    if (xml.hasError())
        return Head + "<Error><ErrorCode>9</ErrorCode><ErrorMessage>Request not readable</ErrorMessage></Error>\n" + Tail;
    if (object == QLatin1String("PRIVLIBFinanceInsurance")) {
        QByteArray out = Head;
        // The dealer data is the same whatever item is asked for.
        const char* const entries[][2] = {{"01*DNA", "DEMO MOTORS"}, {"02*DNA", "D12345"}, {"03*DNA", "100 DEALER WAY"},
                                          {"04*DNA", "INDIANAPOLIS"}};
        for (const auto& e : entries)
            out += "<PRIVLIBFinanceInsurance><HostItemID>" + QByteArray(e[0]) + "</HostItemID><Contents>" + QByteArray(e[1])
                + "</Contents></PRIVLIBFinanceInsurance>\n";
        return out + Tail;
    }
    if (object == QLatin1String("Customer")) {
        // The item is split at its first '*': "4*C0042" gives kind "4" and code "C0042".
        const QString kind = item.section(QLatin1Char('*'), 0, 0), code = item.section(QLatin1Char('*'), 1);
        // The first deal that matches answers; the remaining deals are not looked at.
        for (const Deal& d : deals().deals()) {
            const QString number = digits(d.value(QStringLiteral("control")));
            QStringList values;
            // Kind "4" matches the buyer ("C") or the cobuyer ("K"); both use the deal's address,
            // but the cobuyer takes cobuyerZip.
            if (kind == QLatin1String("4") && code == QStringLiteral("C") + number)
                values = {dmsName(d, "buyer"), d.value(QStringLiteral("address1")), d.value(QStringLiteral("city")),
                          d.value(QStringLiteral("state")), d.value(QStringLiteral("zip"))};
            else if (kind == QLatin1String("4") && code == QStringLiteral("K") + number)
                values = {dmsName(d, "cobuyer"), d.value(QStringLiteral("address1")), d.value(QStringLiteral("city")),
                          d.value(QStringLiteral("state")), d.value(QStringLiteral("cobuyerZip"))};
            // Kind "3" tries the lienholder before the lessor, and the empty check keeps the first
            // match.
            for (const char* party : {"lien", "lessor"})
                if (kind == QLatin1String("3") && values.isEmpty() && code == financeCode(d.value(QLatin1String(party) + QStringLiteral("Name"))))
                    values = {d.value(QLatin1String(party) + QStringLiteral("Name")), d.value(QLatin1String(party) + QStringLiteral("Address")),
                              d.value(QLatin1String(party) + QStringLiteral("City")), d.value(QLatin1String(party) + QStringLiteral("State")),
                              d.value(QLatin1String(party) + QStringLiteral("Zip"))};
            if (values.isEmpty())
                continue;
            return Head + QStringLiteral("<Customer>%1%2%3%4%5%6%7</Customer>\n")
                              .arg(element(QStringLiteral("ErrorCode"), QStringLiteral("0")), element(QStringLiteral("ErrorMessage"), QString()),
                                   element(QStringLiteral("Name"), values[0]), element(QStringLiteral("Address"), values[1]),
                                   element(QStringLiteral("City"), values[2]), element(QStringLiteral("State"), values[3]),
                                   element(QStringLiteral("ZipCode"), values[4]))
                              .toUtf8()
                + Tail;
        }
        return Head + "<Customer><ErrorCode>404</ErrorCode><ErrorMessage>No such customer</ErrorMessage></Customer>\n" + Tail;
    }
    if (object != QLatin1String("VehicleSales"))
        return Head + "<Error><ErrorCode>8</ErrorCode><ErrorMessage>Unknown object</ErrorMessage></Error>\n" + Tail;
    // Only a selection of exactly this form matches; its quoted text is looked up as the deal's
    // dealNumber.
    static const QRegularExpression withId(QStringLiteral("^WITH ID = \"([^\"]*)\" \\|\\|1$"));
    const QRegularExpressionMatch m = withId.match(selection);
    const Deal* deal = m.hasMatch() ? deals().find(QStringLiteral("dealNumber"), m.captured(1)) : nullptr;
    // An unknown deal, a selection of another form, or a group other than the deal's (compared
    // case-insensitively, "NEW" by default) all get the same empty reply with error code 0.
    if (!deal || deal->value(QStringLiteral("adpGroup"), QStringLiteral("NEW")).compare(group, Qt::CaseInsensitive) != 0)
        return Head + "<VehicleSales><ErrorCode>0</ErrorCode><ErrorMessage></ErrorMessage></VehicleSales>\n" + Tail;
    const Deal& d = *deal;
    const QString number = digits(d.value(QStringLiteral("control")));
    QString out = QStringLiteral("<VehicleSales>") + element(QStringLiteral("ErrorCode"), QStringLiteral("0"))
        + element(QStringLiteral("ErrorMessage"), QString()) + element(QStringLiteral("DealNo"), d.value(QStringLiteral("control")))
        + element(QStringLiteral("CustNo"), QStringLiteral("C") + number)
        + element(QStringLiteral("CoCustNo"), d.value(QStringLiteral("cobuyerLast")).isEmpty() ? QString() : QStringLiteral("K") + number)
        + element(QStringLiteral("Name1"), dmsName(d, "buyer")) + element(QStringLiteral("CoName1"), dmsName(d, "cobuyer"))
        + element(QStringLiteral("FinanceSource"), financeCode(d.value(QStringLiteral("lienName"))))
        + element(QStringLiteral("FinInstituteCode"), financeCode(d.value(QStringLiteral("lessorName"))))
        + element(QStringLiteral("Age"),
                  QString::number(qMax<qint64>(0, QDate::fromString(d.value(QStringLiteral("saleDate")), Qt::ISODate).daysTo(Clock::today()))));
    // The deal's values under the ADP export's column names (dates ISO, as the DMS keeps them).
    const DelimitedDeals row = DelimitedDeals::parse(DmsDrop::headerRow(QStringLiteral("ADP")) + QLatin1Char('\n')
                                                     + DmsDrop::dealRow(QStringLiteral("REY"), d));
    // Each ADP header column is written, empty when the parsed row lacks it or no row was parsed.
    for (const QString& column : row.header)
        out += element(column, row.rows.value(0).value(column));
    out += QStringLiteral("</VehicleSales>\n");
    return Head + out.toUtf8() + Tail;
}

} // namespace raz::testhost
