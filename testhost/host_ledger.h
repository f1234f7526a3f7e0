#pragma once

#include "host/name_value_list.h"

#include <QDate>
#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <optional>

namespace raz::testhost {

class HostStore;

// What the host keeps of the transactions companies sent: every registration it
// took (preliminary, accepted or backed out) with its values, every inquiry it
// answered, the plates in the dealers' inventories, and the number series it
// hands out (host references, title numbers, transaction numbers, plates).
class HostLedger {
public:
    enum class State { Preliminary, Accepted, BackedOut };

    struct Transaction {
        qint64 id = 0;
        QString cmf;
        QString control;
        QString transType;
        QString plateKind;
        State state = State::Preliminary;
        QDate processed;
        QString plate;
        NameValueList record; // the values as last answered
        int reprints = 0;
    };

    struct Plate {
        QString serial;
        QString type;
        QString status; // A available, R reserved, I issued, M missing, D damaged, W returned to the state
        QString control;
    };

    explicit HostLedger(HostStore& store);

    // The next number of a series ("moxref", "title", "transaction", "plate", "customer").
    qint64 next(const QString& series);

    std::optional<Transaction> transaction(const QString& cmf, const QString& control) const;
    // The company's transactions accepted on a day, in control-number order.
    QList<Transaction> acceptedOn(const QString& cmf, const QDate& day) const;
    // Inserts or replaces the transaction of (cmf, control).
    void save(const Transaction& t);
    void setState(qint64 id, State state);
    void countReprint(qint64 id);

    struct InquiryAnswer {
        QString reference;
        QDate processed;
        QString answer; // the reply message
    };
    void saveInquiry(const QString& cmf, const QString& reference, const QString& answer);
    // An answer whose reference is, or starts with, the control number (references
    // longer than a control number are listed by their first 8 characters).
    std::optional<InquiryAnswer> inquiry(const QString& cmf, const QString& control) const;

    // Recovery list: control numbers (and inquiry references) in processing
    // order, from position `after` on. kind: "R" registrations, "I" inquiries,
    // "G" both, "P" registrations including preliminary ones.
    QStringList recoveryList(const QString& cmf, const QString& kind, const QDate& from, const QDate& to) const;

    // Dealer plate inventory.
    void addPlate(const QString& cmf, const QString& type, const QString& serial);
    std::optional<Plate> plate(const QString& cmf, const QString& serial) const;
    // The plate reserved for the control, else the first available plate of the
    // type (any type when empty), now reserved for the control.
    std::optional<Plate> reservePlate(const QString& cmf, const QString& control, const QString& type);
    void setPlateStatus(const QString& cmf, const QString& serial, const QString& status, const QString& control);
    int availablePlates(const QString& cmf) const;

    static QString stateCode(State s);
    static State stateFrom(const QString& code);

private:
    static Transaction fromRow(const QSqlQuery& q);
    HostStore& m_store;
};

} // namespace raz::testhost
