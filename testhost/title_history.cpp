/*
 * Keeps each vehicle's title events in a title_events table, keyed by the trimmed, upper-cased VIN
 * and read in date order. addEvent accepts an event only for a VIN the registry holds and only
 * with a valid date. recordTitle turns a registry vehicle into a TITLE event and adds it only when
 * its title number differs from the latest stored title. Kinds are stored as their names and read
 * back through kindFromName.
 */
#include "title_history.h"

#include "host_store.h"

#include "app/clock.h"
#include "app/raz_error.h"

#include <QSqlQuery>

namespace raz::testhost {

QString TitleEvent::kindName(Kind kind)
{
    switch (kind) {
    case Kind::Title: return QStringLiteral("TITLE");
    case Kind::Brand: return QStringLiteral("BRAND");
    case Kind::Odometer: return QStringLiteral("ODOMETER");
    case Kind::JunkSalvage: return QStringLiteral("JUNKSALVAGE");
    }
    // This return is reached only for a value outside the four kinds, which then stores as an
    // empty name.
    return {};
}

std::optional<TitleEvent::Kind> TitleEvent::kindFromName(const QString& name)
{
    // The name must match exactly, so any other text, lower case included, gives nullopt.
    for (Kind k : {Kind::Title, Kind::Brand, Kind::Odometer, Kind::JunkSalvage}) {
        if (kindName(k) == name)
            return k;
    }
    return std::nullopt;
}

TitleHistory::TitleHistory(HostStore& store, const HostRegistry& registry) : m_store(store), m_registry(registry)
{
    // A store made before the registry kept the vehicles had its own vehicles
    // table, which nothing reads any more; its history is kept.
    m_store.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS title_events(id INTEGER PRIMARY KEY,"
                                " vin TEXT NOT NULL, event_date TEXT NOT NULL,"
                                " kind TEXT NOT NULL, state TEXT NOT NULL, title_number TEXT NOT NULL,"
                                " brand TEXT NOT NULL, odometer INTEGER, odometer_status TEXT NOT NULL,"
                                " reporter TEXT NOT NULL, detail TEXT NOT NULL)"));
    // The index on (vin, event_date) matches the lookups below, which filter by VIN and sort by
    // date.
    m_store.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS title_events_vin ON title_events(vin, event_date)"));
}

QList<TitleEvent> TitleHistory::events(const QString& vin) const
{
    QList<TitleEvent> out;
    // ISO date text sorts in date order, and id keeps insertion order among the events of one day.
    QSqlQuery q = m_store.exec(QStringLiteral("SELECT event_date, kind, state, title_number, brand, odometer,"
                                              " odometer_status, reporter, detail FROM title_events WHERE vin = ?"
                                              " ORDER BY event_date, id"),
                               {vin.trimmed().toUpper()});
    while (q.next()) {
        TitleEvent e;
        e.date = QDate::fromString(q.value(0).toString(), Qt::ISODate);
        // A kind name in the table that is not recognised reads back as Title instead of failing.
        e.kind = TitleEvent::kindFromName(q.value(1).toString()).value_or(TitleEvent::Kind::Title);
        e.state = q.value(2).toString();
        e.titleNumber = q.value(3).toString();
        e.brand = q.value(4).toString();
        // A NULL odometer reads as -1, the same value addEvent writes as NULL, so an event without
        // a reading keeps that state through a store and read.
        e.odometer = q.value(5).isNull() ? -1 : q.value(5).toInt();
        e.odometerStatus = q.value(6).toString();
        e.reporter = q.value(7).toString();
        e.detail = q.value(8).toString();
        out.append(e);
    }
    return out;
}

void TitleHistory::addEvent(const QString& vin, const TitleEvent& e)
{
    const QString key = vin.trimmed().toUpper();
    // The check uses the normalised key, so an event is stored only for a VIN the registry finds.
    if (!m_registry.vehicleByVin(key))
        throw RazError(QStringLiteral("No vehicle %1 in the registry").arg(key));
    if (!e.date.isValid())
        throw RazError(QStringLiteral("A title history entry needs a valid date (VIN %1)").arg(key));
    m_store.exec(QStringLiteral("INSERT INTO title_events(vin, event_date, kind, state, title_number, brand, odometer,"
                                " odometer_status, reporter, detail) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {key, e.date.toString(Qt::ISODate), TitleEvent::kindName(e.kind), e.state, e.titleNumber, e.brand,
                  e.odometer < 0 ? QVariant() : QVariant(e.odometer), e.odometerStatus, e.reporter, e.detail});
}

void TitleHistory::recordTitle(const HostRegistry::Vehicle& v)
{
    // Only the latest TITLE event is compared: the newest by date, and then by id among events of
    // the same date.
    QSqlQuery last = m_store.exec(QStringLiteral("SELECT title_number FROM title_events WHERE vin = ? AND kind = ?"
                                                 " ORDER BY event_date DESC, id DESC LIMIT 1"),
                                  {v.vin.trimmed().toUpper(), TitleEvent::kindName(TitleEvent::Kind::Title)});
    // If the title number equals the latest title's, nothing is written, so repeated calls for an
    // unchanged vehicle add one event in all. A number seen earlier, but not most recently, is
    // recorded again.
    if (last.next() && last.value(0).toString() == v.titleNumber)
        return;
    TitleEvent title;
    // When the title date is not valid, today's clock date is used, so addEvent's date check
    // passes.
    title.date = v.titleDate.isValid() ? v.titleDate : Clock::today();
    title.kind = TitleEvent::Kind::Title;
    title.state = v.titleState;
    title.titleNumber = v.titleNumber;
    title.brand = v.brands.join(QStringLiteral(", "));
    // A zero or negative odometer leaves the event's odometer fields at their defaults. Otherwise
    // the status is N when the brands include NOT ACTUAL MILEAGE, and A when they do not.
    if (v.odometer > 0) {
        title.odometer = v.odometer;
        title.odometerStatus = v.brands.contains(QStringLiteral("NOT ACTUAL MILEAGE")) ? QStringLiteral("N")
                                                                                      : QStringLiteral("A");
    }
    // addEvent still requires the VIN to be in the registry and throws RazError when it is not.
    addEvent(v.vin, title);
}

} // namespace raz::testhost
