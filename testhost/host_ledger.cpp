/*
 * Keeps the test host's records in SQL tables through HostStore: transactions by company and
 * control number, inquiry answers, a plate stock, and named counters. Each table is keyed by cmf
 * and a second value with a UNIQUE constraint, so saves are upserts and repeated messages update
 * rather than duplicate rows. Days are stored as ISO text, so date ranges compare as strings.
 * Plates move from available ("A") to reserved ("R") for one control number through reservePlate
 * and on through setPlateStatus.
 */
#include "host_ledger.h"

#include "host_store.h"

#include "app/clock.h"

#include <QSqlQuery>

namespace raz::testhost {

namespace {

QString dayText(const QDate& d)
{
    return d.toString(Qt::ISODate);
}

} // namespace

HostLedger::HostLedger(HostStore& store) : m_store(store)
{
    // Every statement uses IF NOT EXISTS, so constructing the ledger on an existing store leaves
    // its data in place.
    static const char* const schema[] = {
        "CREATE TABLE IF NOT EXISTS host_counters(name TEXT PRIMARY KEY, value INTEGER NOT NULL)",
        "CREATE TABLE IF NOT EXISTS host_transactions(id INTEGER PRIMARY KEY, cmf TEXT NOT NULL,"
        " control TEXT NOT NULL, trans_type TEXT NOT NULL, plate_kind TEXT NOT NULL, state TEXT NOT NULL,"
        " processed TEXT NOT NULL, plate TEXT NOT NULL, record TEXT NOT NULL,"
        " reprints INTEGER NOT NULL DEFAULT 0, UNIQUE(cmf, control))",
        "CREATE TABLE IF NOT EXISTS host_inquiries(id INTEGER PRIMARY KEY, cmf TEXT NOT NULL,"
        " reference TEXT NOT NULL, processed TEXT NOT NULL, answer TEXT NOT NULL, UNIQUE(cmf, reference))",
        "CREATE TABLE IF NOT EXISTS host_plates(id INTEGER PRIMARY KEY, cmf TEXT NOT NULL,"
        " plate_type TEXT NOT NULL, serial TEXT NOT NULL, status TEXT NOT NULL,"
        " control TEXT NOT NULL DEFAULT '', UNIQUE(cmf, serial))",
        "CREATE INDEX IF NOT EXISTS host_transactions_day ON host_transactions(cmf, processed)",
    };
    for (const char* sql : schema)
        m_store.exec(QString::fromLatin1(sql));
}

qint64 HostLedger::next(const QString& series)
{
    // Creates the counter at 1 on first use and increments it afterwards, returning the new value
    // in the same statement, so a series yields 1, 2, 3 and so on.
    QSqlQuery q = m_store.exec(QStringLiteral("INSERT INTO host_counters(name, value) VALUES(?, 1)"
                                              " ON CONFLICT(name) DO UPDATE SET value = value + 1 RETURNING value"),
                               {series});
    q.next();
    return q.value(0).toLongLong();
}

QString HostLedger::stateCode(State s)
{
    switch (s) {
    case State::Preliminary:
        return QStringLiteral("P");
    case State::Accepted:
        return QStringLiteral("A");
    case State::BackedOut:
        return QStringLiteral("B");
    }
    // Reached only for a value outside the enum; it is stored as preliminary.
    return QStringLiteral("P");
}

HostLedger::State HostLedger::stateFrom(const QString& code)
{
    if (code == QLatin1String("A"))
        return State::Accepted;
    if (code == QLatin1String("B"))
        return State::BackedOut;
    // Any code other than "A" or "B", including an empty one, reads back as preliminary.
    return State::Preliminary;
}

namespace {
const char* const kTransactionColumns = "SELECT id, cmf, control, trans_type, plate_kind, state, processed, plate,"
                                        " record, reprints FROM host_transactions";
} // namespace

HostLedger::Transaction HostLedger::fromRow(const QSqlQuery& q)
{
    Transaction t;
    t.id = q.value(0).toLongLong();
    t.cmf = q.value(1).toString();
    t.control = q.value(2).toString();
    t.transType = q.value(3).toString();
    t.plateKind = q.value(4).toString();
    t.state = stateFrom(q.value(5).toString());
    t.processed = QDate::fromString(q.value(6).toString(), Qt::ISODate);
    t.plate = q.value(7).toString();
    // The record is stored as its lines joined by newlines; blank lines are dropped when it is
    // read back.
    t.record = NameValueList(q.value(8).toString().split(QLatin1Char('\n'), Qt::SkipEmptyParts));
    t.reprints = q.value(9).toInt();
    return t;
}

std::optional<HostLedger::Transaction> HostLedger::transaction(const QString& cmf, const QString& control) const
{
    QSqlQuery q = m_store.exec(QString::fromLatin1(kTransactionColumns) + QStringLiteral(" WHERE cmf = ? AND control = ?"),
                               {cmf, control});
    if (!q.next())
        return std::nullopt;
    return fromRow(q);
}

QList<HostLedger::Transaction> HostLedger::acceptedOn(const QString& cmf, const QDate& day) const
{
    QSqlQuery q = m_store.exec(QString::fromLatin1(kTransactionColumns)
                                   + QStringLiteral(" WHERE cmf = ? AND processed = ? AND state = ? ORDER BY control"),
                               {cmf, dayText(day), stateCode(State::Accepted)});
    QList<Transaction> out;
    while (q.next())
        out << fromRow(q);
    return out;
}

void HostLedger::save(const Transaction& t)
{
    // On a repeated control number the row is updated in place, keeping its id and its reprint
    // count.
    m_store.exec(QStringLiteral("INSERT INTO host_transactions(cmf, control, trans_type, plate_kind, state, processed,"
                                " plate, record) VALUES(?, ?, ?, ?, ?, ?, ?, ?)"
                                " ON CONFLICT(cmf, control) DO UPDATE SET trans_type = excluded.trans_type,"
                                " plate_kind = excluded.plate_kind, state = excluded.state,"
                                " processed = excluded.processed, plate = excluded.plate, record = excluded.record"),
                 {t.cmf, t.control, t.transType, t.plateKind, stateCode(t.state), dayText(t.processed), t.plate,
                  t.record.lines().join(QLatin1Char('\n'))});
}

void HostLedger::setState(qint64 id, State state)
{
    m_store.exec(QStringLiteral("UPDATE host_transactions SET state = ? WHERE id = ?"), {stateCode(state), id});
}

void HostLedger::countReprint(qint64 id)
{
    m_store.exec(QStringLiteral("UPDATE host_transactions SET reprints = reprints + 1 WHERE id = ?"), {id});
}

void HostLedger::saveInquiry(const QString& cmf, const QString& reference, const QString& answer)
{
    m_store.exec(QStringLiteral("INSERT INTO host_inquiries(cmf, reference, processed, answer) VALUES(?, ?, ?, ?)"
                                " ON CONFLICT(cmf, reference) DO UPDATE SET processed = excluded.processed,"
                                " answer = excluded.answer"),
                 {cmf, reference, dayText(Clock::today()), answer});
}

std::optional<HostLedger::InquiryAnswer> HostLedger::inquiry(const QString& cmf, const QString& control) const
{
    // Accepts either the full reference or its first eight characters. An exact match wins, and
    // otherwise the most recently inserted row is used.
    QSqlQuery q = m_store.exec(QStringLiteral("SELECT reference, processed, answer FROM host_inquiries"
                                              " WHERE cmf = ? AND (reference = ? OR substr(reference, 1, 8) = ?)"
                                              " ORDER BY reference = ? DESC, id DESC LIMIT 1"),
                               {cmf, control, control, control});
    if (!q.next())
        return std::nullopt;
    return InquiryAnswer{q.value(0).toString(), QDate::fromString(q.value(1).toString(), Qt::ISODate),
                         q.value(2).toString()};
}

QStringList HostLedger::recoveryList(const QString& cmf, const QString& kind, const QDate& from, const QDate& to) const
{
    const QString low = from.isValid() ? dayText(from) : QStringLiteral("0000-00-00");
    const QString high = to.isValid() ? dayText(to) : QStringLiteral("9999-99-99");
    QStringList out;
    // Kind "I" lists inquiries only, "G" lists registrations and inquiries, "P" adds preliminary
    // registrations to the accepted ones, and any other kind lists accepted registrations only.
    const bool registrations = kind != QLatin1String("I");
    const bool inquiries = kind == QLatin1String("I") || kind == QLatin1String("G");
    if (registrations) {
        const QString states = kind == QLatin1String("P") ? QStringLiteral("AP") : QStringLiteral("A");
        QSqlQuery q = m_store.exec(QStringLiteral("SELECT control FROM host_transactions WHERE cmf = ?"
                                                  " AND processed BETWEEN ? AND ? AND instr(?, state) > 0 ORDER BY id"),
                                   {cmf, low, high, states});
        while (q.next())
            out << q.value(0).toString();
    }
    if (inquiries) {
        // Inquiries are listed by the first eight characters of their reference, the same short
        // form inquiry() accepts.
        QSqlQuery q = m_store.exec(QStringLiteral("SELECT substr(reference, 1, 8) FROM host_inquiries WHERE cmf = ?"
                                                  " AND processed BETWEEN ? AND ? ORDER BY id"),
                                   {cmf, low, high});
        while (q.next())
            out << q.value(0).toString();
    }
    return out;
}

void HostLedger::addPlate(const QString& cmf, const QString& type, const QString& serial)
{
    // A serial already in the company's stock is left unchanged, whatever its status.
    m_store.exec(QStringLiteral("INSERT OR IGNORE INTO host_plates(cmf, plate_type, serial, status) VALUES(?, ?, ?, 'A')"),
                 {cmf, type, serial});
}

std::optional<HostLedger::Plate> HostLedger::plate(const QString& cmf, const QString& serial) const
{
    QSqlQuery q = m_store.exec(QStringLiteral("SELECT serial, plate_type, status, control FROM host_plates"
                                              " WHERE cmf = ? AND serial = ?"),
                               {cmf, serial});
    if (!q.next())
        return std::nullopt;
    return Plate{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()};
}

std::optional<HostLedger::Plate> HostLedger::reservePlate(const QString& cmf, const QString& control, const QString& type)
{
    // A plate already reserved for this control number is returned first, so repeating the same
    // transaction does not take a second plate.
    QSqlQuery held = m_store.exec(QStringLiteral("SELECT serial, plate_type, status, control FROM host_plates"
                                                 " WHERE cmf = ? AND control = ? AND status = 'R' ORDER BY id LIMIT 1"),
                                  {cmf, control});
    if (held.next())
        return Plate{held.value(0).toString(), held.value(1).toString(), held.value(2).toString(),
                     held.value(3).toString()};
    QSqlQuery q = m_store.exec(QStringLiteral("SELECT serial, plate_type FROM host_plates WHERE cmf = ? AND status = 'A'"
                                              " AND (? = '' OR plate_type = ?) ORDER BY id LIMIT 1"),
                               {cmf, type, type});
    if (!q.next())
        return std::nullopt;
    Plate p{q.value(0).toString(), q.value(1).toString(), QStringLiteral("R"), control};
    setPlateStatus(cmf, p.serial, p.status, control);
    return p;
}

void HostLedger::setPlateStatus(const QString& cmf, const QString& serial, const QString& status, const QString& control)
{
    m_store.exec(QStringLiteral("UPDATE host_plates SET status = ?, control = ? WHERE cmf = ? AND serial = ?"),
                 {status, control, cmf, serial});
}

int HostLedger::availablePlates(const QString& cmf) const
{
    QSqlQuery q = m_store.exec(QStringLiteral("SELECT count(*) FROM host_plates WHERE cmf = ? AND status = 'A'"), {cmf});
    q.next();
    return q.value(0).toInt();
}

} // namespace raz::testhost
