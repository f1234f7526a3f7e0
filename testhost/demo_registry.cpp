/*
 * Seeds the host's registry, title history and plate ledger from the shipped demo JSON file, once
 * per host store. seed first looks for a demo_seed row in host_counters and returns if one is
 * there. Otherwise it parses the file and writes every section inside one store transaction,
 * adding the demo_seed row just before the commit. Source reads typed members and turns any
 * mismatch into a RazError that names the file and the element's position, such as
 * "vehicles[3].titleHistory[0]". Day counts in the file are taken relative to Clock::today() on
 * the day the store is seeded.
 */
#include "demo_registry.h"

#include "host_ledger.h"
#include "host_registry.h"
#include "host_store.h"
#include "title_history.h"

#include "app/clock.h"
#include "app/raz_error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>

namespace raz::testhost {

namespace {

struct Source {
    QString path;

    // Errors read "PATH: WHERE: TEXT"; where is a JSON offset, "top level" or an element path
    // built by forEachObject.
    [[noreturn]] void fail(const QString& where, const QString& text) const
    {
        throw RazError(QStringLiteral("%1: %2: %3").arg(path, where, text));
    }
    // A missing member gives empty text unless it is required. A present member of any other type,
    // JSON null included, fails instead of being converted.
    QString text(const QJsonObject& o, const char* name, const QString& where, bool required = false) const
    {
        const QJsonValue v = o.value(QLatin1String(name));
        if (v.isUndefined()) {
            if (required)
                fail(where, QStringLiteral("\"%1\" is missing").arg(QLatin1String(name)));
            return {};
        }
        if (!v.isString())
            fail(where, QStringLiteral("\"%1\" must be text").arg(QLatin1String(name)));
        return v.toString();
    }
    // A missing number reads as 0, which daysFromToday turns into no date and the cent amounts
    // turn into zero.
    int number(const QJsonObject& o, const char* name, const QString& where) const
    {
        const QJsonValue v = o.value(QLatin1String(name));
        if (v.isUndefined())
            return 0;
        if (!v.isDouble())
            fail(where, QStringLiteral("\"%1\" must be a number").arg(QLatin1String(name)));
        return v.toInt();
    }
    QDate date(const QJsonObject& o, const char* name, const QString& where) const
    {
        const QString text = this->text(o, name, where, true);
        const QDate d = QDate::fromString(text, Qt::ISODate);
        if (!d.isValid())
            fail(where, QStringLiteral("\"%1\" must be a date yyyy-mm-dd").arg(QLatin1String(name)));
        return d;
    }
    // A missing list gives an empty list. Elements are read with toString, so a non-text element
    // becomes an empty entry rather than an error.
    QStringList texts(const QJsonObject& o, const char* name, const QString& where) const
    {
        QStringList out;
        const QJsonValue v = o.value(QLatin1String(name));
        if (v.isUndefined())
            return out;
        if (!v.isArray())
            fail(where, QStringLiteral("\"%1\" must be a list").arg(QLatin1String(name)));
        for (const QJsonValue& e : v.toArray())
            out << e.toString();
        return out;
    }
};

// Calls body(object, where) for every element of the list parent[member];
// where names the element in errors: "member[i]" (after "prefix." when given).
template <class Body>
void forEachObject(const QJsonObject& parent, const char* member, Body&& body, const QString& prefix = QString())
{
    QString name = QLatin1String(member);
    if (!prefix.isEmpty())
        name.prepend(prefix + QLatin1Char('.'));
    // A missing member reads as an empty list and gives no calls. Non-object elements reach body
    // as empty objects, so their required members fail.
    const QJsonArray list = parent.value(QLatin1String(member)).toArray();
    for (int i = 0; i < list.size(); ++i)
        body(list.at(i).toObject(), QStringLiteral("%1[%2]").arg(name).arg(i));
}

// An offset of 0 stands for "no date" and gives a null QDate, so 0 cannot express today; -30 gives
// the day 30 days before today.
QDate daysFromToday(int days)
{
    return days == 0 ? QDate() : Clock::today().addDays(days);
}

} // namespace

QString DemoRegistry::shippedFile()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data/testhost/DemoRegistry.json"));
}

void DemoRegistry::seed(const QString& path, const QString& cmf, HostRegistry& registry, TitleHistory& history,
                        HostLedger& ledger, HostStore& store)
{
    // The marker row makes seeding run once, so a later start never overwrites data the host has
    // changed since.
    QSqlQuery done = store.exec(QStringLiteral("SELECT value FROM host_counters WHERE name = 'demo_seed'"));
    if (done.next())
        return;
    // The file is read and parsed before the transaction begins, so these failures leave the store
    // untouched.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw RazError(QStringLiteral("Cannot read the demo registry %1: %2").arg(path, f.errorString()));
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &error);
    const Source src{path};
    if (error.error != QJsonParseError::NoError)
        src.fail(QStringLiteral("offset %1").arg(error.offset), error.errorString());
    if (!doc.isObject())
        src.fail(QStringLiteral("top level"), QStringLiteral("the file holds no JSON object"));
    const QJsonObject root = doc.object();

    // Everything up to the marker insert is one transaction. The catch rolls back and rethrows any
    // exception, including those thrown by Source::fail inside the lambdas.
    store.begin();
    try {
        const QJsonObject descriptions = root.value(QStringLiteral("descriptions")).toObject();
        // "descriptions" maps each list name to an object of code-to-description texts.
        for (auto list = descriptions.begin(); list != descriptions.end(); ++list) {
            const QJsonObject codes = list.value().toObject();
            for (auto c = codes.begin(); c != codes.end(); ++c)
                registry.putDescription(list.key(), c.key(), c.value().toString());
        }
        forEachObject(root, "trims", [&](const QJsonObject& t, const QString& where) {
            const QString prefix = src.text(t, "vinPrefix", where, true);
            // Each level is a two-element array [value ID, description], stored under the trim's
            // VIN prefix.
            for (const QJsonValue& level : t.value(QStringLiteral("levels")).toArray()) {
                const QJsonArray pair = level.toArray();
                if (pair.size() != 2)
                    src.fail(where, QStringLiteral("a trim level is [value ID, description]"));
                registry.putTrim(prefix, HostRegistry::Trim{pair.at(0).toString(), pair.at(1).toString()});
            }
        });
        forEachObject(root, "vehicles", [&](const QJsonObject& o, const QString& where) {
            HostRegistry::Vehicle v;
            // The VIN is uppercased, and the history entries below are keyed by that same
            // uppercased VIN.
            v.vin = src.text(o, "vin", where, true).toUpper();
            v.year = src.number(o, "year", where);
            v.make = src.text(o, "make", where);
            v.model = src.text(o, "model", where);
            v.body = src.text(o, "body", where);
            v.type = src.text(o, "type", where);
            v.color = src.text(o, "color", where);
            v.fuel = src.text(o, "fuel", where);
            v.weight = src.number(o, "weight", where);
            // The file gives whole dollars, so "msrp": 32500 is stored as 3250000 cents.
            v.msrpCents = qint64(src.number(o, "msrp", where)) * 100;
            v.odometer = src.number(o, "odometer", where);
            v.titleNumber = src.text(o, "titleNumber", where);
            // titleAgeDays counts back from today and an explicit titleDate replaces it. Without
            // either, the date stays null.
            v.titleDate = daysFromToday(-src.number(o, "titleAgeDays", where));
            // A vehicle with a history carries the day of its current title.
            if (o.contains(QStringLiteral("titleDate")))
                v.titleDate = src.date(o, "titleDate", where);
            if (o.contains(QStringLiteral("titleState")))
                v.titleState = src.text(o, "titleState", where);
            v.plate = src.text(o, "plate", where);
            v.plateType = src.text(o, "plateType", where);
            // Plate dates are read only for a vehicle with a plate: issued that many days ago and
            // expiring that many days ahead.
            if (!v.plate.isEmpty()) {
                v.plateIssued = daysFromToday(-src.number(o, "plateIssuedDaysAgo", where));
                v.plateExpires = daysFromToday(src.number(o, "plateExpiresInDays", where));
            }
            v.ownerType = src.text(o, "ownerType", where);
            v.ownerName = src.text(o, "ownerName", where);
            v.ownerAddress = src.text(o, "ownerAddress", where);
            v.ownerCity = src.text(o, "ownerCity", where);
            v.ownerState = src.text(o, "ownerState", where);
            v.ownerZip = src.text(o, "ownerZip", where);
            v.ownerCounty = src.text(o, "ownerCounty", where);
            v.owner2Name = src.text(o, "owner2Name", where);
            v.lessor = src.text(o, "lessor", where);
            v.brands = src.texts(o, "brands", where);
            v.damage = src.text(o, "damage", where);
            v.conditions = src.texts(o, "conditions", where);
            // Lien members are checked against the vehicle's where, so a lien error names the
            // vehicle rather than the lien's index.
            for (const QJsonValue& lv : o.value(QStringLiteral("liens")).toArray()) {
                const QJsonObject lo = lv.toObject();
                HostRegistry::Lien l;
                l.name = src.text(lo, "name", where, true);
                l.address = src.text(lo, "address", where);
                l.city = src.text(lo, "city", where);
                l.state = src.text(lo, "state", where);
                l.zip = src.text(lo, "zip", where);
                l.date = daysFromToday(-src.number(lo, "daysAgo", where));
                l.amountCents = qint64(src.number(lo, "amount", where)) * 100;
                l.eltId = src.text(lo, "eltId", where);
                v.liens << l;
            }
            // Storing the vehicle records its current title in the history;
            // the entries before it follow.
            registry.putVehicle(v);
            forEachObject(o, "titleHistory", [&](const QJsonObject& e, const QString& at) {
                TitleEvent event;
                event.date = src.date(e, "date", at);
                const auto kind = TitleEvent::kindFromName(src.text(e, "kind", at, true));
                if (!kind)
                    src.fail(at, QStringLiteral("\"kind\" is one of TITLE, BRAND, ODOMETER, JUNKSALVAGE"));
                event.kind = *kind;
                event.state = src.text(e, "state", at);
                event.titleNumber = src.text(e, "titleNumber", at);
                event.brand = src.text(e, "brand", at);
                // An event without an odometer reading gets -1, which keeps it apart from a
                // reading of 0.
                event.odometer = e.contains(QStringLiteral("odometer")) ? src.number(e, "odometer", at) : -1;
                event.odometerStatus = src.text(e, "odometerStatus", at);
                event.reporter = src.text(e, "reporter", at);
                event.detail = src.text(e, "detail", at);
                history.addEvent(v.vin, event);
            }, where);
        });
        forEachObject(root, "customers", [&](const QJsonObject& o, const QString& where) {
            HostRegistry::Customer c;
            c.uid = src.text(o, "uid", where, true);
            c.type = src.text(o, "type", where, true);
            c.name = src.text(o, "name", where, true);
            c.firstName = src.text(o, "firstName", where);
            c.idNumber = src.text(o, "idNumber", where);
            c.address = src.text(o, "address", where);
            c.suite = src.text(o, "suite", where);
            c.city = src.text(o, "city", where);
            c.state = src.text(o, "state", where);
            c.zip = src.text(o, "zip", where);
            c.county = src.text(o, "county", where);
            // A missing or non-boolean rental or lease value reads as false.
            c.rental = o.value(QStringLiteral("rental")).toBool();
            c.lease = o.value(QStringLiteral("lease")).toBool();
            registry.putCustomer(c);
        });
        forEachObject(root, "lienholders", [&](const QJsonObject& o, const QString& where) {
            HostRegistry::Lienholder l;
            l.eltId = src.text(o, "eltId", where, true);
            l.uid = src.text(o, "uid", where);
            l.name = src.text(o, "name", where, true);
            l.fein = src.text(o, "fein", where);
            l.address = src.text(o, "address", where);
            l.suite = src.text(o, "suite", where);
            l.city = src.text(o, "city", where);
            l.state = src.text(o, "state", where);
            l.zip = src.text(o, "zip", where);
            // Unlike rental and lease, electronic defaults to true when it is missing.
            l.electronic = o.value(QStringLiteral("electronic")).toBool(true);
            registry.putLienholder(l);
        });
        forEachObject(root, "addresses", [&](const QJsonObject& o, const QString& where) {
            registry.putAddress(HostRegistry::Address{src.text(o, "address", where, true), src.text(o, "suite", where),
                                                      src.text(o, "city", where), src.text(o, "state", where),
                                                      src.text(o, "zip", where, true)});
        });
        forEachObject(root, "plates", [&](const QJsonObject& o, const QString& where) {
            const QString type = src.text(o, "type", where, true);
            const QString prefix = src.text(o, "prefix", where);
            const int first = src.number(o, "first", where);
            const int count = src.number(o, "count", where);
            // Each entry adds count plates numbered from first, all in the inventory of company
            // cmf: prefix "ABC", first 100 and count 3 give ABC100, ABC101 and ABC102.
            if (count < 0 || count > 10000)
                src.fail(where, QStringLiteral("\"count\" must be 0 to 10000"));
            for (int n = 0; n < count; ++n)
                ledger.addPlate(cmf, type, prefix + QString::number(first + n));
        });
        // The marker is written in the same transaction as the data, so it exists only if the
        // whole seed commits.
        store.exec(QStringLiteral("INSERT INTO host_counters(name, value) VALUES('demo_seed', 1)"));
        store.commit();
    } catch (...) {
        store.rollback();
        throw;
    }
}

} // namespace raz::testhost
