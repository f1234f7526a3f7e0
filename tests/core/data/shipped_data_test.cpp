// Consistency of the shipped schema dictionary and seed files in data/tbls.
// The dictionary module builds every table from these files, so an authoring
// slip here (a type code, a misspelt index field, a lookup group that a query
// names but nobody shipped) would only show up at run time on a dealer's PC.

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>

namespace {

// Seed folder path built from RAZ_SOURCE_DIR; file names are appended to it directly, so the
// trailing slash is required.
const QString kTbls = QStringLiteral(RAZ_SOURCE_DIR "/data/tbls/");

// One parsed seed-file line with its 1-based line number.
struct CsvRow {
    // Counts every text line, comments and blanks included, so a reported line number points at
    // the real line in the file.
    int line = 0;
    QStringList items;
};

struct CsvFile {
    QStringList header;
    QList<CsvRow> rows;
    // Every problem found while reading; a bad line is reported and skipped, so one file can
    // report many.
    QStringList errors; // "file:line: text"
};

// Reads comma text strictly: items separated by commas; an item holding blanks,
// commas or quotes must be quoted, with inner quotes doubled. An unquoted item
// with a blank in it would be split by the loader, so it is reported here.
QStringList splitCommaText(const QString& line, QString* error)
{
    // Returns an empty list both for an empty line and on any error; callers tell the two apart by
    // whether error was set.
    QStringList items;
    int i = 0;
    const int n = line.size();
    if (n == 0)
        return items;
    while (true) {
        QString item;
        // A quoted item runs to its closing quote, and a doubled quote inside stands for one quote
        // character, so "say ""hi""" yields say "hi".
        if (i < n && line[i] == u'"') {
            ++i;
            bool closed = false;
            while (i < n) {
                if (line[i] == u'"') {
                    if (i + 1 < n && line[i + 1] == u'"') {
                        item += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                item += line[i++];
            }
            if (!closed) {
                *error = QStringLiteral("unterminated quote");
                return {};
            }
            // After a closing quote only a comma or the line end may follow, so "x"y is rejected.
            if (i < n && line[i] != u',') {
                *error = QStringLiteral("text after closing quote");
                return {};
            }
        } else {
            // An unquoted item runs to the next comma or the line end and may hold no whitespace
            // or quote.
            int end = line.indexOf(u',', i);
            if (end < 0)
                end = n;
            item = line.mid(i, end - i);
            for (QChar c : item)
                if (c.isSpace() || c == u'"') {
                    *error = QStringLiteral("unquoted item with a blank or quote: ") + item;
                    return {};
                }
            i = end;
        }
        items << item;
        if (i >= n)
            break;
        // A comma that is the last character adds a trailing empty item, so "a," gives the two
        // items "a" and "".
        ++i; // comma
        if (i == n) {
            items << QString();
            break;
        }
    }
    return items;
}

// Only the first character is tested, so a line whose first item begins with one of these four
// characters is taken for a comment and skipped.
bool isComment(const QString& line)
{
    return line.startsWith(u'*') || line.startsWith(u'/') || line.startsWith(u'-') || line.startsWith(u'\'');
}

CsvFile parseCsv(const QString& name)
{
    CsvFile out;
    QFile f(kTbls + name);
    if (!f.open(QIODevice::ReadOnly)) {
        out.errors << name + QStringLiteral(": cannot open");
        return out;
    }
    // Splitting on \n and chopping a trailing \r per line makes LF and CRLF files read alike.
    const QString text = QString::fromUtf8(f.readAll());
    const QStringList lines = text.split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.isEmpty() || isComment(line))
            continue;
        QString error;
        const QStringList items = splitCommaText(line, &error);
        if (!error.isEmpty()) {
            out.errors << QStringLiteral("%1:%2: %3").arg(name).arg(i + 1).arg(error);
            continue;
        }
        // The first line that is not blank, not a comment and parses cleanly becomes the header; a
        // line that fails to parse is never taken as the header.
        if (out.header.isEmpty()) {
            out.header = items;
            continue;
        }
        // A row whose item count differs from the header is reported and dropped, so every kept
        // row is exactly as wide as the header and later code may index items by column position.
        if (items.size() != out.header.size()) {
            out.errors << QStringLiteral("%1:%2: %3 items, header has %4")
                              .arg(name).arg(i + 1).arg(items.size()).arg(out.header.size());
            continue;
        }
        out.rows.append({i + 1, items});
    }
    return out;
}

// Orders names ignoring case, so list comparisons below do not depend on file order or set
// iteration order.
void sortCaseInsensitive(QStringList& list)
{
    std::sort(list.begin(), list.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
}

// Each file is parsed once per test program; the ZIP table is large.
const CsvFile& readCsv(const QString& name)
{
    // The cache lives for the whole program and is keyed by file name; returned references stay
    // valid because std::map never moves its elements on insertion.
    static std::map<QString, CsvFile> cache;
    auto it = cache.find(name);
    if (it == cache.end())
        it = cache.emplace(name, parseCsv(name)).first;
    return it->second;
}

QString errorsText(const QStringList& errors)
{
    // Only the first 30 problems are joined, keeping a failure message readable when a whole file
    // goes wrong.
    return errors.mid(0, 30).join(u'\n');
}

// --- the dictionary as data -------------------------------------------------

struct TableRow {
    QString name;     // logical name, selects field rows
    QString idea;     // file name, e.g. Regt.db
    QString alias;
    // One upper-case letter or empty; it selects which variant-specific field rows belong to this
    // table.
    QString variants;
    // File name without its extension, e.g. Regt.db gives Regt; seed files are matched to tables
    // by this base.
    QString base() const { return idea.section(u'.', 0, 0); }
};

struct FieldRow {
    int line = 0;
    QString table;
    QString idea;
    QString description;
    int order = 0;
    QString name;
    QString type;
    int len = 0;
    QString variants;
    QString encryption;
    // Rows whose Field Idea starts with an underscore describe indexes, not columns: for them type
    // holds option letters, description the semicolon-separated field names, and name the index
    // name.
    bool isIndex() const { return idea.startsWith(u'_'); }
    bool inVariant(QChar v) const { return variants.isEmpty() || variants.contains(v); }
};

// The only type codes a column may carry; code 1 is the one type that takes a size.
const QSet<int> kTypeCodes = {1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 14, 15, 16};

class Dictionary : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The parsed files are copied into heap objects that the suite owns and frees in
        // TearDownTestSuite. Reading items by fixed position relies on each header being wide
        // enough, which FilesParseWithTheExpectedHeaders checks; rows already match their header
        // width.
        s_tablesCsv = new CsvFile(readCsv(QStringLiteral("ddTables.csv")));
        s_fieldsCsv = new CsvFile(readCsv(QStringLiteral("ddFields.csv")));
        s_tables = new QList<TableRow>;
        s_fields = new QList<FieldRow>;
        for (const CsvRow& r : s_tablesCsv->rows)
            s_tables->append({r.items[0], r.items[1], r.items[2], r.items[3]});
        for (const CsvRow& r : s_fieldsCsv->rows) {
            FieldRow f;
            f.line = r.line;
            f.table = r.items[0];
            f.idea = r.items[1];
            f.description = r.items[2];
            // Item 3 (Hint) and items 9 to 12 (the parse columns) are not read here.
            f.order = r.items[4].toInt();
            f.name = r.items[5];
            f.type = r.items[6];
            f.len = r.items[7].toInt();
            f.variants = r.items[8];
            f.encryption = r.items[13];
            s_fields->append(f);
        }
    }
    static void TearDownTestSuite()
    {
        delete s_tablesCsv;
        delete s_fieldsCsv;
        delete s_tables;
        delete s_fields;
    }

    // The field rows (not index rows) of one physical table, in table order.
    static QList<FieldRow> fieldsOf(const TableRow& t, bool indexes = false)
    {
        QList<FieldRow> out;
        // Only the table's first variant letter counts. A field row without variant letters
        // belongs to every table of that name; one with letters belongs only if it lists this
        // letter, and never to a table without a variant. For a table with variant B, a row marked
        // "AB" is kept and one marked "A" dropped.
        const QChar v = t.variants.isEmpty() ? QChar() : t.variants[0];
        for (const FieldRow& f : *s_fields) {
            if (f.table.compare(t.name, Qt::CaseInsensitive) != 0 || f.isIndex() != indexes)
                continue;
            if (!f.variants.isEmpty() && (v.isNull() || !f.variants.contains(v)))
                continue;
            out << f;
        }
        // Sorts by DbOrder and then by name; stable_sort keeps file order for rows equal in both.
        std::stable_sort(out.begin(), out.end(), [](const FieldRow& a, const FieldRow& b) {
            return a.order != b.order ? a.order < b.order : a.name < b.name;
        });
        return out;
    }
    // Matches the file name ignoring case and returns the first table that has it.
    static std::optional<TableRow> tableByIdea(const QString& idea)
    {
        for (const TableRow& t : *s_tables)
            if (t.idea.compare(idea, Qt::CaseInsensitive) == 0)
                return t;
        return std::nullopt;
    }
    // Looks a column up by table file name and field name, both ignoring case; index rows are
    // never found because fieldsOf is called without indexes.
    static std::optional<FieldRow> field(const QString& idea, const QString& name)
    {
        const auto t = tableByIdea(idea);
        if (!t)
            return std::nullopt;
        for (const FieldRow& f : fieldsOf(*t))
            if (f.name.compare(name, Qt::CaseInsensitive) == 0)
                return f;
        return std::nullopt;
    }

    // Shared by every test of this suite and of Seeds, which derives from it; null until
    // SetUpTestSuite runs.
    static CsvFile* s_tablesCsv;
    static CsvFile* s_fieldsCsv;
    static QList<TableRow>* s_tables;
    static QList<FieldRow>* s_fields;
};
CsvFile* Dictionary::s_tablesCsv = nullptr;
CsvFile* Dictionary::s_fieldsCsv = nullptr;
QList<TableRow>* Dictionary::s_tables = nullptr;
QList<FieldRow>* Dictionary::s_fields = nullptr;

TEST(CommaText, SplitsQuotedAndRejectsBlanksInUnquotedItems)
{
    QString error;
    // Covers a plain item, a quoted blank, an empty item, doubled quotes and a trailing comma
    // giving a final empty item.
    EXPECT_EQ(splitCommaText(QStringLiteral(R"(a,"b c",,"say ""hi""",)"), &error),
              QStringList({"a", "b c", "", "say \"hi\"", ""}));
    EXPECT_TRUE(error.isEmpty());
    // Each must set an error: an unquoted blank, a quote never closed, and text after a closing
    // quote.
    for (const char* bad : {"a,b c", "\"open", "\"x\"y,z"}) {
        error.clear();
        splitCommaText(QString::fromLatin1(bad), &error);
        EXPECT_FALSE(error.isEmpty()) << bad;
    }
}

TEST_F(Dictionary, FilesParseWithTheExpectedHeaders)
{
    EXPECT_TRUE(s_tablesCsv->errors.isEmpty()) << errorsText(s_tablesCsv->errors).toStdString();
    EXPECT_TRUE(s_fieldsCsv->errors.isEmpty()) << errorsText(s_fieldsCsv->errors).toStdString();
    // Headers are compared exactly because SetUpTestSuite reads items by position.
    EXPECT_EQ(s_tablesCsv->header,
              QStringList({"TableName", "Table Idea", "Alias", "DBRecordVariants", "File Name", "MigrationSQL"}));
    EXPECT_EQ(s_fieldsCsv->header,
              QStringList({"TableName", "Field Idea", "Description", "Hint", "DbOrder", "DbFieldName",
                           "DbFieldType", "DbFieldLen", "DbRecordVariants", "ParseSNum", "ParseFNum",
                           "ParseFName", "ParseFtype", "Encryption"}));
    // A floor on the table count catches a truncated or mostly unparsed dictionary.
    EXPECT_GT(s_tables->size(), 30);
}

TEST_F(Dictionary, TableRowsAreWellFormed)
{
    QStringList problems;
    QSet<QString> ideas;
    for (const TableRow& t : *s_tables) {
        if (t.name.isEmpty() || t.name.size() > 20) // ddFields.TableName is string 20
            problems << t.idea + ": bad TableName";
        if (!t.idea.endsWith(QStringLiteral(".db"), Qt::CaseInsensitive) || t.idea.size() > 40)
            problems << t.idea + ": Table Idea must be a .db file name of at most 40 characters";
        if (!QStringList({"TBLS", "DATA", "COMPANY", "BASE"}).contains(t.alias))
            problems << t.idea + ": unknown alias " + t.alias;
        // One upper-case letter or nothing, in line with fieldsOf, which only uses the first
        // letter.
        if (!QRegularExpression(QStringLiteral("^[A-Z]?$")).match(t.variants).hasMatch())
            problems << t.idea + ": variants must be one upper-case letter or empty";
        // File names are compared lower-cased, so Regt.db and REGT.DB count as the same table.
        if (ideas.contains(t.idea.toLower()))
            problems << t.idea + ": listed twice";
        ideas.insert(t.idea.toLower());
        if (fieldsOf(t).isEmpty())
            problems << t.idea + ": has no fields";
    }
    // Tables sharing a TableName must be told apart by their variant letters.
    QHash<QString, QSet<QString>> variantsByName;
    for (const TableRow& t : *s_tables) {
        // Keyed by lower-cased name; an empty variant counts as a value too, so two same-named
        // tables without letters collide.
        QSet<QString>& seen = variantsByName[t.name.toLower()];
        if (seen.contains(t.variants))
            problems << t.idea + ": shares TableName and variant with another table";
        seen.insert(t.variants);
    }
    EXPECT_TRUE(problems.isEmpty()) << errorsText(problems).toStdString();
}

TEST_F(Dictionary, FieldRowsAreWellFormed)
{
    QSet<QString> names;
    // Joins the variant letters of all tables sharing a name, e.g. two tables with A and B give
    // "AB"; a field variant outside that string matches no table.
    QHash<QString, QString> variantLetters;
    for (const TableRow& t : *s_tables) {
        names.insert(t.name.toLower());
        variantLetters[t.name.toLower()] += t.variants;
    }
    QStringList problems;
    QSet<QString> ideas;
    QSet<QString> fieldNames;
    QSet<QString> orders;
    for (const FieldRow& f : *s_fields) {
        const QString where = QStringLiteral("ddFields.csv:%1 %2.%3: ").arg(f.line).arg(f.table, f.idea);
        if (!names.contains(f.table.toLower()))
            problems << where + "TableName not in ddTables";
        // Field Idea and DbFieldName must each be unique within a TableName, compared ignoring
        // case; the pair joined with "|" forms the set key.
        const QString key = f.table.toLower() + u'|' + f.idea.toLower();
        if (ideas.contains(key))
            problems << where + "duplicate (TableName, Field Idea)";
        ideas.insert(key);
        const QString nameKey = f.table.toLower() + u'|' + f.name.toLower();
        if (fieldNames.contains(nameKey))
            problems << where + "duplicate (TableName, DbFieldName)";
        fieldNames.insert(nameKey);
        if (f.name.isEmpty() || f.name.size() > 25 || f.description.size() > 200)
            problems << where + "name or description too long";
        for (QChar v : f.variants)
            if (!variantLetters.value(f.table.toLower()).contains(v))
                problems << where + "variant " + v + " used by no table";
        // The flag is either empty or exactly Y; lower-case y is reported.
        if (f.encryption != QString() && f.encryption != QStringLiteral("Y"))
            problems << where + "Encryption must be empty or Y";
        // Index rows stop here, since their name, type and size columns mean other things; the
        // identifier, type-code and order checks apply to columns only.
        if (f.isIndex())
            continue;
        if (!QRegularExpression(QStringLiteral("^[A-Za-z][A-Za-z0-9_]*$")).match(f.name).hasMatch())
            problems << where + "field name is not an identifier";
        bool ok = false;
        const int type = f.type.toInt(&ok);
        if (!ok || !kTypeCodes.contains(type))
            problems << where + "invalid type code " + f.type;
        else if (type == 1 && (f.len < 1 || f.len > 255))
            problems << where + "string field needs a size from 1 to 255";
        else if (type != 1 && f.len != 0)
            problems << where + "only string fields have a size";
        // The key leaves out variant letters, so DbOrder must be positive and unique across all
        // rows of a TableName, even rows that belong to different variants.
        const QString orderKey = f.table.toLower() + u'|' + QString::number(f.order);
        if (f.order < 1 || orders.contains(orderKey))
            problems << where + "DbOrder missing or repeated";
        orders.insert(orderKey);
    }
    EXPECT_TRUE(problems.isEmpty()) << errorsText(problems).toStdString();
}

TEST_F(Dictionary, IndexRowsNameExistingFieldsOfEveryTableTheyApplyTo)
{
    QStringList problems;
    for (const TableRow& t : *s_tables) {
        const QList<FieldRow> fields = fieldsOf(t);
        QSet<QString> fieldNames;
        for (const FieldRow& f : fields)
            fieldNames.insert(f.name.toLower());
        int primaries = 0;
        QSet<QString> indexNames;
        for (const FieldRow& ix : fieldsOf(t, true)) {
            const QString where = t.idea + u' ' + ix.idea + QStringLiteral(": ");
            // Option letters come from PUDCE; P marks the primary index, of which a table may have
            // at most one.
            if (!QRegularExpression(QStringLiteral("^[PUDCE]*$")).match(ix.type).hasMatch())
                problems << where + "option letters must be from PUDCE";
            if (ix.type.contains(u'P'))
                ++primaries;
            if (ix.name.isEmpty() || indexNames.contains(ix.name.toLower()))
                problems << where + "index name empty or repeated";
            indexNames.insert(ix.name.toLower());
            // Each semicolon-separated name, trimmed and ignoring case, must be a column of this
            // same table variant, so an index row shared by several variants must name fields
            // present in all of them.
            const QStringList list = ix.description.split(u';');
            for (const QString& name : list)
                if (!fieldNames.contains(name.trimmed().toLower()))
                    problems << where + "names missing field '" + name + "'";
        }
        if (primaries > 1)
            problems << t.idea + ": more than one primary index";
    }
    EXPECT_TRUE(problems.isEmpty()) << errorsText(problems).toStdString();
}

TEST_F(Dictionary, EncryptedColumnsAreExactlyTheIdentifierColumns)
{
    // The columns expected to carry Encryption Y in the registration-layout tables; the inquiry
    // tables use the shorter list below.
    const QStringList regt = {"Own1Character", "Own2Character", "Lease1Character", "Lease2Character",
                              "Own1ID", "Own2ID", "OwnA1Suffix", "OwnA2Suffix"};
    const QStringList inquiry = {"OwnDL1", "Lien4Status"};
    struct Case {
        const char* idea;
        QStringList encrypted;
    };
    const Case cases[] = {{"Regt.db", regt}, {"RegtPg.db", regt}, {"RegtComm.db", regt},
                          {"RegtImport.db", regt}, {"Defaults.db", regt}, {"Inquiry.db", inquiry},
                          {"inqArc.db", inquiry}};
    for (const Case& c : cases) {
        const auto t = tableByIdea(QString::fromLatin1(c.idea));
        ASSERT_TRUE(t) << c.idea;
        QStringList flagged;
        // Only column rows are read, so an index row carrying Y is not counted here.
        for (const FieldRow& f : fieldsOf(*t))
            if (f.encryption == QStringLiteral("Y")) {
                flagged << f.name;
                // Ciphertext is Base64 of whole blocks: a short string column would cut it.
                EXPECT_EQ(f.type, QStringLiteral("16")) << c.idea << ' ' << f.name.toStdString();
            }
        QStringList want = c.encrypted;
        sortCaseInsensitive(flagged);
        sortCaseInsensitive(want);
        // Both lists are sorted ignoring case so the comparison does not depend on field order.
        EXPECT_EQ(flagged.join(u',').toStdString(), want.join(u',').toStdString()) << c.idea;
    }
    // Rows carried across a rebuild look the flag up by column name alone, so a
    // name must not be encrypted in one table and plain in another.
    QHash<QString, QSet<QString>> flagsByName;
    // Collects every Encryption value per lower-cased column name across all tables; an empty flag
    // and Y together make a set of size 2.
    for (const FieldRow& f : *s_fields)
        if (!f.isIndex())
            flagsByName[f.name.toLower()].insert(f.encryption);
    for (auto it = flagsByName.cbegin(); it != flagsByName.cend(); ++it)
        EXPECT_EQ(it.value().size(), 1) << it.key().toStdString() << " is encrypted in one table only";
}

TEST_F(Dictionary, TransactionLayoutsKeepTheirFixedSizesAndTypes)
{
    struct Case {
        const char* idea;
        const char* field;
        const char* type;
        int len;
    };
    // A table of columns whose size or type is easy to get wrong because the
    // column carries a meaning other than its name.
    const Case cases[] = {
        {"Regt.db", "Control", "1", 8},          {"Regt.db", "Lien1MiddleName", "7", 0},
        {"Regt.db", "Lien1Amount", "9", 0},      {"Regt.db", "Own1LastName", "1", 45},
        {"Regt.db", "OwnCounty", "1", 22},       {"Regt.db", "PlateTagCode", "1", 2},
        {"Regt.db", "Id", "3", 0},               {"Regt.db", "CompanyId", "2", 0},
        {"Regt.db", "Section9", "16", 0},        {"Regt.db", "Msg10", "1", 80},
        {"Regt.db", "MOXL5", "1", 45},           {"Regt.db", "VehOdom", "3", 0},
        {"RegtImport.db", "Lease1Id", "1", 50},  {"Defaults.db", "MOXL3", "1", 45},
        {"Inquiry.db", "Reference", "1", 30},    {"Inquiry.db", "Lien3Amt", "9", 0},
        {"inqArc.db", "Cond10", "1", 35},        {"Company.db", "CompM1", "1", 8},
        {"STATIONS.DB", "IvStationIdCode", "14", 0}, {"STATIONS.DB", "Name", "1", 35},
        {"Owner2.DB", "UID", "1", 10},           {"AIPostStatus.DB", "ErrorMessage", "16", 0},
        {"AdpGroups.DB", "GroupCode", "14", 0},  {"AIPostTmpltDtl.DB", "Amount1", "1", 30},
        {"AIPostTmpltDtl.DB", "Amount2", "3", 0},
    };
    for (const Case& c : cases) {
        const auto f = field(QString::fromLatin1(c.idea), QString::fromLatin1(c.field));
        // ASSERT stops the test at the first missing column, so f is never dereferenced empty.
        ASSERT_TRUE(f) << c.idea << ' ' << c.field;
        EXPECT_EQ(f->type, QString::fromLatin1(c.type)) << c.idea << ' ' << c.field;
        EXPECT_EQ(f->len, c.len) << c.idea << ' ' << c.field;
    }
    // The archive, scratch, staging and template tables share the working layout.
    const auto regt = tableByIdea(QStringLiteral("Regt.db"));
    ASSERT_TRUE(regt);
    QStringList columns;
    for (const FieldRow& f : fieldsOf(*regt))
        columns << f.name;
    // A floor on the column count keeps the comparison from passing on two nearly empty layouts.
    EXPECT_GT(columns.size(), 250);
    for (const char* idea : {"RegtPg.db", "RegtComm.db", "RegtImport.db", "Defaults.db"}) {
        QStringList other;
        // Each related table must list the same column names in the same DbOrder sequence as
        // Regt.db.
        for (const FieldRow& f : fieldsOf(*tableByIdea(QString::fromLatin1(idea))))
            other << f.name;
        EXPECT_EQ(other.join(u',').toStdString(), columns.join(u',').toStdString()) << idea;
    }
    // The owner search scratch table is a subset of the owner table.
    const auto owner = tableByIdea(QStringLiteral("Owner.db"));
    const auto owner2 = tableByIdea(QStringLiteral("Owner2.DB"));
    ASSERT_TRUE(owner && owner2);
    QStringList scratch;
    for (const FieldRow& f : fieldsOf(*owner2))
        scratch << f.name;
    // The names are compared in DbOrder sequence, so both the members and their order are fixed.
    EXPECT_EQ(scratch.join(u',').toStdString(), "ID,Name,ResAddress1,ResAddress2,ResCity,UID,ResState,ResZIP,OwnerType,License");
    EXPECT_GT(fieldsOf(*owner).size(), 30);
}

// --- seed files ---------------------------------------------------------------

// One lookup row: the columns the program's queries name.
struct LookupRow {
    int line = 0;
    // Filled from lookup.csv by position: item 0 group, 1 code, 2 description, 3 sort order, 4
    // flag1 and 6 flag3.
    QString group, code, description, flag1, flag3;
    int sortOrder = 0;
};

class Seeds : public Dictionary {
protected:
    static void SetUpTestSuite()
    {
        Dictionary::SetUpTestSuite();
        // The lookup file is held through the readCsv cache, so s_lookupCsv is not owned and not
        // deleted; only s_lookup is.
        s_lookupCsv = &readCsv(QStringLiteral("lookup.csv"));
        s_lookup = new QList<LookupRow>;
        for (const CsvRow& r : s_lookupCsv->rows)
            s_lookup->append({r.line, r.items[0], r.items[1], r.items[2], r.items[4], r.items[6], r.items[3].toInt()});
    }
    static void TearDownTestSuite()
    {
        delete s_lookup;
        // The base teardown runs last, after the subclass drops its own data.
        Dictionary::TearDownTestSuite();
    }
    // Group names match case-sensitively and rows keep file order.
    static QList<LookupRow> group(const QString& name)
    {
        QList<LookupRow> out;
        for (const LookupRow& r : *s_lookup)
            if (r.group == name)
                out << r;
        return out;
    }
    // A later row with the same code replaces an earlier one in the map, so duplicates vanish
    // here; checks that must see duplicates use group instead.
    static QMap<QString, QString> codes(const QString& name)
    {
        QMap<QString, QString> out;
        for (const LookupRow& r : group(name))
            out.insert(r.code, r.description);
        return out;
    }

    static const CsvFile* s_lookupCsv;
    static QList<LookupRow>* s_lookup;
};
const CsvFile* Seeds::s_lookupCsv = nullptr;
QList<LookupRow>* Seeds::s_lookup = nullptr;

TEST_F(Seeds, EverySeedFileFitsItsTable)
{
    // Seeds are named after the table's file name; the loader finds them by that exact name.
    const QSet<QString> intended = {"lookup", "zipcodes", "PlateTypes", "Make"};
    QSet<QString> seeded;
    QStringList problems;
    const QStringList files = QDir(kTbls).entryList({QStringLiteral("*.csv")}, QDir::Files);
    for (const QString& file : files) {
        // The text before the first dot is compared case-sensitively with each table's base; when
        // several tables share a base, the last one listed wins.
        const QString base = file.section(u'.', 0, 0);
        if (base == QStringLiteral("ddTables") || base == QStringLiteral("ddFields"))
            continue;
        std::optional<TableRow> table;
        for (const TableRow& t : *s_tables)
            if (t.base() == base)
                table = t;
        if (!table) {
            problems << file + ": no table has this file name";
            continue;
        }
        seeded.insert(base);
        const CsvFile& csv = readCsv(file);
        problems << csv.errors;
        QHash<QString, FieldRow> byName;
        for (const FieldRow& f : fieldsOf(*table))
            byName.insert(f.name.toLower(), f);
        QList<std::optional<FieldRow>> columns;
        for (const QString& h : csv.header) {
            const auto it = byName.constFind(h.toLower());
            // Each header must name a column of that table, ignoring case, and type 14 columns
            // count as not loadable. An unknown header still gets an empty slot, so column
            // positions stay aligned with row items.
            if (it == byName.constEnd() || it->type == QStringLiteral("14"))
                problems << file + ": header names no loadable field: " + h;
            columns << (it == byName.constEnd() ? std::nullopt : std::optional<FieldRow>(*it));
        }
        // Values must fit their columns, and primary keys must be unique.
        QStringList keyFields;
        // Key fields come from the primary index; if several index rows carried P the last would
        // win, and with none the duplicate-key check is skipped.
        for (const FieldRow& ix : fieldsOf(*table, true))
            if (ix.type.contains(u'P'))
                keyFields = ix.description.split(u';');
        QList<bool> isKey;
        for (const auto& c : columns)
            isKey << (c && keyFields.contains(c->name, Qt::CaseInsensitive));
        QSet<QString> keys;
        for (const CsvRow& row : csv.rows) {
            QStringList key;
            for (int i = 0; i < columns.size(); ++i) {
                if (!columns[i])
                    continue;
                const QString& v = row.items[i];
                const int type = columns[i]->type.toInt();
                bool ok = true;
                // Types 2 and 3 must parse as integers when not empty, and type 1 must not exceed
                // its size; other types are not checked.
                if ((type == 2 || type == 3) && !v.isEmpty())
                    v.toInt(&ok);
                if ((type == 1 && v.size() > columns[i]->len) || !ok)
                    problems << QStringLiteral("%1:%2 %3: '%4' does not fit (type %5, size %6)")
                                    .arg(file).arg(row.line).arg(columns[i]->name, v, columns[i]->type)
                                    .arg(columns[i]->len);
                if (isKey[i])
                    key << v;
            }
            // The key joins the key-column values with "|" in header order, e.g. values A and 01
            // give A|01.
            const QString k = key.join(u'|');
            if (!keyFields.isEmpty() && keys.contains(k))
                problems << QStringLiteral("%1:%2: duplicate key %3").arg(file).arg(row.line).arg(k);
            keys.insert(k);
        }
    }
    EXPECT_TRUE(problems.isEmpty()) << errorsText(problems).toStdString();
    // The matched seeds are compared as a sorted list, so the message shows which file is missing
    // or extra.
    QStringList got(seeded.begin(), seeded.end()), want(intended.begin(), intended.end());
    sortCaseInsensitive(got);
    sortCaseInsensitive(want);
    EXPECT_EQ(got.join(u',').toStdString(), want.join(u',').toStdString());
}

TEST_F(Seeds, LookupHasEveryGroupTheProgramAsksFor)
{
    ASSERT_TRUE(s_lookupCsv->errors.isEmpty()) << errorsText(s_lookupCsv->errors).toStdString();
    for (const char* name : {"BODY", "TRANSTYPE", "TRANSTYPES", "TRANSTYPES1", "TRANSTYPES2", "COTYPE", "ZIPOVER",
                             "COUNTYCODE", "STATECODE", "VEHCOLOR", "PLATETYPE", "INQREASONS", "FUEL", "VEHTYPE"})
        EXPECT_FALSE(group(QString::fromLatin1(name)).isEmpty()) << name;
}

TEST_F(Seeds, LookupCodesFitTheRegistrationColumnsTheyFill)
{
    // Code lookups by description return the first match, so descriptions must be
    // unique too; and each code must fit the column the list fills.
    struct Case {
        const char* group;
        const char* idea;
        const char* column;
    };
    // Each case ties a lookup group to the column its codes fill; that column's size bounds every
    // code's length.
    const Case cases[] = {
        {"TRANSTYPES", "Regt.db", "PlateTagCode"},  {"COUNTYCODE", "Regt.db", "SafetyInspCode"},
        {"COUNTYCODE", "Regt.db", "RepPlateType"},  {"STATECODE", "Regt.db", "VehCylinders"},
        {"VEHCOLOR", "Regt.db", "VehColor"},        {"BODY", "Regt.db", "VehBody"},
        {"VEHTYPE", "Regt.db", "VehType"},          {"FUEL", "Regt.db", "VehFuel"},
        {"PLATETYPE", "Regt.db", "PrevVehGrossWeight"}, {"ODOMSTATUS", "Regt.db", "VehOdomStatus"},
        {"INQREASONS", "Inquiry.db", "PlateReq"},   {"COTYPE", "Company.db", "CompType"},
    };
    for (const Case& c : cases) {
        const auto column = field(QString::fromLatin1(c.idea), QString::fromLatin1(c.column));
        ASSERT_TRUE(column) << c.column;
        const QList<LookupRow> rows = group(QString::fromLatin1(c.group));
        ASSERT_FALSE(rows.isEmpty()) << c.group;
        QSet<QString> codesSeen, descriptions;
        for (const LookupRow& r : rows) {
            // Every row of a listed group needs both a code and a description, since the lookup
            // returns one for the other.
            EXPECT_FALSE(r.code.isEmpty() || r.description.isEmpty()) << c.group << " line " << r.line;
            EXPECT_LE(r.code.size(), column->len) << c.group << ' ' << r.code.toStdString();
            EXPECT_FALSE(codesSeen.contains(r.code)) << c.group << " repeats " << r.code.toStdString();
            EXPECT_FALSE(descriptions.contains(r.description)) << c.group << " repeats " << r.description.toStdString();
            codesSeen.insert(r.code);
            descriptions.insert(r.description);
        }
    }
    // Descriptions land in the 45-character status/description columns.
    for (const char* name : {"TRANSTYPES", "INQREASONS"})
        for (const LookupRow& r : group(QString::fromLatin1(name)))
            EXPECT_LE(r.description.size(), 45) << name << ' ' << r.code.toStdString();
}

TEST_F(Seeds, IndianaHasItsNinetyTwoCountiesNumberedAlphabetically)
{
    const QList<LookupRow> counties = group(QStringLiteral("COUNTYCODE"));
    // ASSERT on the count keeps the loop below from running against a short list.
    ASSERT_EQ(counties.size(), 92);
    QString previous;
    for (int i = 0; i < counties.size(); ++i) {
        // Codes must run 01 to 92 in file order, two digits with a leading zero, e.g. the fifth
        // row is "05".
        EXPECT_EQ(counties[i].code, QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0')));
        // The BMV files St. Joseph under "Saint".
        QString sortName = counties[i].description;
        sortName.replace(QStringLiteral("ST. "), QStringLiteral("SAINT "));
        // The comparison is strict, so a repeated name also fails; the empty starting value lets
        // the first row pass.
        EXPECT_LT(previous, sortName) << "out of order: " << sortName.toStdString();
        previous = sortName;
    }
    const QMap<QString, QString> byCode = codes(QStringLiteral("COUNTYCODE"));
    EXPECT_EQ(byCode.value("01"), QStringLiteral("ADAMS"));
    EXPECT_EQ(byCode.value("45"), QStringLiteral("LAKE"));
    EXPECT_EQ(byCode.value("49"), QStringLiteral("MARION"));
    EXPECT_EQ(byCode.value("71"), QStringLiteral("ST. JOSEPH"));
    EXPECT_EQ(byCode.value("92"), QStringLiteral("WHITLEY"));

    const QMap<QString, QString> states = codes(QStringLiteral("STATECODE"));
    // Each of these codes must be present; extra codes in the group are allowed.
    const QStringList us = QStringLiteral(
        "AL AK AZ AR CA CO CT DE DC FL GA HI ID IL IN IA KS KY LA ME MD MA MI MN MS MO MT NE NV NH NJ NM NY NC ND OH "
        "OK OR PA RI SC SD TN TX UT VT VA WA WV WI WY PR GU VI AS MP").split(u' ');
    for (const QString& code : us)
        EXPECT_TRUE(states.contains(code)) << code.toStdString();
    EXPECT_EQ(states.value("IN"), QStringLiteral("INDIANA"));
}

TEST_F(Seeds, TransactionKindsAgreeAcrossTheirLists)
{
    const QList<LookupRow> kinds = group(QStringLiteral("TRANSTYPE"));
    QMap<QString, QString> all;
    QStringList standard, zur;
    for (const LookupRow& r : kinds) {
        all.insert(r.code, r.description);
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[CBVFILRSWMNP]*$")).match(r.flag1).hasMatch()) << r.line;
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[IW]*$")).match(r.flag3).hasMatch()) << r.line;
        if (r.flag1.contains(u'C'))
            standard << r.code;
        if (r.flag1.contains(u'P'))
            zur << r.code;
    }
    for (const char* code : {"N", "T", "W", "WR", "TR", "L", "LS", "LP", "LO", "LR", "S", "SR", "D", "MC", "MU", "AC"})
        EXPECT_TRUE(all.contains(QString::fromLatin1(code))) << code;
    // The counts of the transaction count report are labelled by these descriptions.
    EXPECT_EQ(all.value("N"), QStringLiteral("NEW ISSUE"));
    EXPECT_EQ(all.value("LR"), QStringLiteral("DUPLICATE TITLE"));
    EXPECT_EQ(all.value("MU"), QStringLiteral("AMEND CUSTOMER"));
    // TRANSTYPES must hold exactly the same code-to-description pairs as TRANSTYPE.
    EXPECT_EQ(codes(QStringLiteral("TRANSTYPES")), all);
    QStringList got1, got2;
    for (const LookupRow& r : group(QStringLiteral("TRANSTYPES1"))) {
        got1 << r.code;
        EXPECT_EQ(r.description, all.value(r.code)) << r.line;
    }
    for (const LookupRow& r : group(QStringLiteral("TRANSTYPES2"))) {
        got2 << r.code;
        EXPECT_EQ(r.description, all.value(r.code)) << r.line;
    }
    // TRANSTYPES1 and TRANSTYPES2 must list the C and P codes in the same order as TRANSTYPE.
    EXPECT_EQ(got1.join(u',').toStdString(), standard.join(u',').toStdString());
    EXPECT_EQ(got2.join(u',').toStdString(), zur.join(u',').toStdString());
    // The new-transaction query defaults to company type L; it must offer something.
    EXPECT_FALSE(standard.isEmpty());

    // Company types: the sort order is the type number, the position in CBVFILRSWMNP.
    const QString letters = QStringLiteral("CBVFILRSWMNP");
    const QList<LookupRow> types = group(QStringLiteral("COTYPE"));
    ASSERT_EQ(types.size(), letters.size());
    for (const LookupRow& r : types)
        EXPECT_EQ(letters.indexOf(r.code) + 1, r.sortOrder) << r.code.toStdString();

    // Plate types: the lookup group mirrors the plate type table.
    const CsvFile& plates = readCsv(QStringLiteral("PlateTypes.csv"));
    QMap<QString, QString> plateTable;
    for (const CsvRow& r : plates.rows) {
        plateTable.insert(r.items[0], r.items[1]);
        // The third plate type column must read exactly TRUE or FALSE.
        EXPECT_TRUE(r.items[2] == QStringLiteral("TRUE") || r.items[2] == QStringLiteral("FALSE")) << r.line;
    }
    // The PLATETYPE group must equal the plate table's code-to-name pairs, with nothing extra on
    // either side.
    EXPECT_EQ(codes(QStringLiteral("PLATETYPE")), plateTable);
}

TEST_F(Seeds, EveryMakeTheVinExplosionFillsIsOnTheMakeList)
{
    // The Make combo list reads the Make table: a decoded VIN's make code must be
    // one of its rows, or the entry window refuses the make it just filled in.
    const CsvFile& makes = readCsv(QStringLiteral("Make.csv"));
    ASSERT_TRUE(makes.errors.isEmpty()) << errorsText(makes.errors).toStdString();
    ASSERT_EQ(makes.header, QStringList({"ShortName", "FullName"}));
    QMap<QString, QString> makeTable;
    for (const CsvRow& r : makes.rows)
        makeTable.insert(r.items[0], r.items[1]);
    const QList<LookupRow> decoded = group(QStringLiteral("VINMAKE"));
    ASSERT_FALSE(decoded.isEmpty());
    for (const LookupRow& r : decoded) {
        // flag1 holds the make's short name, which must be a Make row whose full name equals the
        // description.
        ASSERT_TRUE(makeTable.contains(r.flag1)) << "VINMAKE line " << r.line << ": " << r.flag1.toStdString();
        EXPECT_EQ(makeTable.value(r.flag1), r.description) << r.flag1.toStdString();
    }
}

TEST_F(Seeds, ZipCodesCoverIndianaWithCountyNumbersAndShortNames)
{
    const CsvFile& zipCsv = readCsv(QStringLiteral("zipcodes.csv"));
    ASSERT_TRUE(zipCsv.errors.isEmpty()) << errorsText(zipCsv.errors).toStdString();
    ASSERT_EQ(zipCsv.header, QStringList({"ZipCode", "City", "State", "County", "ZipSeq"}));
    const QMap<QString, QString> counties = codes(QStringLiteral("COUNTYCODE"));
    const QMap<QString, QString> shortNames = codes(QStringLiteral("ZIPOVER"));
    const auto cityColumn = field(QStringLiteral("Regt.db"), QStringLiteral("OwnCity"));
    ASSERT_TRUE(cityColumn);
    QSet<QString> countiesWithZip;
    QHash<QString, QStringList> byZip;
    QStringList problems;
    int indiana = 0;
    // ZIP codes must be exactly five digits.
    const QRegularExpression fiveDigits(QStringLiteral("^\\d{5}$"));
    for (const CsvRow& r : zipCsv.rows) {
        const QString& zip = r.items[0];
        const QString& city = r.items[1];
        if (!fiveDigits.match(zip).hasMatch())
            problems << QStringLiteral("line %1: bad ZIP %2").arg(r.line).arg(zip);
        if (r.items[2] == QStringLiteral("IN")) {
            ++indiana;
            if (!counties.contains(r.items[3]))
                problems << QStringLiteral("line %1: Indiana county %2 is no county number").arg(r.line).arg(r.items[3]);
            countiesWithZip.insert(r.items[3]);
        }
        // A city too long for the registration needs its short name.
        if (city.size() > cityColumn->len && !shortNames.contains(zip))
            problems << QStringLiteral("line %1: %2 needs a ZIPOVER short name").arg(r.line).arg(city);
        // Items are appended, not replaced, so a ZIP listed twice gives a list longer than 5,
        // which the spot checks below catch for the ZIPs they name.
        byZip[zip] << r.items;
    }
    EXPECT_TRUE(problems.isEmpty()) << errorsText(problems).toStdString();
    // At least 900 Indiana rows and every one of the 92 counties guard against a truncated file.
    EXPECT_GT(indiana, 900);
    EXPECT_EQ(countiesWithZip.size(), 92);
    // Each short name must belong to a ZIP in the file and must itself fit the city column.
    for (auto it = shortNames.cbegin(); it != shortNames.cend(); ++it) {
        EXPECT_TRUE(byZip.contains(it.key())) << "ZIPOVER for unknown ZIP " << it.key().toStdString();
        EXPECT_LE(it.value().size(), cityColumn->len) << it.key().toStdString();
    }
    struct Known {
        const char* zip;
        const char* city;
        const char* county;
    };
    for (const Known& k : {Known{"46204", "INDIANAPOLIS", "49"}, Known{"46601", "SOUTH BEND", "71"},
                           Known{"46802", "FORT WAYNE", "02"}, Known{"47708", "EVANSVILLE", "82"},
                           Known{"46320", "HAMMOND", "45"}}) {
        const QStringList row = byZip.value(QString::fromLatin1(k.zip));
        // ASSERT on five items means the ZIP appears exactly once before its columns are read.
        ASSERT_EQ(row.size(), 5) << k.zip;
        EXPECT_EQ(row[1], QString::fromLatin1(k.city));
        EXPECT_EQ(row[2], QStringLiteral("IN"));
        EXPECT_EQ(row[3], QString::fromLatin1(k.county));
    }
    EXPECT_EQ(shortNames.value("47876"), QStringLiteral("ST MARY OF THE WOODS"));
}

} // namespace

