/*
 * Decodes a VIN offline against a read-only SQLite vPIC database. decode checks the length, the
 * characters and the check digit, reads the model year from the tenth character, finds the
 * manufacturer by its WMI, and then hands off to Impl::decodePatterns. That step takes the schemas
 * valid for the year, scores every pattern against characters 4-17 and the plant character, ranks
 * each element's candidates, and fills in the model, make, body, fuel, weight class and weight.
 * Impl caches manufacturers, schemas, lookup names and makes per model across decodes, and keeps
 * its prepared queries on its own named connection, which is removed when the decoder goes.
 */
#include "vin/vpic_decoder.h"

#include "app/clock.h"
#include "app/raz_error.h"
#include "vin/vin_check.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSet>
#include <QSqlQuery>
#include <QStringList>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstring>
#include <vector>

namespace raz {

namespace {

constexpr int kVinLength = 17;
// Characters 4-17: what the patterns are matched against.
constexpr int kDescriptorLength = 14;
// modelYear adds a code's index to the base year, so the 30 codes repeat every 30 years. 'A' is
// index 0 and '9' is index 29.
constexpr char kYearCodes[] = "ABCDEFGHJKLMNPRSTVWXY123456789";

// Lookup tables whose names replace a pattern's attribute id. Patterns of
// elements with any other lookup table are left out of the decoding, as the
// reference decoder leaves them out (a missing table leaves the id as it is).
const QStringList& usedLookupTables()
{
    static const QStringList tables{
        QStringLiteral("DriveType"), QStringLiteral("EngineModel"), QStringLiteral("EngineConfiguration"),
        QStringLiteral("FuelType"), QStringLiteral("Transmission"), QStringLiteral("BodyStyle"),
        QStringLiteral("GrossVehicleWeightRating"), QStringLiteral("GrossVehicleWeightRatingTo"),
        QStringLiteral("GrossVehicleWeightRatingFrom"), QStringLiteral("ChargerLevel"),
        QStringLiteral("ElectrificationLevel"), QStringLiteral("EVDriveUnit"), QStringLiteral("BatteryType"),
        QStringLiteral("Make"), QStringLiteral("Model"), QStringLiteral("Series"), QStringLiteral("Trim"),
        QStringLiteral("Turbo"), QStringLiteral("DaytimeRunningLight"), QStringLiteral("Plant"),
        QStringLiteral("Country"), QStringLiteral("DestinationMarket"), QStringLiteral("Conversion")};
    return tables;
}

// Patterns are ordered as a locale-aware comparison orders them: punctuation
// (in the collation's own order) before digits before letters.
struct CharRanks {
    std::array<std::uint8_t, 256> rank{};
    CharRanks()
    {
        // The 43 listed characters get ranks 1 to 43 in this order. Every other byte ranks after
        // them, at 44 plus a quarter of its code, capped at 255, so neighbouring bytes share a
        // rank; for example, 'a' (97) ranks 68. Byte 0 keeps rank 0.
        const char* order = "_-[]*#|0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
        std::uint8_t next = 1;
        for (const char* p = order; *p; ++p)
            rank[std::uint8_t(*p)] = next++;
        for (int c = 1; c < 256; ++c) {
            if (!rank[c])
                rank[c] = std::uint8_t(std::min(255, next + c / 4));
        }
    }
};

const CharRanks& charRanks()
{
    // Built once, on first use.
    static const CharRanks ranks;
    return ranks;
}

// One position of a pattern: a character, a class in brackets, or '*'.
struct Token {
    enum Kind : std::uint8_t { Literal, Class, RangeClass, Star, Broken };
    Kind kind = Literal;
    std::uint64_t lo = 0; // allowed characters 0-63
    std::uint64_t hi = 0; // allowed characters 64-127

    // Bytes of 128 and above cannot be allowed, so such a character is matched only by '*'.
    void allow(std::uint8_t c)
    {
        if (c < 64)
            lo |= std::uint64_t(1) << c;
        else if (c < 128)
            hi |= std::uint64_t(1) << (c - 64);
    }
    bool allows(std::uint8_t c) const
    {
        if (kind == Star)
            return true;
        if (c < 64)
            return (lo >> c) & 1;
        if (c < 128)
            return (hi >> (c - 64)) & 1;
        return false;
    }
};

// A pattern's key text, parsed once.
struct Pattern {
    QByteArray keys;
    QByteArray sortKey;           // keys mapped to collation ranks
    std::vector<Token> tokens;    // of the part before the first '|'
    bool hasBar = false;
    bool fiveBeforeBar = false;   // the part before '|' has five characters
    char plantKey = 0;            // second character after the '|' (0 when none)
    int partLength = 0;           // characters before the first '|'
    double descriptorScore = 0;   // score against characters 4-17 once they match

    explicit Pattern(const QByteArray& text) : keys(text)
    {
        const auto& ranks = charRanks().rank;
        // Each byte becomes its rank, so comparing two sort keys byte by byte orders the patterns
        // by CharRanks.
        sortKey.resize(text.size());
        for (int i = 0; i < text.size(); ++i)
            sortKey[i] = char(ranks[std::uint8_t(text[i])]);

        const int bar = text.indexOf('|');
        hasBar = bar >= 0;
        const QByteArray part = hasBar ? text.left(bar) : text;
        partLength = int(part.size());
        if (hasBar) {
            // Only the text up to a second '|' counts. Example: "ABCDE|*W" gives fiveBeforeBar
            // true and plantKey 'W', while "ABCDE|*" gives plantKey 0, which confidence never
            // treats as a match.
            const int next = text.indexOf('|', bar + 1);
            const QByteArray after = text.mid(bar + 1, next < 0 ? -1 : next - bar - 1);
            fiveBeforeBar = part.size() == 5;
            plantKey = after.size() >= 2 ? after[1] : 0;
        }
        for (int i = 0; i < part.size(); ++i) {
            Token t;
            const char c = part[i];
            // Example: "[A-C9]" allows A, B, C and 9, and is a RangeClass because its text
            // contains a '-'; "[AB]" is a Class. A '[' without a ']' adds one Broken token and
            // ends parsing, so the pattern can never match.
            if (c == '[') {
                const int close = part.indexOf(']', i);
                if (close < 0) {
                    t.kind = Token::Broken;
                    tokens.push_back(t);
                    break;
                }
                const QByteArray inner = part.mid(i + 1, close - i - 1);
                t.kind = inner.contains('-') ? Token::RangeClass : Token::Class;
                for (int n = 0; n < inner.size();) {
                    // A '-' at the start or end of the class text is taken as the character '-'
                    // itself.
                    if (n + 2 < inner.size() && inner[n + 1] == '-') {
                        for (int x = std::uint8_t(inner[n]); x <= std::uint8_t(inner[n + 2]); ++x)
                            t.allow(std::uint8_t(x));
                        n += 3;
                    } else {
                        t.allow(std::uint8_t(inner[n]));
                        ++n;
                    }
                }
                // The loop's ++i then steps past the ']', so a whole class is one token and takes
                // one position.
                i = close;
            } else if (c == '*') {
                t.kind = Token::Star;
            } else {
                t.kind = Token::Literal;
                t.allow(std::uint8_t(c));
            }
            tokens.push_back(t);
        }
        // Cached because scoring against characters 4-17 does not depend on the VIN.
        descriptorScore = score(kDescriptorLength);
    }

    // Whether the text matches the part before '|': position by position, a
    // trailing '*' matching the rest, and a pattern longer than the text only
    // when all it has left is one '*'.
    bool matches(const char* text, int length) const
    {
        // Example: "AB*" matches "ABXYZ" because its trailing '*' takes the rest. "AB*D" matches
        // "ABCD" because a '*' inside takes one character. "AB" matches any text starting with AB,
        // since characters past the pattern are not checked. "A*" matches "A", but "AB" does not
        // match "A".
        const int n = int(tokens.size());
        const int m = std::min(n, length);
        for (int k = 0; k < m; ++k) {
            const Token& t = tokens[k];
            if (t.kind == Token::Broken)
                return false;
            if (t.kind == Token::Star) {
                if (k == n - 1)
                    return true;
                continue;
            }
            if (!t.allows(std::uint8_t(text[k])))
                return false;
        }
        if (n <= length)
            return true;
        return n - length == 1 && tokens[length].kind == Token::Star;
    }

    // How specific the pattern is over the first `length` characters of a
    // matching text: a character counts 1, a class 0.8 (0.7 with a range),
    // '*' 0.5, divided by the positions compared.
    double score(int length) const
    {
        // Example: "A[BC]*" scores (1 + 0.8 + 0.5) / 3 = 0.767 over 14 characters, and 1 over one
        // character, where only the 'A' counts. Counting stops at the first Broken token or after
        // length tokens.
        double sum = 0;
        int positions = 0;
        for (const Token& t : tokens) {
            if (positions >= length || t.kind == Token::Broken)
                break;
            switch (t.kind) {
            case Token::Literal: sum += 1; break;
            case Token::Class: sum += 0.8; break;
            case Token::RangeClass: sum += 0.7; break;
            case Token::Star: sum += 0.5; break;
            case Token::Broken: break;
            }
            ++positions;
        }
        if (!positions)
            return -1; // nothing compared: no score
        return std::clamp(sum / positions, 0.0, 1.0);
    }

    // The confidence by which the best model pattern is chosen: every pattern
    // is held against characters 4-17 there, so a pattern with a '|' and five
    // characters before it can only score through a '*'.
    double modelConfidence(const char* descriptor) const
    {
        // Unlike confidence, this matches a bar pattern with other than five characters before the
        // '|' against characters 4-17 rather than against the plant character.
        if (!hasBar)
            return matches(descriptor, kDescriptorLength) ? descriptorScore : 0;
        if (fiveBeforeBar)
            return plantKey == '*' ? 0.8 : 0;
        return matches(descriptor, kDescriptorLength) ? score(kDescriptorLength) : 0;
    }

    // The confidence of the pattern for a VIN.
    double confidence(const char* descriptor, char plant) const
    {
        // Example: "ABCDE|*W" scores 1 when the 11th character is 'W' and 0 otherwise, while
        // "ABCDE|**" scores 0.8 for any VIN.
        if (!hasBar)
            return matches(descriptor, kDescriptorLength) ? descriptorScore : 0;
        // Patterns that also describe characters 10-17 are judged by the
        // plant character alone.
        if (fiveBeforeBar)
            return plantKey == '*' ? 0.8 : (plantKey && plantKey == plant ? 1 : 0);
        // Any other bar pattern has its first token tested against the plant character alone, so
        // "W|..." scores 1 and "[VW]|..." scores 0.8 when the plant character fits.
        const char text[1] = {plant};
        return matches(text, 1) ? score(1) : 0;
    }
};

// The first seven kinds index Impl::groups. Plant and Other rows count for their schema but are
// never grouped.
enum class Kind : std::uint8_t { Model, Make, Body, Fuel, SecondFuel, GvwrFrom, GvwrTo, Plant, Other };

// A pattern of a schema with the value it gives an element.
struct Row {
    int pattern = 0;          // index into the schema's patterns
    Kind kind = Kind::Other;
    int weight = 0;           // the element's weight
    // For a pattern row, this is the number of distinct year ranges its schema is used with; for a
    // derived make row, it is the number of uses.
    int multiplicity = 1;     // how often the pattern counts for its schema
    int order = 0;            // the order the database gives it within its schema
    bool derived = false;     // a make told by a model pattern (listed after all patterns)
    QString value;            // empty: none
    int attribute = 0;        // the raw attribute id, for the weight class
};

struct Schema {
    int id = 0;
    QString name;
    std::vector<Pattern> patterns;
    std::vector<Row> rows;
};

// found stays false for a WMI the database lacks. Such results are cached too, so the query runs
// once per WMI.
struct Manufacturer {
    bool found = false;
    QString make;
    QString name;
    QString vehicleType;
    struct Range {
        int schema;
        int from;
        int to; // inclusive; INT_MAX when open
    };
    // Each range names a schema usable for model years from through to.
    std::vector<Range> ranges;
};

struct Element {
    QString name;
    QString lookupTable;
    int weight = 0;
    // True when the element has no lookup table, or has one from usedLookupTables that does not
    // name vNCSA. Rows of other elements are dropped when a schema loads.
    bool used = false;
    Kind kind = Kind::Other;
};

// Its pointers aim into cached schemas, which stay in place for the Impl's lifetime because each
// Schema is heap-held and its vectors no longer change once it is loaded.
struct Candidate {
    const Row* row;
    const Pattern* pattern;
    const Schema* schema;
    int schemaIndex;
    int nameGroup; // schemas of the same name count as one
    double confidence;
};

// The leading integer of a text, as SQLite's CAST(x AS INTEGER) reads it.
int leadingInteger(const QString& text)
{
    // Example: " 123abc" gives 123, "-45" gives -45, "+7" gives 7, and "abc" or "" give 0. No more
    // digits are taken once the value reaches 100000000000, which keeps the 64-bit sum from
    // overflowing.
    const QString t = text.trimmed();
    int i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+'))
        negative = t[i++] == u'-';
    qint64 value = 0;
    for (; i < t.size() && t[i].isDigit() && value < 100000000000LL; ++i)
        value = value * 10 + (t[i].unicode() - '0');
    return int(negative ? -value : value);
}

// The upper weight bound of a weight class text such as
// "Class 2E: 6,001 - 7,000 lb (2,722 - 3,175 kg)": the figure before the first
// "lb". For the open top class ("33,001 lb and above") that is its lower bound.
std::optional<int> poundsOfClass(const QString& name)
{
    // Example: the text above gives 7000, and "Class 8: 33,001 lb and above" gives 33001. No "
    // lb", a " lb" at the very start, or no digits before it all give std::nullopt.
    const int lb = name.indexOf(QLatin1String(" lb"));
    if (lb <= 0)
        return std::nullopt;
    int start = lb;
    while (start > 0 && (name[start - 1].isDigit() || name[start - 1] == u','))
        --start;
    QString figure = name.mid(start, lb - start);
    figure.remove(u',');
    bool ok = false;
    const int pounds = figure.toInt(&ok);
    return ok ? std::optional<int>(pounds) : std::nullopt;
}

// Numbers the connection names, so each decoder gets a name of its own, whichever thread makes it.
QAtomicInt connectionCounter;

} // namespace

struct VpicDecoder::Impl {
    QString path;
    QString connection;
    QSqlDatabase db;

    QHash<int, Element> elements;
    // The weight of the element named Make, given to the make rows that model patterns derive; if
    // several elements carry that name, the last one read sets it.
    int makeWeight = 0;
    QHash<int, std::optional<int>> classPounds; // GVWR class id -> top weight

    QSqlQuery manufacturerQuery;
    QSqlQuery rangesQuery;
    QSqlQuery schemaQuery;
    QSqlQuery schemaUseQuery;
    QSqlQuery patternsQuery;
    QSqlQuery makesOfModelQuery;
    QHash<QString, std::optional<QSqlQuery>> lookupQueries; // per table; nullopt when unusable

    // Keyed by the 3- or 6-character WMI; unknown WMIs are kept too.
    QHash<QString, Manufacturer> manufacturers;
    QHash<int, Schema*> schemas;
    // Owns the schemas that the map above points into. Heap-holding keeps those pointers, and the
    // Candidates' pointers, valid as more schemas load.
    std::vector<std::unique_ptr<Schema>> schemaStore;
    QHash<int, QStringList> makesOfModel;
    QHash<QString, QHash<QString, QString>> lookupNames; // table -> attribute -> name

    // Every query is forward-only. A failed prepare, such as one on a missing table or column,
    // throws RazError with the path and the driver's message.
    QSqlQuery prepare(const QString& sql)
    {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.prepare(sql))
            throw RazError(QStringLiteral("The vPIC database %1 cannot be read: %2").arg(path, q.lastError().text()));
        return q;
    }

    void exec(QSqlQuery& q)
    {
        if (!q.exec())
            throw RazError(QStringLiteral("The vPIC database %1 cannot be read: %2").arg(path, q.lastError().text()));
    }

    void open(const QString& databasePath)
    {
        path = databasePath;
        // The file is checked before the connection is added, so a missing file leaves connection
        // empty and the constructor has nothing to remove.
        if (!QFileInfo(path).isFile())
            throw RazError(QStringLiteral("Unable to load the vPIC database %1: no such file.").arg(path));
        connection = QStringLiteral("raz-vpic-%1").arg(connectionCounter.fetchAndAddRelaxed(1));
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open())
            throw RazError(QStringLiteral("Unable to load the vPIC database %1: %2").arg(path, db.lastError().text()));
        {
            QSqlQuery pragma(db);
            pragma.exec(QStringLiteral("PRAGMA mmap_size=268435456"));
            pragma.exec(QStringLiteral("PRAGMA cache_size=-16000"));
        }
        // Elements load first, so a file with no Element rows throws before any other query is
        // prepared.
        loadElements();
        loadWeightClasses();
        // The WMI's newest row by CreatedOn wins, and of its makes, the first by rowid. The LEFT
        // JOINs let a WMI with no manufacturer, make or vehicle type still be found, with empty
        // names.
        manufacturerQuery = prepare(QStringLiteral(
            "SELECT m.Name, ma.Name, vt.Name FROM Wmi w "
            "LEFT JOIN Manufacturer m ON w.ManufacturerId = m.Id "
            "LEFT JOIN Wmi_Make wm ON w.Id = wm.WmiId "
            "LEFT JOIN Make ma ON wm.MakeId = ma.Id "
            "LEFT JOIN VehicleType vt ON w.VehicleTypeId = vt.Id "
            "WHERE w.Wmi = ? ORDER BY w.CreatedOn DESC, wm.rowid LIMIT 1"));
        rangesQuery = prepare(QStringLiteral(
            "SELECT wvs.VinSchemaId, wvs.YearFrom, wvs.YearTo FROM Wmi w "
            "JOIN Wmi_VinSchema wvs ON w.Id = wvs.WmiId WHERE w.Wmi = ?"));
        schemaQuery = prepare(QStringLiteral("SELECT Name FROM VinSchema WHERE Id = ?"));
        schemaUseQuery = prepare(QStringLiteral("SELECT YearFrom, YearTo FROM Wmi_VinSchema WHERE VinSchemaId = ?"));
        // ORDER BY rowid fixes the database order that Row::order and the last tie-break in
        // before() rely on.
        patternsQuery = prepare(QStringLiteral(
            "SELECT Keys, ElementId, AttributeId FROM Pattern WHERE VinSchemaId = ? ORDER BY rowid"));
        makesOfModelQuery = prepare(QStringLiteral(
            "SELECT ma.Name FROM Make_Model mm JOIN Make ma ON ma.Id = mm.MakeId WHERE mm.ModelId = ? ORDER BY mm.rowid"));
    }

    void loadElements()
    {
        QSqlQuery q = prepare(QStringLiteral("SELECT Id, Name, LookupTable, weight FROM Element"));
        exec(q);
        while (q.next()) {
            Element e;
            e.name = q.value(1).toString();
            e.lookupTable = q.value(2).toString();
            e.weight = q.value(3).toInt();
            e.used = e.lookupTable.isEmpty()
                || (usedLookupTables().contains(e.lookupTable) && !e.lookupTable.contains(QLatin1String("vNCSA")));
            static const QList<QPair<QLatin1String, Kind>> kinds{
                {QLatin1String("Model"), Kind::Model},
                {QLatin1String("Make"), Kind::Make},
                {QLatin1String("Body Class"), Kind::Body},
                {QLatin1String("Fuel Type - Primary"), Kind::Fuel},
                {QLatin1String("Fuel Type - Secondary"), Kind::SecondFuel},
                {QLatin1String("Gross Vehicle Weight Rating From"), Kind::GvwrFrom},
                {QLatin1String("Gross Vehicle Weight Rating To"), Kind::GvwrTo},
            };
            for (const auto& [name, kind] : kinds) {
                if (e.name == name)
                    e.kind = kind;
            }
            // Any other element whose name contains "plant", in any case, becomes a plant element.
            // The exact names above take precedence over this.
            if (e.kind == Kind::Other && e.name.contains(QLatin1String("plant"), Qt::CaseInsensitive))
                e.kind = Kind::Plant;
            if (e.kind == Kind::Make)
                makeWeight = e.weight;
            elements.insert(q.value(0).toInt(), e);
        }
        if (elements.isEmpty())
            throw RazError(QStringLiteral("The file %1 is not a vPIC database.").arg(path));
    }

    void loadWeightClasses()
    {
        QSqlQuery q = prepare(QStringLiteral("SELECT Id, Name, MaxRangeWeight FROM GrossVehicleWeightRating"));
        exec(q);
        while (q.next()) {
            const int id = q.value(0).toInt();
            const QString name = q.value(1).toString();
            std::optional<int> pounds = poundsOfClass(name);
            // The figure in the class name wins, and MaxRangeWeight is the fallback. A class with
            // neither is stored as std::nullopt, so the weight loop in decodePatterns can move on
            // to the next candidate.
            if (!pounds && !q.value(2).isNull())
                pounds = q.value(2).toInt();
            classPounds.insert(id, pounds);
        }
    }

    const Manufacturer& manufacturer(const QString& wmi)
    {
        auto it = manufacturers.find(wmi);
        if (it != manufacturers.end())
            return *it;
        Manufacturer m;
        manufacturerQuery.bindValue(0, wmi);
        exec(manufacturerQuery);
        if (manufacturerQuery.next()) {
            m.found = true;
            m.name = manufacturerQuery.value(0).toString();
            m.make = manufacturerQuery.value(1).toString();
            m.vehicleType = manufacturerQuery.value(2).toString();
        }
        // finish() frees the query so it can be bound and run again for the next new WMI.
        manufacturerQuery.finish();
        // Ranges are read only for a found WMI. A NULL YearTo becomes INT_MAX, so "year <= to"
        // holds for every later year.
        if (m.found) {
            rangesQuery.bindValue(0, wmi);
            exec(rangesQuery);
            while (rangesQuery.next()) {
                const QVariant to = rangesQuery.value(2);
                m.ranges.push_back({rangesQuery.value(0).toInt(), rangesQuery.value(1).toInt(),
                                    to.isNull() ? INT_MAX : to.toInt()});
            }
            rangesQuery.finish();
        }
        return *manufacturers.insert(wmi, m);
    }

    // The name a lookup table gives an attribute id, or the id itself.
    QString lookupName(const QString& table, const QString& attribute)
    {
        // Names are cached per table and attribute, misses included, so each pair costs at most
        // one query.
        auto& names = lookupNames[table];
        auto cached = names.constFind(attribute);
        if (cached != names.cend())
            return *cached;
        QString name;
        auto it = lookupQueries.find(table);
        if (it == lookupQueries.end()) {
            // The table name comes from the fixed list above, never from the data.
            QSqlQuery q(db);
            q.setForwardOnly(true);
            // The query is prepared once per table. A table outside the list, or one that does not
            // prepare, is remembered as nullopt, and its attributes stand as given.
            if (usedLookupTables().contains(table)
                && q.prepare(QStringLiteral("SELECT Name FROM \"%1\" WHERE Id = ?").arg(table)))
                it = lookupQueries.insert(table, std::move(q));
            else
                it = lookupQueries.insert(table, std::nullopt);
        }
        // Ids are integers: an attribute matches only in its canonical form.
        bool isInteger = false;
        const qlonglong id = attribute.toLongLong(&isInteger);
        // Example: "12" is looked up as 12, while "012", " 12" and "12a" are not looked up and
        // stand as they are. A failed query or one with no row also leaves the attribute.
        if (*it && isInteger && QString::number(id) == attribute) {
            QSqlQuery& q = **it;
            q.bindValue(0, id);
            if (q.exec() && q.next())
                name = q.value(0).toString();
            q.finish();
        }
        if (name.isEmpty())
            name = attribute;
        names.insert(attribute, name);
        return name;
    }

    // Cached per model id, an empty list included. The names come in Make_Model rowid order, and
    // each becomes one derived make row.
    const QStringList& makesOf(int modelId)
    {
        auto it = makesOfModel.constFind(modelId);
        if (it != makesOfModel.cend())
            return *it;
        QStringList makes;
        makesOfModelQuery.bindValue(0, modelId);
        exec(makesOfModelQuery);
        while (makesOfModelQuery.next())
            makes << makesOfModelQuery.value(0).toString();
        makesOfModelQuery.finish();
        return *makesOfModel.insert(modelId, makes);
    }

    const Schema* schema(int id)
    {
        if (Schema* s = schemas.value(id))
            return s;
        auto s = std::make_unique<Schema>();
        s->id = id;
        schemaQuery.bindValue(0, id);
        exec(schemaQuery);
        if (schemaQuery.next())
            s->name = schemaQuery.value(0).toString();
        schemaQuery.finish();

        // A pattern is listed once per distinct year range its schema is used
        // with, and its model's make once per use of the schema: that is how
        // often they count for the schema.
        int uses = 0;
        // Example: a schema used by three WMIs with ranges 2010-open, 2010-open and 2015-2020 has
        // 3 uses and 2 distinct ranges, so its pattern rows count 2 and its derived make rows
        // count 3 each. An open YearTo is stored as INT_MIN to set it apart from any real bound.
        QSet<QPair<int, int>> distinctRanges;
        schemaUseQuery.bindValue(0, id);
        exec(schemaUseQuery);
        while (schemaUseQuery.next()) {
            ++uses;
            const QVariant to = schemaUseQuery.value(1);
            distinctRanges.insert({schemaUseQuery.value(0).toInt(), to.isNull() ? INT_MIN : to.toInt()});
        }
        schemaUseQuery.finish();

        struct Raw {
            QByteArray keys;
            int element;
            QString attribute;
        };
        // All rows are read before any is processed. They are walked twice, and lookupName and
        // makesOf run queries of their own on the same connection.
        std::vector<Raw> raw;
        patternsQuery.bindValue(0, id);
        exec(patternsQuery);
        while (patternsQuery.next())
            raw.push_back({patternsQuery.value(0).toString().toLatin1(), patternsQuery.value(1).toInt(),
                           patternsQuery.value(2).toString()});
        patternsQuery.finish();

        QHash<QByteArray, int> patternIndex;
        // Rows with the same key text share one Pattern, parsed once. Rows keep its index rather
        // than its address, because emplace_back may move the vector.
        auto patternOf = [&](const QByteArray& keys) {
            auto it = patternIndex.constFind(keys);
            if (it != patternIndex.cend())
                return *it;
            s->patterns.emplace_back(keys);
            return *patternIndex.insert(keys, int(s->patterns.size() - 1));
        };

        int order = 0;
        for (const Raw& r : raw) {
            const auto e = elements.constFind(r.element);
            // Rows of elements missing from Element, or not used, are skipped, and order counts
            // only the rows kept.
            if (e == elements.cend() || !e->used)
                continue;
            Row row;
            row.pattern = patternOf(r.keys);
            row.kind = e->kind;
            row.weight = e->weight;
            row.multiplicity = int(distinctRanges.size());
            row.order = order++;
            row.attribute = leadingInteger(r.attribute);
            // Without a lookup table the attribute text is the value; otherwise it is the table's
            // name for the attribute, or the text itself when the table has none.
            row.value = e->lookupTable.isEmpty() ? r.attribute : lookupName(e->lookupTable, r.attribute);
            s->rows.push_back(std::move(row));
        }
        // Every model pattern also tells the make of its model.
        for (const Raw& r : raw) {
            const auto e = elements.constFind(r.element);
            if (e == elements.cend() || e->kind != Kind::Model)
                continue;
            // Each make of the model adds a derived row on the model pattern, with the Make
            // element's weight. order keeps counting, so these rows follow every ordinary row.
            // Whether the model element is used is not checked here.
            for (const QString& make : makesOf(leadingInteger(r.attribute))) {
                Row row;
                row.pattern = patternOf(r.keys);
                row.kind = Kind::Make;
                row.weight = makeWeight;
                row.multiplicity = uses;
                row.order = order++;
                row.derived = true;
                row.value = make;
                s->rows.push_back(std::move(row));
            }
        }
        Schema* raw_ptr = s.get();
        schemaStore.push_back(std::move(s));
        // The schema is cached only once fully built, so a query that throws leaves no half-made
        // schema behind.
        schemas.insert(id, raw_ptr);
        return raw_ptr;
    }

    // Orders candidates of one element best first: more matching patterns in
    // their schema, then higher confidence, then pattern text, then database
    // order. Of candidates with equal value, positions and schema the first
    // one stands for all.
    static void rank(std::vector<Candidate>& group, const std::vector<int>& schemaCounts)
    {
        // Sorting runs in two passes. The full sort by before() sets the order among ties; then
        // the stable sort puts higher element weight first, then a larger count for the schema
        // name group, then higher confidence.
        std::sort(group.begin(), group.end(), [](const Candidate& a, const Candidate& b) { return before(a, b); });
        std::stable_sort(group.begin(), group.end(), [&](const Candidate& a, const Candidate& b) {
            if (a.row->weight != b.row->weight)
                return a.row->weight > b.row->weight;
            const int ca = schemaCounts[a.nameGroup];
            const int cb = schemaCounts[b.nameGroup];
            if (ca != cb)
                return ca > cb;
            return a.confidence > b.confidence;
        });
        auto same = [](const Candidate& a, const Candidate& b) {
            return a.nameGroup == b.nameGroup && a.pattern->hasBar == b.pattern->hasBar
                && a.pattern->partLength == b.pattern->partLength && a.row->value == b.row->value;
        };
        // Duplicates are dropped in place, and the first of each set is kept. Pattern text is not
        // compared, so in one name group "A*" and "B*" both giving "Sedan" leave only the
        // higher-ranked one.
        auto end = group.begin();
        for (auto it = group.begin(); it != group.end(); ++it) {
            if (std::none_of(group.begin(), end, [&](const Candidate& kept) { return same(kept, *it); }))
                *end++ = *it;
        }
        group.erase(end, group.end());
    }

    static const Candidate* last(const std::vector<Candidate>& group)
    {
        // Walks up from the lowest-ranked end; a group whose values are all empty gives nullptr.
        for (auto it = group.rbegin(); it != group.rend(); ++it) {
            if (!it->row->value.isEmpty())
                return &*it;
        }
        return nullptr;
    }

    static QString lastValue(const std::vector<Candidate>& group)
    {
        const Candidate* c = last(group);
        return c ? c->row->value : QString();
    }

    // Per decoding, reused to spare allocations.
    std::vector<const Schema*> valid;
    std::vector<int> nameGroups;
    std::vector<std::vector<double>> confidences;
    std::vector<int> schemaCounts;
    // One group per grouped kind, indexed by int(Kind).
    std::array<std::vector<Candidate>, 7> groups;

    void decodePatterns(const QString& vin, int year, const Manufacturer& maker, VpicVehicle& v)
    {
        valid.clear();
        // A schema enters once even when several of the WMI's ranges hold the year.
        for (const auto& r : maker.ranges) {
            if (year >= r.from && year <= r.to
                && std::none_of(valid.begin(), valid.end(), [&](const Schema* s) { return s->id == r.schema; }))
                valid.push_back(schema(r.schema));
        }
        // Sorting by id makes the schema indexes, and so the ties in before(), independent of
        // range order.
        std::sort(valid.begin(), valid.end(), [](const Schema* a, const Schema* b) { return a->id < b->id; });
        // No schema for the year sets the NoPattern flag, and nothing further is decoded.
        if (valid.empty()) {
            v.status[VpicVehicle::NoPattern] = u'1';
            return;
        }
        // Schemas are told apart by name.
        const int n = int(valid.size());
        nameGroups.assign(n, 0);
        // Example: schemas named A, B, A get groups 0, 1, 0. A group is the index of the first
        // schema with that name, so a schemaCounts of size n can hold every group.
        for (int i = 0; i < n; ++i) {
            int g = i;
            for (int j = 0; j < i; ++j) {
                if (valid[j]->name == valid[i]->name) {
                    g = nameGroups[j];
                    break;
                }
            }
            nameGroups[i] = g;
        }

        // decode has already made sure the VIN is 17 VIN characters, so each Latin-1 byte is one
        // character and index 10 exists.
        const QByteArray latin = vin.toLatin1();
        const char* descriptor = latin.constData() + 3;
        const char plant = latin.at(10);

        // Each pattern is scored once; the best model pattern's schema decides
        // which plant patterns count.
        if (int(confidences.size()) < n)
            confidences.resize(n);
        // The first model row always becomes primary; later rows replace it only with a higher
        // model confidence or, at equal confidence, an earlier place by before().
        // primaryConfidence stays negative when the valid schemas have no model row.
        Candidate primary{};
        double primaryConfidence = -1;
        for (int si = 0; si < n; ++si) {
            const Schema* s = valid[si];
            std::vector<double>& conf = confidences[si];
            conf.resize(s->patterns.size());
            // Every pattern is scored once per decode, and all of its rows share that score.
            for (size_t pi = 0; pi < s->patterns.size(); ++pi)
                conf[pi] = s->patterns[pi].confidence(descriptor, plant);
            for (const Row& row : s->rows) {
                if (row.kind != Kind::Model)
                    continue;
                const Pattern& p = s->patterns[row.pattern];
                const Candidate c{&row, &p, s, si, nameGroups[si], conf[row.pattern]};
                const double mc = p.modelConfidence(descriptor);
                if (primaryConfidence < 0 || mc > primaryConfidence || (mc == primaryConfidence && before(c, primary))) {
                    primary = c;
                    primaryConfidence = mc;
                }
            }
        }

        schemaCounts.assign(n, 0);
        for (auto& g : groups)
            g.clear();
        bool any = false;
        for (int si = 0; si < n; ++si) {
            const Schema* s = valid[si];
            const std::vector<double>& conf = confidences[si];
            for (const Row& row : s->rows) {
                double c = conf[row.pattern];
                // A plant row keeps its confidence only in schemas named like the primary's
                // schema, and gets 0 in the others; with no primary, its confidence is halved.
                // Example: a five-before-bar plant pattern with a '*' key scores 0.8, halved to
                // 0.4, which is still above 0.3.
                if (row.kind == Kind::Plant) {
                    if (primaryConfidence >= 0)
                        c = s->name == primary.schema->name ? c : 0;
                    else
                        c *= 0.5;
                    if (!(c > 0.3))
                        continue;
                } else if (!(c > 0.5)) {
                    continue;
                }
                any = true;
                // Every kept row except model rows, plant rows included, adds its multiplicity to
                // its name group's count, which rank() prefers after weight.
                if (row.kind != Kind::Model)
                    schemaCounts[nameGroups[si]] += row.multiplicity;
                if (int(row.kind) < int(groups.size()))
                    groups[int(row.kind)].push_back({&row, &s->patterns[row.pattern], s, si, nameGroups[si], c});
            }
        }
        if (!any) {
            v.status[VpicVehicle::NoPattern] = u'1';
            return;
        }
        for (auto& g : groups)
            rank(g, schemaCounts);

        std::vector<Candidate>& model = groups[int(Kind::Model)];
        // The model alone is chosen by confidence first, with ties kept in rank order, and the
        // first non-empty value wins. The other elements take the last non-empty value in their
        // rank order.
        std::stable_sort(model.begin(), model.end(),
                         [](const Candidate& a, const Candidate& b) { return a.confidence > b.confidence; });
        for (const Candidate& c : model) {
            if (!c.row->value.isEmpty()) {
                v.model = c.row->value;
                break;
            }
        }
        // Where several candidates remain, the last in rank order stands, as
        // in the reference decoder.
        v.make = maker.make;
        // The manufacturer's make stands unless some make candidate, derived rows included, has a
        // value.
        if (const QString m = lastValue(groups[int(Kind::Make)]); !m.isEmpty())
            v.make = m;
        v.bodyClass = lastValue(groups[int(Kind::Body)]);
        v.fuelType = lastValue(groups[int(Kind::Fuel)]);
        const QString second = lastValue(groups[int(Kind::SecondFuel)]);
        // Example: "Gasoline" with a secondary "Electric" becomes "Hybrid". A single fuel, or two
        // fuels with no "electric" in either, stays as it is.
        if (!v.fuelType.isEmpty() && !second.isEmpty()
            && (v.fuelType.contains(QLatin1String("electric"), Qt::CaseInsensitive)
                || second.contains(QLatin1String("electric"), Qt::CaseInsensitive)))
            v.fuelType = QStringLiteral("Hybrid");

        // The class text comes from the From element; To only feeds the weight.
        const Candidate* from = last(groups[int(Kind::GvwrFrom)]);
        const Candidate* to = last(groups[int(Kind::GvwrTo)]);
        if (from)
            v.gvwrClass = from->row->value;
        // The weight is the top of the rated range: of its upper class when the
        // data gives one.
        for (const Candidate* c : {to, from}) {
            // To is tried before From. A class in classPounds with no figure sets an empty weight
            // and lets From try next; a class id missing from classPounds leaves the weight
            // untouched.
            if (c && classPounds.contains(c->row->attribute)) {
                v.weightPounds = classPounds.value(c->row->attribute);
                if (v.weightPounds)
                    break;
            }
        }
    }

    // Pattern text order, then the order the database lists the patterns in.
    static bool before(const Candidate& a, const Candidate& b)
    {
        // Used both for the pre-sort in rank() and for ties of the primary. The heavier element
        // comes first, then the lower sort key, then ordinary rows before derived rows, then the
        // lower schema index, then database order. Candidates equal on all of these compare as
        // neither before the other.
        if (a.row->weight != b.row->weight)
            return a.row->weight > b.row->weight;
        const int byKeys = a.pattern->sortKey.compare(b.pattern->sortKey);
        if (byKeys != 0)
            return byKeys < 0;
        if (a.row->derived != b.row->derived)
            return b.row->derived;
        if (a.schemaIndex != b.schemaIndex)
            return a.schemaIndex < b.schemaIndex;
        return a.row->order < b.row->order;
    }
};

VpicDecoder::VpicDecoder(const QString& databasePath) : d(std::make_unique<Impl>())
{
    // On a failed open, Impl is destroyed first, so no query or database handle is left on the
    // connection when removeDatabase runs, as Qt expects. The error is then rethrown.
    try {
        d->open(databasePath);
    } catch (...) {
        const QString connection = d->connection;
        d.reset();
        // Empty when open failed before the connection was added.
        if (!connection.isEmpty())
            QSqlDatabase::removeDatabase(connection);
        throw;
    }
}

VpicDecoder::~VpicDecoder()
{
    if (!d)
        return;
    // The same order as in the constructor: the queries and the handle go before the connection is
    // removed.
    const QString connection = d->connection;
    d.reset();
    QSqlDatabase::removeDatabase(connection);
}

QString VpicDecoder::databasePath() const
{
    return d->path;
}

QString VpicDecoder::corrected(const QString& vin)
{
    // I, O and Q, which VINs never use, become 1, 0 and 0 before the check character is computed
    // over the result.
    QString fixed = vin.trimmed().toUpper();
    fixed.replace(u'I', u'1');
    fixed.replace(u'O', u'0');
    fixed.replace(u'Q', u'0');
    const QChar check = vinCheckCharacter(fixed);
    // The ninth character is replaced by the computed check character whenever vinCheckCharacter
    // returns one.
    if (!check.isNull())
        fixed[8] = check;
    return fixed;
}

int VpicDecoder::modelYear(const QString& vin)
{
    if (vin.size() < 10)
        return 0;
    // A character outside Latin-1 becomes byte 0, which strchr finds at the terminator, hence the
    // !*code test.
    const char* code = std::strchr(kYearCodes, vin.at(9).toLatin1());
    if (!code || !*code || vin.at(9) == u'0')
        return 0;
    const int index = int(code - kYearCodes);
    // Example: 'R' is index 14, so it gives 1994 when the 7th character is a digit and 2024 when
    // it is a letter. 30 is taken off whenever the result lies more than one year past the current
    // year.
    int year = (vin.at(6).isDigit() ? 1980 : 2010) + index;
    if (year > Clock::today().year() + 1)
        year -= 30;
    return year;
}

VpicVehicle VpicDecoder::decode(const QString& vin, bool correct)
{
    VpicVehicle v;
    v.vin = vin;
    v.decodedVin = correct ? corrected(vin) : vin;
    const QString& work = v.decodedVin;

    // The length, character and check-digit flags judge the VIN as given, even when the corrected
    // copy is the one decoded.
    if (vin.size() != kVinLength)
        v.status[VpicVehicle::WrongLength] = u'1';
    if (!std::all_of(vin.cbegin(), vin.cend(), isVinCharacter))
        v.status[VpicVehicle::BadCharacter] = u'1';
    v.checkDigitPassed = vinCheckDigitPassed(vin);
    if (!v.checkDigitPassed)
        v.status[VpicVehicle::CheckDigit] = u'1';

    // Decoding stops with only those flags when the working copy is not 17 VIN characters, or when
    // its ninth character is neither a digit nor X.
    if (work.size() != kVinLength || !std::all_of(work.cbegin(), work.cend(), isVinCharacter))
        return v;
    const QChar check = work.at(8);
    if (!check.isDigit() && check != u'X')
        return v;

    v.year = modelYear(work);
    if (v.year == 0) {
        v.status[VpicVehicle::ModelYear] = u'1';
        return v;
    }
    QString wmi = work.left(3);
    // Example: a VIN starting "1G9" with "ABC" as characters 12-14 is looked up under the WMI
    // "1G9ABC".
    if (work.at(2) == u'9')
        wmi += work.mid(11, 3);
    const Manufacturer& maker = d->manufacturer(wmi);
    if (!maker.found) {
        v.status[VpicVehicle::UnknownManufacturer] = u'1';
        return v;
    }
    // The manufacturer name and vehicle type are set even when no pattern matches.
    v.manufacturer = maker.name;
    v.vehicleType = maker.vehicleType;
    d->decodePatterns(work, v.year, maker, v);
    return v;
}

} // namespace raz
