/*
 * Reads the demo deal set from a JSON file into flat name-to-text maps and makes numbered variants
 * of those deals for bulk test data. load parses the "deals" array, flattens each nested party
 * object into prefixed names, and checks each deal's control number and VIN. The resulting list is
 * the only state, and find and generated both read it. generated picks a stored deal by n modulo
 * the set size and overwrites values derived from n, so the same n always yields the same deal.
 */
#include "demo_deals.h"

#include "app/raz_error.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace raz::testhost {

namespace {

// JSON member -> flat name, for the nested parties of a deal.
const struct {
    const char* object;
    const char* prefix;
} kParties[] = {{"buyer", "buyer"}, {"coBuyer", "cobuyer"}, {"lessor", "lessor"}, {"lien", "lien"}, {"tradeIn", "trade"}};

// Builds the flat name by putting the prefix before the member with its first letter in capitals:
// ("cobuyer", "last") gives "cobuyerLast" and ("trade", "vin") gives "tradeVin". The buyer's
// address members keep their bare names, so ("buyer", "city") gives "city".
QString flatName(const QString& prefix, const QString& member)
{
    // The buyer's address is the deal's address: address1, city, zip ...
    static const QStringList addressMembers = {QStringLiteral("address1"), QStringLiteral("address2"), QStringLiteral("city"),
                                               QStringLiteral("state"),    QStringLiteral("zip"),      QStringLiteral("county")};
    if (prefix == QLatin1String("buyer") && addressMembers.contains(member))
        return member;
    QString m = member;
    m[0] = m[0].toUpper();
    if (prefix == QLatin1String("trade") && member == QLatin1String("vin"))
        m = QStringLiteral("Vin");
    return prefix + m;
}

Deal flatten(const QJsonObject& o)
{
    Deal deal;
    for (auto it = o.begin(); it != o.end(); ++it) {
        // A nested object is flattened only when its member is one of kParties, and any other
        // object member is dropped. Every other value, numbers included, is stored as its text, so
        // 20000 becomes "20000".
        if (it.value().isObject()) {
            QString prefix;
            for (const auto& p : kParties)
                if (it.key() == QLatin1String(p.object))
                    prefix = QLatin1String(p.prefix);
            if (prefix.isEmpty())
                continue;
            const QJsonObject party = it.value().toObject();
            for (auto m = party.begin(); m != party.end(); ++m)
                deal.insert(flatName(prefix, m.key()), m.value().toVariant().toString());
            continue;
        }
        deal.insert(it.key(), it.value().toVariant().toString());
    }
    // control and stock copy dealNumber and stockNumber so that both names exist; load checks
    // control, and generated rewrites all four together.
    deal.insert(QStringLiteral("control"), deal.value(QStringLiteral("dealNumber")));
    deal.insert(QStringLiteral("stock"), deal.value(QStringLiteral("stockNumber")));
    return deal;
}

const char* const kLastNames[] = {"ANDERSON", "BAKER", "CARTER", "DIAZ", "EVANS", "FISCHER", "GRANT", "HUGHES",
                                  "IBARRA", "JENSEN", "KOWALSKI", "LAMBERT", "MORALES", "NOVAK", "OSBORNE", "PRICE",
                                  "QUINN", "RAMIREZ", "SCHULTZ", "THOMPSON", "UNDERWOOD", "VAN BUREN", "WALSH", "YODER"};
const char* const kFirstNames[] = {"AMY", "BRIAN", "CHLOE", "DAVID", "EMMA", "FRANK", "GRACE", "HENRY", "ISABEL",
                                   "JAMES", "KAREN", "LIAM", "MARIA", "NOAH", "OLIVIA", "PETER", "ROSA", "SAMUEL"};

QString money(double v)
{
    return QString::number(v, 'f', 2);
}

} // namespace

QString DemoDeals::shippedFile()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data/testhost/DemoDeals.json"));
}

DemoDeals DemoDeals::load(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw RazError(QStringLiteral("Cannot open the demo deal set %1").arg(path));
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        throw RazError(QStringLiteral("%1: not a JSON object (%2 at offset %3)").arg(path, error.errorString()).arg(error.offset));
    DemoDeals set;
    const QJsonArray deals = doc.object().value(QStringLiteral("deals")).toArray();
    for (const QJsonValue& v : deals) {
        const Deal deal = flatten(v.toObject());
        // Eight characters is the width of a generated control number (a letter plus 7 digits).
        // The reported position counts from 1, because m_deals.size() is the number of deals
        // already accepted.
        if (deal.value(QStringLiteral("control")).isEmpty() || deal.value(QStringLiteral("control")).size() > 8
            || deal.value(QStringLiteral("vin")).isEmpty())
            throw RazError(QStringLiteral("%1: deal %2 needs a dealNumber of at most 8 characters and a vin")
                               .arg(path)
                               .arg(set.m_deals.size() + 1));
        set.m_deals.append(deal);
    }
    if (set.m_deals.isEmpty())
        throw RazError(QStringLiteral("%1 holds no deals").arg(path));
    return set;
}

const Deal* DemoDeals::find(const QString& field, const QString& number) const
{
    // Returns only the first match. The pointer points into m_deals and is valid only while this
    // DemoDeals lives unchanged. A deal without the field has an empty value and never matches a
    // non-empty number.
    for (const Deal& d : m_deals)
        if (d.value(field).compare(number.trimmed(), Qt::CaseInsensitive) == 0)
            return &d;
    return nullptr;
}

Deal DemoDeals::generated(int n, QChar prefix) const
{
    Deal d = m_deals.at(n % m_deals.size());
    // For n = 42 and prefix 'G' this gives "0000042", so control becomes "G0000042" and stock
    // becomes "S0000042".
    const QString number = QString::number(n).rightJustified(7, QLatin1Char('0'));
    d.insert(QStringLiteral("control"), prefix + number);
    d.insert(QStringLiteral("dealNumber"), prefix + number);
    d.insert(QStringLiteral("stock"), QStringLiteral("S") + number);
    d.insert(QStringLiteral("stockNumber"), QStringLiteral("S") + number);
    // Only individual buyers ("I") get new names. For n = 42, (42*7)%24 = 6 picks "GRANT" and
    // (42*5)%18 = 12 picks "MARIA". A co-buyer, present when cobuyerLast is non-empty, shares the
    // last name and gets index (42*11+3)%18 = 15, "PETER".
    if (d.value(QStringLiteral("buyerType")) == QLatin1String("I")) {
        d.insert(QStringLiteral("buyerLast"), QLatin1String(kLastNames[(n * 7) % std::size(kLastNames)]));
        d.insert(QStringLiteral("buyerFirst"), QLatin1String(kFirstNames[(n * 5) % std::size(kFirstNames)]));
        if (!d.value(QStringLiteral("cobuyerLast")).isEmpty()) {
            d.insert(QStringLiteral("cobuyerLast"), d.value(QStringLiteral("buyerLast")));
            d.insert(QStringLiteral("cobuyerFirst"), QLatin1String(kFirstNames[(n * 11 + 3) % std::size(kFirstNames)]));
        }
    }
    QString street = d.value(QStringLiteral("address1"));
    // Only the text before the first blank is replaced, by a number from 100 to 9899: for n = 42,
    // "12 Elm St" becomes "1654 Elm St".
    const qsizetype blank = street.indexOf(QLatin1Char(' '));
    if (blank > 0)
        d.insert(QStringLiteral("address1"), QString::number(100 + (n * 37) % 9800) + street.mid(blank));
    if (d.value(QStringLiteral("vehStatus")) == QLatin1String("U"))
        d.insert(QStringLiteral("odometer"), QString::number(d.value(QStringLiteral("odometer")).toInt() + (n * 131) % 5000));
    // Scales the amounts by 0.90 to 1.10 in steps of 0.01. For n = 5 the factor is 0.95, so a
    // price of "20000" becomes "19000.00". Empty amounts stay empty.
    const double factor = 0.9 + double(n % 21) / 100.0;
    for (const char* amount : {"price", "tax", "lienAmount"})
        if (!d.value(QLatin1String(amount)).isEmpty())
            d.insert(QLatin1String(amount), money(d.value(QLatin1String(amount)).toDouble() * factor));
    // Moves the sale date back by 0 to 27 days (14 for n = 42), and a present lien date is set to
    // the same day.
    const QDate sale = QDate::fromString(d.value(QStringLiteral("saleDate")), Qt::ISODate).addDays(-(n % 28));
    d.insert(QStringLiteral("saleDate"), sale.toString(Qt::ISODate));
    if (!d.value(QStringLiteral("lienDate")).isEmpty())
        d.insert(QStringLiteral("lienDate"), sale.toString(Qt::ISODate));
    return d;
}

int DemoDeals::generatedNumber(const QString& number)
{
    // Accepts exactly eight characters after trimming, a letter followed by a number: "S0000042"
    // gives 42, while "12345678" or "G42" gives 0.
    const QString t = number.trimmed();
    if (t.size() != 8 || !t[0].isLetter())
        return 0;
    bool ok = false;
    const int n = t.mid(1).toInt(&ok);
    return ok ? n : 0;
}

} // namespace raz::testhost
