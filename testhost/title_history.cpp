#include "vehicle_registry.h"

#include "host_store.h"

#include "app/raz_error.h"

#include <QSqlQuery>

namespace raz::testhost {

namespace {

struct SeedEvent {
    const char* date;
    TitleEvent::Kind kind;
    const char* state;
    const char* titleNumber;
    const char* brand;
    int odometer;
    const char* odometerStatus;
    const char* reporter;
    const char* detail;
};

struct SeedVehicle {
    RegisteredVehicle vehicle;
    QList<SeedEvent> events;
};

using K = TitleEvent::Kind;

// Real VINs (they pass the check digit and decode in vPIC); histories made up.
QList<SeedVehicle> seedVehicles()
{
    return {
        {{QStringLiteral("2HKRW2H86LH213098"), 2020, QStringLiteral("Honda"), QStringLiteral("CR-V"),
          QStringLiteral("Sport Utility Vehicle"), QStringLiteral("White"), QStringLiteral("IN"), QStringLiteral("20A118734")},
         {{"2020-03-14", K::Title, "IN", "20A118734", "", 12, "A", "", "First title issued to owner"},
          {"2022-05-02", K::Odometer, "IN", "", "", 28440, "A", "", "Registration renewal"},
          {"2024-04-19", K::Odometer, "IN", "", "", 51210, "A", "", "Registration renewal"}}},
        {{QStringLiteral("2GNFLHE31F6290159"), 2015, QStringLiteral("Chevrolet"), QStringLiteral("Equinox"),
          QStringLiteral("Sport Utility Vehicle"), QStringLiteral("Silver"), QStringLiteral("IN"), QStringLiteral("19R004417")},
         {{"2015-02-20", K::Title, "IL", "T5104229", "", 9, "A", "", "First title issued to owner"},
          {"2017-08-11", K::JunkSalvage, "IL", "", "", -1, "", "Midwest Mutual Insurance", "Total loss: flood damage"},
          {"2017-09-03", K::Title, "IL", "S7100583", "SALVAGE", 41877, "A", "", "Salvage certificate issued"},
          {"2017-09-03", K::Brand, "IL", "", "FLOOD", -1, "", "", "Flood damage brand"},
          {"2019-01-15", K::Title, "IN", "19R004417", "REBUILT", 42010, "A", "", "Rebuilt title after inspection"},
          {"2019-01-15", K::Brand, "IN", "", "REBUILT", -1, "", "", "Rebuilt salvage brand"}}},
        {{QStringLiteral("1FTEX1CM8EFB88051"), 2014, QStringLiteral("Ford"), QStringLiteral("F-150"),
          QStringLiteral("Pickup"), QStringLiteral("Blue"), QStringLiteral("IN"), QStringLiteral("21N552190")},
         {{"2014-06-30", K::Title, "OH", "OH1478823", "", 5, "A", "", "First title issued to owner"},
          {"2018-07-12", K::Odometer, "OH", "", "", 96350, "A", "", "Title transfer"},
          {"2021-03-09", K::Title, "IN", "21N552190", "", 61200, "N", "", "Odometer reading lower than an earlier one"},
          {"2021-03-09", K::Brand, "IN", "", "NOT ACTUAL MILEAGE", -1, "", "", "Odometer discrepancy"}}},
        {{QStringLiteral("1C4PJMCBXKD279503"), 2019, QStringLiteral("Jeep"), QStringLiteral("Cherokee"),
          QStringLiteral("Sport Utility Vehicle"), QStringLiteral("Black"), QStringLiteral("IN"), QStringLiteral("23K310066")},
         {{"2019-01-22", K::Title, "MI", "M9016524", "", 15, "A", "", "First title issued to owner"},
          {"2020-11-05", K::Title, "OH", "OH2281940", "", 24118, "A", "", "Title transfer"},
          {"2023-06-16", K::Title, "IN", "23K310066", "", 58903, "A", "", "Title transfer"}}},
        {{QStringLiteral("JK1LX8C18JC127309"), 2018, QStringLiteral("Kawasaki"), QStringLiteral("KLX300R"),
          QStringLiteral("Motorcycle - Enduro (Off Road)"), QStringLiteral("Green"), QStringLiteral("IN"), QStringLiteral("18M021553")},
         {{"2018-04-09", K::Title, "IN", "18M021553", "", 3, "A", "", "First title issued to owner"},
          {"2022-10-27", K::JunkSalvage, "IN", "", "", -1, "Hoosier Auto Recyclers", "Reported as junk; not to be titled again"},
          {"2022-10-27", K::Brand, "IN", "", "JUNK", -1, "", "", "Junk brand"}}},
        {{QStringLiteral("5N1AT2MVXLC807279"), 2020, QStringLiteral("Nissan"), QStringLiteral("Rogue"),
          QStringLiteral("Sport Utility Vehicle"), QStringLiteral("Red"), QStringLiteral("IN"), QStringLiteral("20D447812")},
         {{"2020-09-18", K::Title, "IN", "20D447812", "", 21, "A", "", "First title issued to owner; lien recorded"},
          {"2023-09-21", K::Odometer, "IN", "", "", 38760, "A", "", "Registration renewal"}}},
    };
}

} // namespace

QString TitleEvent::kindName(Kind kind)
{
    switch (kind) {
    case Kind::Title: return QStringLiteral("TITLE");
    case Kind::Brand: return QStringLiteral("BRAND");
    case Kind::Odometer: return QStringLiteral("ODOMETER");
    case Kind::JunkSalvage: return QStringLiteral("JUNKSALVAGE");
    }
    return {};
}

std::optional<TitleEvent::Kind> TitleEvent::kindFromName(const QString& name)
{
    for (Kind k : {Kind::Title, Kind::Brand, Kind::Odometer, Kind::JunkSalvage}) {
        if (kindName(k) == name)
            return k;
    }
    return std::nullopt;
}

VehicleRegistry::VehicleRegistry(HostStore& store) : m_store(store)
{
    createSchema();
    QSqlQuery q = m_store.exec(QStringLiteral("SELECT COUNT(*) FROM vehicles"));
    if (q.next() && q.value(0).toInt() == 0)
        seed();
}

void VehicleRegistry::createSchema()
{
    m_store.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS vehicles(vin TEXT PRIMARY KEY, year INTEGER NOT NULL,"
                                " make TEXT NOT NULL, model TEXT NOT NULL, body TEXT NOT NULL, color TEXT NOT NULL,"
                                " title_state TEXT NOT NULL, title_number TEXT NOT NULL)"));
    m_store.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS title_events(id INTEGER PRIMARY KEY,"
                                " vin TEXT NOT NULL REFERENCES vehicles(vin), event_date TEXT NOT NULL,"
                                " kind TEXT NOT NULL, state TEXT NOT NULL, title_number TEXT NOT NULL,"
                                " brand TEXT NOT NULL, odometer INTEGER, odometer_status TEXT NOT NULL,"
                                " reporter TEXT NOT NULL, detail TEXT NOT NULL)"));
    m_store.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS title_events_vin ON title_events(vin, event_date)"));
}

void VehicleRegistry::seed()
{
    m_store.begin();
    try {
        for (const SeedVehicle& s : seedVehicles()) {
            putVehicle(s.vehicle);
            for (const SeedEvent& e : s.events) {
                TitleEvent event;
                event.date = QDate::fromString(QString::fromLatin1(e.date), Qt::ISODate);
                event.kind = e.kind;
                event.state = QString::fromLatin1(e.state);
                event.titleNumber = QString::fromLatin1(e.titleNumber);
                event.brand = QString::fromLatin1(e.brand);
                event.odometer = e.odometer;
                event.odometerStatus = QString::fromLatin1(e.odometerStatus);
                event.reporter = QString::fromLatin1(e.reporter);
                event.detail = QString::fromLatin1(e.detail);
                addEvent(s.vehicle.vin, event);
            }
        }
        m_store.commit();
    } catch (...) {
        m_store.rollback();
        throw;
    }
}

std::optional<RegisteredVehicle> VehicleRegistry::vehicle(const QString& vin) const
{
    QSqlQuery q = m_store.exec(QStringLiteral("SELECT vin, year, make, model, body, color, title_state, title_number"
                                              " FROM vehicles WHERE vin = ?"),
                               {vin.trimmed().toUpper()});
    if (!q.next())
        return std::nullopt;
    return RegisteredVehicle{q.value(0).toString(), q.value(1).toInt(),    q.value(2).toString(), q.value(3).toString(),
                             q.value(4).toString(), q.value(5).toString(), q.value(6).toString(), q.value(7).toString()};
}

QList<RegisteredVehicle> VehicleRegistry::vehicles() const
{
    QList<RegisteredVehicle> out;
    QSqlQuery q = m_store.exec(QStringLiteral("SELECT vin, year, make, model, body, color, title_state, title_number"
                                              " FROM vehicles ORDER BY vin"));
    while (q.next())
        out.append({q.value(0).toString(), q.value(1).toInt(), q.value(2).toString(), q.value(3).toString(),
                    q.value(4).toString(), q.value(5).toString(), q.value(6).toString(), q.value(7).toString()});
    return out;
}

QList<TitleEvent> VehicleRegistry::events(const QString& vin) const
{
    QList<TitleEvent> out;
    QSqlQuery q = m_store.exec(QStringLiteral("SELECT event_date, kind, state, title_number, brand, odometer,"
                                              " odometer_status, reporter, detail FROM title_events WHERE vin = ?"
                                              " ORDER BY event_date, id"),
                               {vin.trimmed().toUpper()});
    while (q.next()) {
        TitleEvent e;
        e.date = QDate::fromString(q.value(0).toString(), Qt::ISODate);
        e.kind = TitleEvent::kindFromName(q.value(1).toString()).value_or(TitleEvent::Kind::Title);
        e.state = q.value(2).toString();
        e.titleNumber = q.value(3).toString();
        e.brand = q.value(4).toString();
        e.odometer = q.value(5).isNull() ? -1 : q.value(5).toInt();
        e.odometerStatus = q.value(6).toString();
        e.reporter = q.value(7).toString();
        e.detail = q.value(8).toString();
        out.append(e);
    }
    return out;
}

void VehicleRegistry::putVehicle(const RegisteredVehicle& v)
{
    m_store.exec(QStringLiteral("INSERT INTO vehicles(vin, year, make, model, body, color, title_state, title_number)"
                                " VALUES(?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT(vin) DO UPDATE SET year = excluded.year,"
                                " make = excluded.make, model = excluded.model, body = excluded.body,"
                                " color = excluded.color, title_state = excluded.title_state,"
                                " title_number = excluded.title_number"),
                 {v.vin.trimmed().toUpper(), v.year, v.make, v.model, v.body, v.color, v.titleState, v.titleNumber});
}

void VehicleRegistry::addEvent(const QString& vin, const TitleEvent& e)
{
    const QString key = vin.trimmed().toUpper();
    if (!vehicle(key))
        throw RazError(QStringLiteral("No vehicle %1 in the registry").arg(key));
    if (!e.date.isValid())
        throw RazError(QStringLiteral("A title history entry needs a valid date (VIN %1)").arg(key));
    m_store.exec(QStringLiteral("INSERT INTO title_events(vin, event_date, kind, state, title_number, brand, odometer,"
                                " odometer_status, reporter, detail) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {key, e.date.toString(Qt::ISODate), TitleEvent::kindName(e.kind), e.state, e.titleNumber, e.brand,
                  e.odometer < 0 ? QVariant() : QVariant(e.odometer), e.odometerStatus, e.reporter, e.detail});
}

} // namespace raz::testhost
