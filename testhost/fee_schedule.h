#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace raz::testhost {

// What a transaction is charged: one line per fee, each counted in one of the
// six fee fields of the registration message.
struct FeeLine {
    QString text;
    qint64 cents = 0;
    int field = 0; // 1 to 6
};

struct FeeQuote {
    QList<FeeLine> lines;
    QStringList problems; // what kept a fee from being computed
    qint64 field(int number) const;
    qint64 total() const;
};

struct FeeInput {
    QString kind;        // plate kind (PlateTagCode)
    QString vehicleType; // PA, TK, MC ...
    int modelYear = 0;
    qint64 priceCents = 0; // MSRP, else the purchase price
    QString county;        // county code
    QString plateType;     // plate type (special groups, personalised)
    QDate today;
};

// The state's fee schedule, read from the file the test host ships
// ("FeeSchedule.txt"): which fees each plate kind pays, flat fees, registration
// fees by vehicle type, excise tax by price class and vehicle age, county surtax
// and wheel tax, administrative fees and plate fees.
class FeeSchedule {
public:
    // Reads the file; throws RazError naming file and line on any fault.
    static FeeSchedule load(const QString& path);
    static FeeSchedule parse(const QString& text, const QString& source);

    bool knowsKind(const QString& kind) const { return m_kinds.contains(kind.toUpper()); }
    // The components a kind is charged ("title", "registration", ...).
    QStringList components(const QString& kind) const { return m_kinds.value(kind.toUpper()); }
    bool knowsVehicleType(const QString& type) const { return m_registration.contains(type.toUpper()); }
    // Plate types of special groups: the owner must answer whether the state may
    // share the owner's data with the group.
    bool needsConsent(const QString& plateType) const { return m_plates.value(plateType.toUpper()).consent; }
    FeeQuote quote(const FeeInput& input) const;

private:
    struct Flat {
        int field = 0;
        qint64 cents = 0;
        QString text;
    };
    struct Amount {
        qint64 cents = 0;
        QString text;
        bool consent = false;
    };
    struct County {
        int surtaxPercent = 0;
        qint64 surtaxMinimum = 0;
        qint64 wheelPassenger = 0;
        qint64 wheelTruck = 0;
        QString name;
    };
    struct Administrative {
        qint64 cents = 0;
        QString text;
        QStringList vehicleTypes; // empty: every type
    };

    qint64 exciseTax(const FeeInput& input) const;

    QMap<QString, QStringList> m_kinds;
    QHash<QString, Flat> m_flat;
    QHash<QString, Amount> m_registration;
    QHash<QString, QString> m_vehicleClass; // vehicle type -> passenger, truck, trailer
    QList<QPair<qint64, int>> m_exciseClasses; // lowest price -> class, ascending
    QHash<int, QList<qint64>> m_excise;       // class -> tax by age 1..10
    QHash<QString, County> m_counties;        // "*" = every other county
    QList<Administrative> m_administrative;
    QHash<QString, Amount> m_plates;
};

} // namespace raz::testhost
