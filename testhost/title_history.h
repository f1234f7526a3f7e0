#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace raz::testhost {

class HostStore;

// A vehicle the host's title registry knows.
struct RegisteredVehicle {
    QString vin;
    int year = 0;
    QString make;
    QString model;
    QString body;
    QString color;
    QString titleState;  // state of the current title
    QString titleNumber; // number of the current title
};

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

// The host's vehicle and title registry: vehicles by VIN with their title
// history (titles issued, brands, odometer readings, junk, salvage and
// insurance reports), in the host's store. Made with a few vehicles on first
// use so that a fresh host has title histories to report.
class VehicleRegistry {
public:
    explicit VehicleRegistry(HostStore& store);

    std::optional<RegisteredVehicle> vehicle(const QString& vin) const;
    QList<RegisteredVehicle> vehicles() const;
    // The vehicle's history, oldest first.
    QList<TitleEvent> events(const QString& vin) const;

    // Adds or replaces a vehicle (its history stays).
    void putVehicle(const RegisteredVehicle& vehicle);
    // Adds an entry to a registered vehicle's history; throws RazError for an unknown VIN.
    void addEvent(const QString& vin, const TitleEvent& event);

private:
    void createSchema();
    void seed();

    HostStore& m_store;
};

} // namespace raz::testhost
