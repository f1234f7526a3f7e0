/*
 * Tests the lookup that turns decoded vehicle values into client codes, first over hand-built
 * groups, then over translations read from the shipped lookup.csv. shippedLookup parses that file
 * into rows, and shippedTranslations regroups them per lookup item as (flag1, description) pairs.
 * codesOf collects the code column of one group, so the second test can check each translated code
 * against the lists in the same file. The last test is skipped without the vPIC database. It reads
 * the fuel and vehicle-type names the database holds and expects each one but one to translate.
 */
#include "app/comma_text.h"
#include "vin/lookup_table_vin_lookup.h"
#include "vpic_test_support.h"

#include <QFile>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace raz;
using Item = VinLookup::Item;
using Rows = QList<QPair<QString, QString>>;

namespace {

// The rows of the shipped lookup.csv: (group, code, description, flag1).
struct CsvRow {
    QString group, code, description, flag1;
};

// Reads the CSV from the source tree and skips blank lines, lines starting with '*', the first
// remaining line as the header, and any line with fewer than five items; the item at index 3 is
// not kept.
QList<CsvRow> shippedLookup()
{
    QFile file(QStringLiteral(RAZ_SOURCE_DIR "/data/tbls/lookup.csv"));
    // EXPECT rather than ASSERT, because gtest's ASSERT macros need a void function; an unopened
    // file reads as empty, giving no rows, so the later tests fail on empty groups.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QList<CsvRow> rows;
    bool header = true;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('*')))
            continue;
        const QStringList items = parseCommaText(line);
        // The header flag is cleared on the first non-blank, non-comment line whatever its length,
        // so a short line there still counts as the header.
        if (header || items.size() < 5) {
            header = false;
            continue;
        }
        rows.append({items[0], items[1], items[2], items[4]});
    }
    return rows;
}

// Builds one list per item, indexed by the item's enum value, of (flag1, description) pairs: a
// description translates to the flag1 column, not to the code column.
std::array<Rows, 5> shippedTranslations(const QList<CsvRow>& lookup)
{
    std::array<Rows, 5> groups;
    // The five items index a five-slot array, so their enum values must lie in 0..4.
    for (const Item item : {Item::Body, Item::Fuel, Item::Make, Item::Model, Item::VehType}) {
        for (const CsvRow& r : lookup)
            if (r.group == LookupTableVinLookup::groupName(item))
                groups[size_t(item)].append({r.flag1, r.description});
    }
    return groups;
}

QSet<QString> codesOf(const QList<CsvRow>& lookup, const QString& group)
{
    QSet<QString> codes;
    for (const CsvRow& r : lookup)
        if (r.group == group)
            codes.insert(r.code);
    return codes;
}

} // namespace

TEST(LookupTableVinLookup, MatchesDecodedValuesByTextOrPrefix)
{
    std::array<Rows, 5> groups;
    // Body rows in order: an exact text, an upper-case text, a row ending in '*' that the cases
    // treat as a prefix, and a later row with MP's text in other case that never wins.
    groups[size_t(Item::Body)] = {{"4D", "Sedan/Saloon"}, {"MP", "MOTORCYCLE - SCOOTER"}, {"MC", "Motorcycle*"},
                                  {"XX", "Motorcycle - Scooter"}};
    groups[size_t(Item::Make)] = {{"CHEV", "CHEVROLET"}};
    const LookupTableVinLookup lookup(groups);
    const struct {
        Item item;
        const char* decoded;
        // nullopt marks a case that must translate to nothing.
        std::optional<const char*> code;
    } cases[] = {
        {Item::Body, "Sedan/Saloon", "4D"},
        {Item::Body, "  sedan/saloon ", "4D"},            // any case, blanks around
        {Item::Body, "Motorcycle - Scooter", "MP"},       // the first match in order wins over the prefix
        {Item::Body, "Motorcycle - Cruiser", "MC"},       // a prefix row
        {Item::Body, "Sedan", std::nullopt},              // a part is no match
        {Item::Body, "", std::nullopt},
        {Item::Make, "Chevrolet", "CHEV"},
        {Item::Make, "Sedan/Saloon", std::nullopt},       // groups are apart
        {Item::Fuel, "Gasoline", std::nullopt},           // an empty group translates nothing
    };
    for (const auto& c : cases) {
        const std::optional<QString> got = lookup.translate(c.item, QString::fromUtf8(c.decoded));
        if (c.code)
            EXPECT_EQ(got.value_or(QStringLiteral("<none>")), QString::fromUtf8(*c.code)) << c.decoded;
        else
            EXPECT_FALSE(got.has_value()) << c.decoded << " gave " << got->toStdString();
    }
}

// Every code a shipped translation gives is one the registration's list offers
// (vehicle types through the registration's P/M/T rewrite), and makes fit the
// make list's five characters.
TEST(LookupTableVinLookup, ShippedTranslationsGiveCodesOfTheRegistrationLists)
{
    const QList<CsvRow> lookup = shippedLookup();
    const auto groups = shippedTranslations(lookup);
    QSet<QString> vehTypes = codesOf(lookup, QStringLiteral("VEHTYPE"));
    vehTypes += {QStringLiteral("P"), QStringLiteral("M"), QStringLiteral("T")};
    const struct {
        Item item;
        QSet<QString> codes;
    } lists[] = {{Item::Body, codesOf(lookup, QStringLiteral("BODY"))},
                 {Item::Fuel, codesOf(lookup, QStringLiteral("FUEL"))},
                 {Item::VehType, vehTypes}};
    for (const auto& list : lists) {
        // ASSERT stops the test at an empty group, so a missing or renamed group in the CSV cannot
        // pass with nothing checked.
        ASSERT_FALSE(groups[size_t(list.item)].isEmpty()) << LookupTableVinLookup::groupName(list.item).toStdString();
        for (const auto& [code, description] : groups[size_t(list.item)])
            EXPECT_TRUE(list.codes.contains(code)) << description.toStdString() << " -> " << code.toStdString();
    }
    // Make codes are checked by length only, 1 to 5 characters, not against a list.
    ASSERT_FALSE(groups[size_t(Item::Make)].isEmpty());
    for (const auto& [code, description] : groups[size_t(Item::Make)])
        EXPECT_TRUE(!code.isEmpty() && code.size() <= 5) << description.toStdString();
}

// The decoder's whole vocabulary of fuels and vehicle types is translated.
TEST(LookupTableVinLookup, ShippedTranslationsCoverTheDecodersFuelsAndVehicleTypes)
{
    RAZ_SKIP_WITHOUT_VPIC();
    const LookupTableVinLookup lookup(shippedTranslations(shippedLookup()));
    // A named, read-only connection, so the default connection is left alone.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("vpic-vocabulary"));
    db.setDatabaseName(VpicLocation::databasePath());
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    ASSERT_TRUE(db.open());
    const struct {
        Item item;
        const char* table;
    } vocabularies[] = {{Item::Fuel, "FuelType"}, {Item::VehType, "VehicleType"}};
    for (const auto& v : vocabularies) {
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT Name FROM %1").arg(QString::fromLatin1(v.table))));
        int names = 0;
        while (q.next()) {
            const QString name = q.value(0).toString();
            ++names;
            if (name == QLatin1String("Off Road Vehicle"))
                continue; // no registration type: stands as decoded
            EXPECT_TRUE(lookup.translate(v.item, name).has_value()) << v.table << ": " << name.toStdString();
        }
        // More than five names guards against an empty or wrong table passing with nothing
        // checked.
        EXPECT_GT(names, 5) << v.table;
    }
    // removeDatabase expects no QSqlDatabase to still refer to the connection, so db is closed and
    // emptied first; the loop's queries are already destroyed.
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("vpic-vocabulary"));
}
