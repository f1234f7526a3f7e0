/*
 * Keeps the host's reference data in tables of the HostStore. The data covers vehicles with their
 * liens, trims keyed by VIN prefix, customers, lienholders, addresses and code descriptions. The
 * constructor creates the schema, the put methods upsert rows and the lookups read them back into
 * the nested structs. Every query goes through m_store.exec with bound values. Storing a vehicle
 * that has a title number also calls m_onTitled.
 */
#include "host_registry.h"

#include "host_store.h"

#include <QSqlQuery>

namespace raz::testhost {

namespace {

// There are thirty columns, in the order putVehicle binds its values and readVehicle reads them by
// position. Adding or moving a column means changing all three places together.
const char* const kVehicleColumns =
    "vin, year, make, model, body, type, color, fuel, weight, msrp, odometer, title_num, title_state, title_date,"
    " plate, plate_type, plate_issued, plate_expires, owner_type, owner_name, owner_address, owner_city,"
    " owner_state, owner_zip, owner_county, owner2_name, lessor, brands, damage, conditions";

// An invalid date is stored as an empty string, because the date columns are NOT NULL. dayFrom
// reads that empty string back as an invalid QDate.
QString day(const QDate& d)
{
    return d.isValid() ? d.toString(Qt::ISODate) : QString();
}

QDate dayFrom(const QVariant& v)
{
    return QDate::fromString(v.toString(), Qt::ISODate);
}

// Only the digits are kept, so "12345-6789" gives "12345" and a ZIP with no digits gives an empty
// string. That empty string then matches only stored ZIPs whose first five characters are empty.
QString zip5(const QString& zip)
{
    QString digits;
    for (const QChar c : zip)
        if (c.isDigit())
            digits += c;
    return digits.left(5);
}

} // namespace

HostRegistry::HostRegistry(HostStore& store) : m_store(store)
{
    // Every statement uses IF NOT EXISTS, so a registry can be built again on an existing store
    // without losing data.
    static const char* const schema[] = {
        "CREATE TABLE IF NOT EXISTS host_vehicles(vin TEXT PRIMARY KEY, year INTEGER NOT NULL, make TEXT NOT NULL,"
        " model TEXT NOT NULL, body TEXT NOT NULL, type TEXT NOT NULL, color TEXT NOT NULL, fuel TEXT NOT NULL,"
        " weight INTEGER NOT NULL, msrp INTEGER NOT NULL, odometer INTEGER NOT NULL, title_num TEXT NOT NULL,"
        " title_state TEXT NOT NULL, title_date TEXT NOT NULL, plate TEXT NOT NULL, plate_type TEXT NOT NULL,"
        " plate_issued TEXT NOT NULL, plate_expires TEXT NOT NULL, owner_type TEXT NOT NULL, owner_name TEXT NOT NULL,"
        " owner_address TEXT NOT NULL, owner_city TEXT NOT NULL, owner_state TEXT NOT NULL, owner_zip TEXT NOT NULL,"
        " owner_county TEXT NOT NULL, owner2_name TEXT NOT NULL, lessor TEXT NOT NULL, brands TEXT NOT NULL,"
        " damage TEXT NOT NULL, conditions TEXT NOT NULL)",
        "CREATE INDEX IF NOT EXISTS host_vehicles_title ON host_vehicles(title_num)",
        "CREATE INDEX IF NOT EXISTS host_vehicles_plate ON host_vehicles(plate)",
        "CREATE TABLE IF NOT EXISTS host_liens(id INTEGER PRIMARY KEY, vin TEXT NOT NULL, name TEXT NOT NULL,"
        " address TEXT NOT NULL, city TEXT NOT NULL, state TEXT NOT NULL, zip TEXT NOT NULL, lien_date TEXT NOT NULL,"
        " amount INTEGER NOT NULL, elt_id TEXT NOT NULL)",
        "CREATE TABLE IF NOT EXISTS host_trims(vin_prefix TEXT NOT NULL, val_id TEXT NOT NULL,"
        " description TEXT NOT NULL, PRIMARY KEY(vin_prefix, val_id))",
        "CREATE TABLE IF NOT EXISTS host_customers(uid TEXT PRIMARY KEY, type TEXT NOT NULL, name TEXT NOT NULL,"
        " first_name TEXT NOT NULL, id_number TEXT NOT NULL, address TEXT NOT NULL, suite TEXT NOT NULL,"
        " city TEXT NOT NULL, state TEXT NOT NULL, zip TEXT NOT NULL, county TEXT NOT NULL, email TEXT NOT NULL,"
        " phone TEXT NOT NULL, rental INTEGER NOT NULL, lease INTEGER NOT NULL)",
        "CREATE INDEX IF NOT EXISTS host_customers_id ON host_customers(id_number)",
        "CREATE TABLE IF NOT EXISTS host_lienholders(elt_id TEXT PRIMARY KEY, uid TEXT NOT NULL, name TEXT NOT NULL,"
        " fein TEXT NOT NULL, address TEXT NOT NULL, suite TEXT NOT NULL, city TEXT NOT NULL, state TEXT NOT NULL,"
        " zip TEXT NOT NULL, electronic INTEGER NOT NULL)",
        "CREATE TABLE IF NOT EXISTS host_addresses(id INTEGER PRIMARY KEY, address TEXT NOT NULL, suite TEXT NOT NULL,"
        " city TEXT NOT NULL, state TEXT NOT NULL, zip TEXT NOT NULL, UNIQUE(address, suite, zip))",
        "CREATE TABLE IF NOT EXISTS host_descriptions(list TEXT NOT NULL, code TEXT NOT NULL,"
        " description TEXT NOT NULL, PRIMARY KEY(list, code))",
    };
    for (const char* sql : schema)
        m_store.exec(QString::fromLatin1(sql));
}

void HostRegistry::putVehicle(const Vehicle& v)
{
    // INSERT OR REPLACE on the VIN key replaces the whole row. Brands are joined with "," and
    // conditions with "|", so a brand or condition containing its separator is split into several
    // on reading.
    m_store.exec(QStringLiteral("INSERT OR REPLACE INTO host_vehicles(%1) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
                                " ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                     .arg(QLatin1String(kVehicleColumns)),
                 {v.vin, v.year, v.make, v.model, v.body, v.type, v.color, v.fuel, v.weight, v.msrpCents, v.odometer,
                  v.titleNumber, v.titleState, day(v.titleDate), v.plate, v.plateType, day(v.plateIssued),
                  day(v.plateExpires), v.ownerType, v.ownerName, v.ownerAddress, v.ownerCity, v.ownerState, v.ownerZip,
                  v.ownerCounty, v.owner2Name, v.lessor, v.brands.join(QLatin1Char(',')), v.damage,
                  v.conditions.join(QLatin1Char('|'))});
    // The old liens are deleted before the new ones are inserted, so the stored liens are exactly
    // v.liens. Their ids rise in list order, which readVehicle relies on to return them in the
    // same order.
    m_store.exec(QStringLiteral("DELETE FROM host_liens WHERE vin = ?"), {v.vin});
    for (const Lien& l : v.liens)
        m_store.exec(QStringLiteral("INSERT INTO host_liens(vin, name, address, city, state, zip, lien_date, amount,"
                                    " elt_id) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     {v.vin, l.name, l.address, l.city, l.state, l.zip, day(l.date), l.amountCents, l.eltId});
    // The callback runs only after the vehicle and its liens are written. A handler that reads the
    // vehicle back sees the new data. A vehicle without a title number does not trigger it.
    if (m_onTitled && !v.titleNumber.isEmpty())
        m_onTitled(v);
}

// The query must be positioned on a row selected with kVehicleColumns, because the values are read
// by index in that order. The liens come from a second query on the same store.
HostRegistry::Vehicle HostRegistry::readVehicle(QSqlQuery& q) const
{
    Vehicle v;
    int i = 0;
    v.vin = q.value(i++).toString();
    v.year = q.value(i++).toInt();
    v.make = q.value(i++).toString();
    v.model = q.value(i++).toString();
    v.body = q.value(i++).toString();
    v.type = q.value(i++).toString();
    v.color = q.value(i++).toString();
    v.fuel = q.value(i++).toString();
    v.weight = q.value(i++).toInt();
    v.msrpCents = q.value(i++).toLongLong();
    v.odometer = q.value(i++).toInt();
    v.titleNumber = q.value(i++).toString();
    v.titleState = q.value(i++).toString();
    v.titleDate = dayFrom(q.value(i++));
    v.plate = q.value(i++).toString();
    v.plateType = q.value(i++).toString();
    v.plateIssued = dayFrom(q.value(i++));
    v.plateExpires = dayFrom(q.value(i++));
    v.ownerType = q.value(i++).toString();
    v.ownerName = q.value(i++).toString();
    v.ownerAddress = q.value(i++).toString();
    v.ownerCity = q.value(i++).toString();
    v.ownerState = q.value(i++).toString();
    v.ownerZip = q.value(i++).toString();
    v.ownerCounty = q.value(i++).toString();
    v.owner2Name = q.value(i++).toString();
    v.lessor = q.value(i++).toString();
    // SkipEmptyParts makes an empty stored string give an empty list rather than a list holding
    // one empty item.
    v.brands = q.value(i++).toString().split(QLatin1Char(','), Qt::SkipEmptyParts);
    v.damage = q.value(i++).toString();
    v.conditions = q.value(i++).toString().split(QLatin1Char('|'), Qt::SkipEmptyParts);
    QSqlQuery liens = m_store.exec(QStringLiteral("SELECT name, address, city, state, zip, lien_date, amount, elt_id"
                                                  " FROM host_liens WHERE vin = ? ORDER BY id"),
                                   {v.vin});
    while (liens.next()) {
        Lien l;
        l.name = liens.value(0).toString();
        l.address = liens.value(1).toString();
        l.city = liens.value(2).toString();
        l.state = liens.value(3).toString();
        l.zip = liens.value(4).toString();
        l.date = dayFrom(liens.value(5));
        l.amountCents = liens.value(6).toLongLong();
        l.eltId = liens.value(7).toString();
        v.liens << l;
    }
    return v;
}

std::optional<HostRegistry::Vehicle> HostRegistry::vehicleWhere(const QString& column, const QString& value) const
{
    // A blank value returns nothing without querying. The value is otherwise trimmed and
    // upper-cased, so it only matches rows stored in upper case.
    if (value.trimmed().isEmpty())
        return std::nullopt;
    // column comes from the fixed list of the callers below.
    QSqlQuery q = m_store.exec(QStringLiteral("SELECT %1 FROM host_vehicles WHERE %2 = ? LIMIT 1")
                                   .arg(QLatin1String(kVehicleColumns), column),
                               {value.trimmed().toUpper()});
    if (!q.next())
        return std::nullopt;
    return readVehicle(q);
}

std::optional<HostRegistry::Vehicle> HostRegistry::vehicleByVin(const QString& vin) const
{
    return vehicleWhere(QStringLiteral("vin"), vin);
}

QList<HostRegistry::Vehicle> HostRegistry::vehicles() const
{
    QList<Vehicle> out;
    QSqlQuery q = m_store.exec(QStringLiteral("SELECT %1 FROM host_vehicles ORDER BY vin").arg(QLatin1String(kVehicleColumns)));
    while (q.next())
        out.append(readVehicle(q));
    return out;
}

std::optional<HostRegistry::Vehicle> HostRegistry::vehicleByTitle(const QString& titleNumber) const
{
    return vehicleWhere(QStringLiteral("title_num"), titleNumber);
}

std::optional<HostRegistry::Vehicle> HostRegistry::vehicleByPlate(const QString& plate) const
{
    return vehicleWhere(QStringLiteral("plate"), plate);
}

void HostRegistry::putTrim(const QString& vinPrefix, const Trim& trim)
{
    // The key is the first eight characters, upper-cased but not trimmed. trims() builds its key
    // the same way after trimming.
    m_store.exec(QStringLiteral("INSERT OR REPLACE INTO host_trims(vin_prefix, val_id, description) VALUES(?, ?, ?)"),
                 {vinPrefix.left(8).toUpper(), trim.valId, trim.description});
}

QList<HostRegistry::Trim> HostRegistry::trims(const QString& vin) const
{
    QList<Trim> out;
    const QString prefix = vin.trimmed().toUpper().left(8);
    // A VIN shorter than eight characters cannot give a full prefix, so no trims are returned.
    if (prefix.size() < 8)
        return out;
    QSqlQuery q = m_store.exec(QStringLiteral("SELECT val_id, description FROM host_trims WHERE vin_prefix = ?"
                                              " ORDER BY val_id"),
                               {prefix});
    while (q.next())
        out << Trim{q.value(0).toString(), q.value(1).toString()};
    return out;
}

void HostRegistry::putCustomer(const Customer& c)
{
    m_store.exec(QStringLiteral("INSERT OR REPLACE INTO host_customers(uid, type, name, first_name, id_number, address,"
                                " suite, city, state, zip, county, email, phone, rental, lease)"
                                " VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {c.uid, c.type, c.name, c.firstName, c.idNumber, c.address, c.suite, c.city, c.state, c.zip, c.county,
                  c.email, c.phone, c.rental ? 1 : 0, c.lease ? 1 : 0});
}

HostRegistry::Customer HostRegistry::readCustomer(QSqlQuery& q)
{
    Customer c;
    c.uid = q.value(0).toString();
    c.type = q.value(1).toString();
    c.name = q.value(2).toString();
    c.firstName = q.value(3).toString();
    c.idNumber = q.value(4).toString();
    c.address = q.value(5).toString();
    c.suite = q.value(6).toString();
    c.city = q.value(7).toString();
    c.state = q.value(8).toString();
    c.zip = q.value(9).toString();
    c.county = q.value(10).toString();
    c.email = q.value(11).toString();
    c.phone = q.value(12).toString();
    c.rental = q.value(13).toInt() != 0;
    c.lease = q.value(14).toInt() != 0;
    return c;
}

std::optional<HostRegistry::Customer> HostRegistry::customer(const QString& uid) const
{
    // The uid is trimmed and matched exactly.
    QSqlQuery q = m_store.exec(QStringLiteral("SELECT uid, type, name, first_name, id_number, address, suite, city,"
                                              " state, zip, county, email, phone, rental, lease FROM host_customers"
                                              " WHERE uid = ?"),
                               {uid.trimmed()});
    if (!q.next())
        return std::nullopt;
    return readCustomer(q);
}

QList<HostRegistry::Customer> HostRegistry::findCustomers(const QString& idNumber, const QString& zip,
                                                          const QString& type, const QString& name) const
{
    QList<Customer> out;
    const QString z = zip5(zip);
    const QString id = idNumber.trimmed();
    const QString n = name.trimmed().toUpper();
    // Business customers (C and D) are one kind of party at the host.
    const QString kinds = type.trimmed().toUpper() == QLatin1String("I") ? QStringLiteral("I") : QStringLiteral("CD");
    // The ZIP is always required and is compared on its first five characters. The id number
    // matches exactly and the upper-cased name matches as a prefix, and either one is enough. When
    // both are empty, no row matches. For example, id "" with name "SMI" returns the customers in
    // that ZIP whose name starts with SMI.
    QSqlQuery q = m_store.exec(QStringLiteral("SELECT uid, type, name, first_name, id_number, address, suite, city,"
                                              " state, zip, county, email, phone, rental, lease FROM host_customers"
                                              " WHERE substr(zip, 1, 5) = ? AND instr(?, type) > 0"
                                              " AND ((? <> '' AND id_number = ?) OR (? <> '' AND name LIKE ? || '%'))"
                                              " ORDER BY name, uid"),
                               {z, kinds, id, id, n, n});
    while (q.next())
        out << readCustomer(q);
    return out;
}

void HostRegistry::putLienholder(const Lienholder& l)
{
    m_store.exec(QStringLiteral("INSERT OR REPLACE INTO host_lienholders(elt_id, uid, name, fein, address, suite, city,"
                                " state, zip, electronic) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {l.eltId, l.uid, l.name, l.fein, l.address, l.suite, l.city, l.state, l.zip, l.electronic ? 1 : 0});
}

QList<HostRegistry::Lienholder> HostRegistry::findLienholders(const QString& eltId, const QString& name,
                                                              const QString& fein, const QString& city,
                                                              const QString& state, const QString& zip,
                                                              const QString& lenderType) const
{
    QList<Lienholder> out;
    const QString type = lenderType.trimmed().toUpper();
    // "E" maps to 1 and "N" maps to 0. Any other lender type becomes -1, which the query treats as
    // no filter on the electronic column.
    const int electronic = type == QLatin1String("E") ? 1 : type == QLatin1String("N") ? 0 : -1;
    QString id = eltId.trimmed().toUpper();
    // Dashes are removed here and from the stored ids in the query, so "AB-12" and "AB12" find the
    // same lienholder.
    id.remove(QLatin1Char('-'));
    // A non-empty ELT id matches by id alone, apart from the electronic filter. Without an id,
    // every criterion given must match, and at least one of name, FEIN or ZIP must be given. City
    // or state alone returns nothing. The eighteen bound values follow the order of the question
    // marks.
    QSqlQuery q = m_store.exec(
        QStringLiteral("SELECT elt_id, uid, name, fein, address, suite, city, state, zip, electronic"
                       " FROM host_lienholders WHERE (? = -1 OR electronic = ?) AND ("
                       " (? <> '' AND replace(elt_id, '-', '') = ?)"
                       " OR (? = '' AND (? = '' OR name LIKE ? || '%') AND (? = '' OR fein = ?)"
                       "     AND (? = '' OR city = ?) AND (? = '' OR state = ?) AND (? = '' OR substr(zip, 1, 5) = ?)"
                       "     AND (? <> '' OR ? <> '' OR ? <> '')))"
                       " ORDER BY name, elt_id"),
        {electronic, electronic, id, id, id, name.trimmed().toUpper(), name.trimmed().toUpper(), fein.trimmed(),
         fein.trimmed(), city.trimmed().toUpper(), city.trimmed().toUpper(), state.trimmed().toUpper(),
         state.trimmed().toUpper(), zip5(zip), zip5(zip), name.trimmed(), fein.trimmed(), zip5(zip)});
    while (q.next()) {
        Lienholder l;
        l.eltId = q.value(0).toString();
        l.uid = q.value(1).toString();
        l.name = q.value(2).toString();
        l.fein = q.value(3).toString();
        l.address = q.value(4).toString();
        l.suite = q.value(5).toString();
        l.city = q.value(6).toString();
        l.state = q.value(7).toString();
        l.zip = q.value(8).toString();
        l.electronic = q.value(9).toInt() != 0;
        out << l;
    }
    return out;
}

std::optional<HostRegistry::Lienholder> HostRegistry::lienholder(const QString& eltId) const
{
    const QList<Lienholder> found = findLienholders(eltId, {}, {}, {}, {}, {}, {});
    // An empty id finds nothing in findLienholders, because the id-less branch also needs a name,
    // FEIN or ZIP. The empty-id check returns no lienholder either way. With several matches, the
    // first in name order is returned.
    if (found.isEmpty() || eltId.trimmed().isEmpty())
        return std::nullopt;
    return found.first();
}

void HostRegistry::putAddress(const Address& a)
{
    // INSERT OR IGNORE keeps an existing row with the same address, suite and ZIP, so a second put
    // does not change its city or state.
    m_store.exec(QStringLiteral("INSERT OR IGNORE INTO host_addresses(address, suite, city, state, zip)"
                                " VALUES(?, ?, ?, ?, ?)"),
                 {a.address, a.suite, a.city, a.state, a.zip});
}

QList<HostRegistry::Address> HostRegistry::findAddresses(const QString& address, const QString& city,
                                                         const QString& state, const QString& zip) const
{
    Q_UNUSED(city)
    Q_UNUSED(state)
    QList<Address> out;
    // Only the first word of the address is used. "123 MAIN ST" gives "123", which matches every
    // stored address in the ZIP that starts with "123 ". An empty address returns all addresses in
    // that ZIP.
    const QString house = address.trimmed().toUpper().section(QLatin1Char(' '), 0, 0);
    QSqlQuery q = m_store.exec(QStringLiteral("SELECT address, suite, city, state, zip FROM host_addresses"
                                              " WHERE substr(zip, 1, 5) = ? AND (? = '' OR address LIKE ? || ' %')"
                                              " ORDER BY address, suite"),
                               {zip5(zip), house, house});
    while (q.next())
        out << Address{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                       q.value(4).toString()};
    return out;
}

void HostRegistry::putDescription(const QString& list, const QString& code, const QString& description)
{
    // The list and code are upper-cased but not trimmed, while description() trims the code it
    // looks up.
    m_store.exec(QStringLiteral("INSERT OR REPLACE INTO host_descriptions(list, code, description) VALUES(?, ?, ?)"),
                 {list.toUpper(), code.toUpper(), description});
}

QString HostRegistry::description(const QString& list, const QString& code) const
{
    QSqlQuery q = m_store.exec(QStringLiteral("SELECT description FROM host_descriptions WHERE list = ? AND code = ?"),
                               {list.toUpper(), code.trimmed().toUpper()});
    // When no description is stored, the code is returned as it was passed, untrimmed, so callers
    // always get some text to show.
    return q.next() ? q.value(0).toString() : code;
}

} // namespace raz::testhost
