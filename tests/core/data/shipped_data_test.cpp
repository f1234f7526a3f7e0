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

const QString kTbls = QStringLiteral(RAZ_SOURCE_DIR "/data/tbls/");

// One parsed seed-file line with its 1-based line number.
struct CsvRow {
    int line = 0;
    QStringList items;
};

struct CsvFile {
    QStringList header;
    QList<CsvRow> rows;
    QStringList errors; // "file:line: text"
};

// Reads comma text strictly: items separated by commas; an item holding blanks,
// commas or quotes must be quoted, with inner quotes doubled. An unquoted item
// with a blank in it would be split by the loader, so it is reported here.
QStringList splitCommaText(const QString& line, QString* error)
{
    QStringList items;
    int i = 0;
    const int n = line.size();
    if (n == 0)
        return items;
    while (true) {
        QString item;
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
            if (i < n && line[i] != u',') {
                *error = QStringLiteral("text after closing quote");
                return {};
            }
        } else {
            while (i < n && line[i] != u',') {
                if (line[i].isSpace() || line[i] == u'"') {
                    *error = QStringLiteral("unquoted item with a blank or quote: ") + line.mid(i - item.size());
                    return {};
                }
                item += line[i++];
            }
        }
        items << item;
        if (i >= n)
            break;
        ++i; // comma
        if (i == n) {
            items << QString();
            break;
        }
    }
    return items;
}

bool isComment(const QString& line)
{
    return line.startsWith(u'*') || line.startsWith(u'/') || line.startsWith(u'-') || line.startsWith(u'\'');
}

CsvFile readCsv(const QString& name)
{
    CsvFile out;
    QFile f(kTbls + name);
    if (!f.open(QIODevice::ReadOnly)) {
        out.errors << name + QStringLiteral(": cannot open");
        return out;
    }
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
        if (out.header.isEmpty()) {
            out.header = items;
            continue;
        }
        if (items.size() != out.header.size()) {
            out.errors << QStringLiteral("%1:%2: %3 items, header has %4")
                              .arg(name).arg(i + 1).arg(items.size()).arg(out.header.size());
            continue;
        }
        out.rows.append({i + 1, items});
    }
    return out;
}

QString errorsText(const QStringList& errors)
{
    return errors.mid(0, 30).join(u'\n');
}

// --- the dictionary as data -------------------------------------------------

struct TableRow {
    QString name;     // logical name, selects field rows
    QString idea;     // file name, e.g. Regt.db
    QString alias;
    QString variants;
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
    bool isIndex() const { return idea.startsWith(u'_'); }
    bool inVariant(QChar v) const { return variants.isEmpty() || variants.contains(v); }
};

const QSet<int> kTypeCodes = {1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 14, 15, 16};

class Dictionary : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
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
        const QChar v = t.variants.isEmpty() ? QChar() : t.variants[0];
        for (const FieldRow& f : *s_fields) {
            if (f.table.compare(t.name, Qt::CaseInsensitive) != 0 || f.isIndex() != indexes)
                continue;
            if (!f.variants.isEmpty() && (v.isNull() || !f.variants.contains(v)))
                continue;
            out << f;
        }
        std::stable_sort(out.begin(), out.end(), [](const FieldRow& a, const FieldRow& b) {
            return a.order != b.order ? a.order < b.order : a.name < b.name;
        });
        return out;
    }
    static std::optional<TableRow> tableByIdea(const QString& idea)
    {
        for (const TableRow& t : *s_tables)
            if (t.idea.compare(idea, Qt::CaseInsensitive) == 0)
                return t;
        return std::nullopt;
    }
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
    EXPECT_EQ(splitCommaText(QStringLiteral(R"(a,"b c",,"say ""hi""",)"), &error),
              QStringList({"a", "b c", "", "say \"hi\"", ""}));
    EXPECT_TRUE(error.isEmpty());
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
    EXPECT_EQ(s_tablesCsv->header,
              QStringList({"TableName", "Table Idea", "Alias", "DBRecordVariants", "File Name", "MigrationSQL"}));
    EXPECT_EQ(s_fieldsCsv->header,
              QStringList({"TableName", "Field Idea", "Description", "Hint", "DbOrder", "DbFieldName",
                           "DbFieldType", "DbFieldLen", "DbRecordVariants", "ParseSNum", "ParseFNum",
                           "ParseFName", "ParseFtype", "Encryption"}));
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
        if (!QRegularExpression(QStringLiteral("^[A-Z]?$")).match(t.variants).hasMatch())
            problems << t.idea + ": variants must be one upper-case letter or empty";
        if (ideas.contains(t.idea.toLower()))
            problems << t.idea + ": listed twice";
        ideas.insert(t.idea.toLower());
        if (fieldsOf(t).isEmpty())
            problems << t.idea + ": has no fields";
    }
    // Tables sharing a TableName must be told apart by their variant letters.
    QHash<QString, QSet<QString>> variantsByName;
    for (const TableRow& t : *s_tables) {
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
        if (f.encryption != QString() && f.encryption != QStringLiteral("Y"))
            problems << where + "Encryption must be empty or Y";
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
            if (!QRegularExpression(QStringLiteral("^[PUDCE]*$")).match(ix.type).hasMatch())
                problems << where + "option letters must be from PUDCE";
            if (ix.type.contains(u'P'))
                ++primaries;
            if (ix.name.isEmpty() || indexNames.contains(ix.name.toLower()))
                problems << where + "index name empty or repeated";
            indexNames.insert(ix.name.toLower());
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
        for (const FieldRow& f : fieldsOf(*t))
            if (f.encryption == QStringLiteral("Y")) {
                flagged << f.name;
                // Ciphertext is Base64 of whole blocks: a short string column would cut it.
                EXPECT_EQ(f.type, QStringLiteral("16")) << c.idea << ' ' << f.name.toStdString();
            }
        QStringList want = c.encrypted;
        std::sort(flagged.begin(), flagged.end(), [](const QString& a, const QString& b) {
            return a.compare(b, Qt::CaseInsensitive) < 0;
        });
        std::sort(want.begin(), want.end(), [](const QString& a, const QString& b) {
            return a.compare(b, Qt::CaseInsensitive) < 0;
        });
        EXPECT_EQ(flagged.join(u',').toStdString(), want.join(u',').toStdString()) << c.idea;
    }
    // Rows carried across a rebuild look the flag up by column name alone, so a
    // name must not be encrypted in one table and plain in another.
    QHash<QString, QSet<QString>> flagsByName;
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
    EXPECT_GT(columns.size(), 250);
    for (const char* idea : {"RegtPg.db", "RegtComm.db", "RegtImport.db", "Defaults.db"}) {
        QStringList other;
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
    EXPECT_EQ(scratch.join(u',').toStdString(), "ID,Name,ResAddress1,ResAddress2,ResCity,UID,ResState,ResZIP,OwnerType,License");
    EXPECT_GT(fieldsOf(*owner).size(), 30);
}

} // namespace
