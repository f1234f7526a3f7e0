#pragma once

#include <QDate>
#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace raz::testhost {

class HostStore;

// The state's registry as the test host keeps it: titled vehicles with their
// owners, liens, brands and plates; trim levels of vehicle lines; customers
// (individuals and businesses, each with the host's customer number); electronic
// lienholders; and the addresses the address verification knows.
class HostRegistry {
public:
    struct Lien {
        QString name, address, city, state, zip, eltId;
        QDate date;
        qint64 amountCents = 0;
    };
    struct Vehicle {
        QString vin;
        int year = 0;
        QString make, model, body, type, color, fuel;
        int weight = 0;
        qint64 msrpCents = 0;
        int odometer = 0;
        QString titleNumber, titleState = QStringLiteral("IN");
        QDate titleDate;
        QString plate, plateType;
        QDate plateIssued, plateExpires;
        QString ownerType, ownerName, ownerAddress, ownerCity, ownerState, ownerZip, ownerCounty, owner2Name;
        QString lessor;
        QStringList brands;     // e.g. SALVAGE, REBUILT
        QString damage;
        QStringList conditions; // e.g. STOLEN VEHICLE, OPEN RECALL
        QList<Lien> liens;
    };
    struct Trim {
        QString valId, description;
    };
    struct Customer {
        QString uid;
        QString type; // I, C, D
        QString name, firstName, idNumber, address, suite, city, state, zip, county, email, phone;
        bool rental = false, lease = false;
    };
    struct Lienholder {
        QString eltId, uid, name, fein, address, suite, city, state, zip;
        bool electronic = true;
    };
    struct Address {
        QString address, suite, city, state, zip;
    };

    explicit HostRegistry(HostStore& store);

    // Called for every vehicle stored with a title number (the national title
    // history keeps the titles the state issues).
    void setOnTitled(std::function<void(const Vehicle&)> hook) { m_onTitled = std::move(hook); }

    // Vehicles.
    void putVehicle(const Vehicle& v);
    std::optional<Vehicle> vehicleByVin(const QString& vin) const;
    std::optional<Vehicle> vehicleByTitle(const QString& titleNumber) const;
    std::optional<Vehicle> vehicleByPlate(const QString& plate) const;
    // Every vehicle, by VIN.
    QList<Vehicle> vehicles() const;
    // Trim levels of the vehicle line (the VIN's first eight characters).
    void putTrim(const QString& vinPrefix, const Trim& trim);
    QList<Trim> trims(const QString& vin) const;

    // Customers. A new customer gets the next customer number.
    void putCustomer(const Customer& c);
    std::optional<Customer> customer(const QString& uid) const;
    // Customers with that ID number and ZIP (first five digits), or whose name
    // starts with `name` in that ZIP; ordered by name and number.
    QList<Customer> findCustomers(const QString& idNumber, const QString& zip, const QString& type,
                                  const QString& name) const;

    // Lienholders by ELT lien ID, or by name (prefix), city, state, ZIP and FEIN.
    void putLienholder(const Lienholder& l);
    QList<Lienholder> findLienholders(const QString& eltId, const QString& name, const QString& fein,
                                      const QString& city, const QString& state, const QString& zip,
                                      const QString& lenderType) const;
    std::optional<Lienholder> lienholder(const QString& eltId) const;

    // Address verification: known addresses in the ZIP that start with the
    // house number of the given address.
    void putAddress(const Address& a);
    QList<Address> findAddresses(const QString& address, const QString& city, const QString& state,
                                 const QString& zip) const;

    // The state's wording of a code ("BODY" 4D -> 4 DOOR SEDAN); the code itself
    // when the host has none.
    void putDescription(const QString& list, const QString& code, const QString& description);
    QString description(const QString& list, const QString& code) const;

private:
    Vehicle readVehicle(QSqlQuery& q) const;
    std::optional<Vehicle> vehicleWhere(const QString& column, const QString& value) const;
    static Customer readCustomer(QSqlQuery& q);

    HostStore& m_store;
    std::function<void(const Vehicle&)> m_onTitled;
};

} // namespace raz::testhost
