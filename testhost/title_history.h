#pragma once

#include "host_registry.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace raz::testhost {

class HostStore;

// One entry of a vehicle's title history.
struct TitleEvent {
    enum class Kind { Title, Brand, Odometer, JunkSalvage };

    QDate date;
    Kind kind = Kind::Title;
    QString state;          // reporting state (titles, brands, odometer readings)
    QString titleNumber;    // titles
    QString brand;          // brands: "SALVAGE", "REBUILT", "FLOOD", ...
    int odometer = -1;      // miles; -1 when the entry has no reading
    QString odometerStatus; // "A" actual, "N" not actual, "X" exceeds mechanical limits
    QString reporter;       // junk, salvage and insurance reports: who reported
    QString detail;

    static QString kindName(Kind kind);
    static std::optional<Kind> kindFromName(const QString& name);
};

// The national title history of the state registry's vehicles (titles issued,
// brands, odometer readings, junk, salvage and insurance reports), as the
// NMVTIS service reports it. The vehicles themselves are the registry's: this
// keeps only their history, in the host's store.
class TitleHistory {
public:
    TitleHistory(HostStore& store, const HostRegistry& registry);

    // The vehicle's history, oldest first.
    QList<TitleEvent> events(const QString& vin) const;
    // Adds an entry to a registered vehicle's history; throws RazError for a
    // VIN the registry does not know or an entry without a valid date.
    void addEvent(const QString& vin, const TitleEvent& event);
    // A title the state issued to the vehicle (its number, state, date and
    // reading) enters the history unless it is the vehicle's last title already.
    void recordTitle(const HostRegistry::Vehicle& vehicle);

private:
    HostStore& m_store;
    const HostRegistry& m_registry;
};

} // namespace raz::testhost
