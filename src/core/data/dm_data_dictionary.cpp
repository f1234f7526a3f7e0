/*
 * Keeps the tables described in the dictionary in step with the SQLite databases of each folder.
 * startUp() sets the cebDMD passphrase, rebuilds ddFields and ddTables from their seed or update
 * CSV files when needed, runs the one-time migration when its ini file is present, and then checks
 * the company and base tables. checkAlias() attaches one folder and records its table definitions
 * and the update files. It then passes each dictionary table of that alias to checkTable(), which
 * chooses a mode and rebuilds the table through a "temp" table renamed into place. While m_oneTime
 * is set, checkTable() builds only missing tables that the ini supplies select statements for,
 * bound to the current company key.
 */
#include "data/dm_data_dictionary.h"

#include "app/prompt.h"
#include "app/raz_error.h"
#include "app/zazavizavidivav.h"
#include "data/cdv_enc_base.h"
#include "app/comma_text.h"
#include "data/database.h"
#include "data/file_ops.h"
#include "data/migration_sql_file.h"
#include "data/row_carrier.h"
#include "data/sql_transaction.h"
#include "data/sql_translator.h"
#include "data/table_builder.h"
#include "maintenance/ini_statement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlQuery>

namespace raz {

namespace {

// Each constructor sets this and only the destructor of that same module clears it, so current()
// returns the last module built while it lives.
TdmDataDictionary* g_current = nullptr;

// This is the scratch table that every rebuild fills before renaming it over the real one; any
// earlier temp is dropped first.
const QString kTemp = QStringLiteral("temp");
// oneTimeValue returns this marker for a missing or blank ini entry, and callers compare against
// it instead of against an empty string.
const QString kNotAvailable = QStringLiteral("Section or Key is not available");

// Detaches a folder's database when the check of that folder ends, also on failure.
class SchemaScope {
public:
    // schemaForFolder gives the schema name of the folder's database. The destructor releases it
    // and swallows any exception, because a destructor must not throw.
    explicit SchemaScope(const QString& folder) : m_schema(TDatabase::instance().schemaForFolder(folder)) {}
    ~SchemaScope()
    {
        try {
            TDatabase::instance().release(m_schema);
        } catch (...) {
            // Nothing more to undo: the attachment goes with the connection.
        }
    }
    const QString& schema() const { return m_schema; }
    // Copying is disabled so that each schema is released exactly once.
    SchemaScope(const SchemaScope&) = delete;
    SchemaScope& operator=(const SchemaScope&) = delete;

private:
    QString m_schema;
};

bool isIdentifier(const QString& name)
{
    // Only plain ASCII identifiers pass, because these names are pasted into SQL text: "CompanyId"
    // passes, while "Company Id" and "1st" fail.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(name).hasMatch();
}

bool sameFolder(const QString& a, const QString& b)
{
    // Both folders are normalized before comparison, so any difference that normalizeFolder
    // removes does not count.
    return TDatabase::normalizeFolder(a) == TDatabase::normalizeFolder(b);
}

QList<TFieldDef> defsOf(const QList<TDictField>& fields)
{
    QList<TFieldDef> defs;
    for (const TDictField& f : fields) {
        // An Unknown type comes from a DbFieldType that is not a valid code. Throwing here happens
        // before any change is made, and checkAlias catches the error for this table only.
        if (f.type == TFieldType::Unknown)
            throw RazError(QStringLiteral("Field %1 has an unknown field type code").arg(f.dbFieldName));
        defs << f.def();
    }
    return defs;
}

bool hasColumn(const QList<TDatabase::Column>& columns, const QString& name)
{
    for (const auto& c : columns)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// A statement of MigrationSQL.txt may name its table without the extension;
// the translator qualifies only table file names, so the bare name is given
// its extension back.
QString withTableFileName(QString statement, const QString& name, const QString& fileName)
{
    // The bare name matches only after FROM or JOIN, and only when no dot, word character or quote
    // follows it. So "from Regt where" becomes "from Regt.db where", while "from Regt.db" and
    // "from Regt2" stay as they are.
    const QRegularExpression bare(QStringLiteral("(\\b(?:from|join)\\s+)%1\\b(?![.\\w\"])").arg(QRegularExpression::escape(name)),
                                  QRegularExpression::CaseInsensitiveOption);
    // "\1" puts back the original FROM or JOIN keyword and its spacing.
    statement.replace(bare, QStringLiteral("\\1") + fileName);
    return statement;
}

void requireSelect(const QString& statement)
{
    // The test looks only at the start of the statement, after optional whitespace, and ignores
    // case.
    static const QRegularExpression select(QStringLiteral("^\\s*select\\b"), QRegularExpression::CaseInsensitiveOption);
    if (!select.match(statement).hasMatch())
        throw RazError(QStringLiteral("Only a select statement can choose the rows to carry across: ") + statement);
}

void showFailure(const QString& folder, const QString& table, const QString& error)
{
    // The message reads "Migration of table failed: ( folder ) table: error".
    Prompt::current().error(QStringLiteral("Migration of table failed: ( ") + folder + QStringLiteral(" ) ") + table
                            + QStringLiteral(": ") + error);
}

} // namespace

// TBLS and COMMONTBLS both map to the tables folder. COMPANY has no entry, so folderOfAlias falls
// back to the current company's folder for it.
TdmDataDictionary::TdmDataDictionary(QObject* parent) : QObject(parent), m_cebDMD(std::make_unique<TCDVEncBase>())
{
    const auto& a = app();
    m_aliases.insert(QStringLiteral("TBLS"), a.TblsPath());
    m_aliases.insert(QStringLiteral("DATA"), a.DataPath());
    m_aliases.insert(QStringLiteral("COMMONTBLS"), a.TblsPath());
    m_aliases.insert(QStringLiteral("BASE"), a.BasePath());
    g_current = this;
}

TdmDataDictionary::~TdmDataDictionary()
{
    if (g_current == this)
        g_current = nullptr;
}

TdmDataDictionary* TdmDataDictionary::current()
{
    return g_current;
}

QString TdmDataDictionary::companyFolder(const QVariant& id)
{
    // Id 3 gives DataPath + "Company 3/"; no separator is added between DataPath and "Company".
    return app().DataPath() + QStringLiteral("Company ") + id.toString() + QLatin1Char('/');
}

int TdmDataDictionary::currentCompanyNumber()
{
    const int n = app().ActiveCompanyId();
    // Ids of 0, 1 and below all become 1.
    return n < 2 ? 1 : n;
}

QString TdmDataDictionary::folderOfAlias(const QString& alias) const
{
    // The alias is trimmed and upper-cased before lookup, so " data " finds DATA.
    const auto it = m_aliases.constFind(alias.trimmed().toUpper());
    return it != m_aliases.cend() ? *it : companyFolder(currentCompanyNumber());
}

void TdmDataDictionary::startUp()
{
    auto& a = app();
    // The passphrase is set only when the encryption upgrade is recorded as "Successful";
    // otherwise it is left unset here.
    if (a.EncUpgrade() == QLatin1String("Successful"))
        m_cebDMD->setPassphrase(a.EncryptionPassphrase());
    // The engine's private and network folders of the old database layer have
    // no counterpart: SQLite keeps its locks in each database file.
    m_dictSchema = TDatabase::instance().schemaForFolder(a.TblsPath());
    // ddFields is loaded first, with its primary index. Each of the two tables is rebuilt only
    // when loadDictionaryTable finds a reason to.
    loadDictionaryTable(QStringLiteral("ddFields.csv"), TDictionarySchema::ddFieldsFields(), {TDictionarySchema::ddFieldsPrimary()});
    loadDictionaryTable(QStringLiteral("ddTables.csv"), TDictionarySchema::ddTablesFields(), {});

    const QString ini = findFileNoCase(a.DataRoot(), QStringLiteral("OneTimeMigrationSQL.Ini"));
    if (!ini.isEmpty()) {
        // A failed run resets m_oneTime, so the readDictionary call and the DATA check below then
        // run in normal mode.
        try {
            runOneTimeMigration(ini);
        } catch (const RazError& e) {
            m_oneTime.reset();
            Prompt::current().error(e.text());
        }
        // The common data comes across in the same mode; then the file is done with.
        readDictionary();
        // While m_oneTime is still set, this DATA check builds the missing DATA tables from the
        // old installation too. The reset below returns every later check to normal mode.
        checkAlias(QStringLiteral("DATA"), a.DataPath());
        m_oneTime.reset();
        try {
            const QFileInfo info(ini);
            // Renaming the ini to "old_" plus its name stops the migration from repeating at the
            // next start-up; a failed rename is only reported.
            moveFileReplacing(ini, info.dir().filePath(QStringLiteral("old_") + info.fileName()));
        } catch (const RazError& e) {
            Prompt::current().error(e.text());
        }
    }
    CheckCompanyDBs();
    CheckBaseDBs();
}

QString TdmDataDictionary::columnsTextOf(const TDictTable& table, const QList<TFieldDef>& defs)
{
    // The key is the same as the dictionary's layout key: lower-case TableName, a unit separator,
    // then the upper-case variants.
    const QString key = table.tableName.toLower() + QLatin1Char('\x1f') + table.variants.toUpper();
    auto it = m_columnsText.find(key);
    if (it == m_columnsText.end())
        it = m_columnsText.insert(key, TTableBuilder::columnsText(defs));
    return *it;
}

void TdmDataDictionary::readDictionary()
{
    // The cached column texts come from the dictionary, so they are cleared before it is read
    // again.
    m_columnsText.clear();
    auto& db = TDatabase::instance();
    if (m_dictSchema.isEmpty())
        m_dictSchema = db.schemaForFolder(app().TblsPath());
    // When either table is missing, the dictionary becomes empty and later checks find no tables
    // to handle.
    if (db.tableExists(m_dictSchema, QStringLiteral("ddTables")) && db.tableExists(m_dictSchema, QStringLiteral("ddFields")))
        m_dict.load(m_dictSchema);
    else
        m_dict = TDictionarySchema();
}

void TdmDataDictionary::loadDictionaryTable(const QString& fileName, const QList<TFieldDef>& fields,
                                            const QList<TDictIndex>& indexes)
{
    auto& db = TDatabase::instance();
    const auto& a = app();
    // completeBaseName turns "ddFields.csv" into "ddFields".
    const QString table = QFileInfo(fileName).completeBaseName();
    const QString update = findFileNoCase(a.UpdatesPath(), fileName);
    const bool exists = db.tableExists(m_dictSchema, table);
    // The rebuild is skipped only when there is no update file, the table exists, and its columns
    // still match the fixed structure.
    if (update.isEmpty() && exists && !TTableBuilder::structureDiffers(db.columns(m_dictSchema, table), fields))
        return;
    try {
        QString seed = findFileNoCase(a.TblsPath(), fileName);
        if (seed.isEmpty())
            seed = a.TblsPath() + fileName;
        if (!update.isEmpty()) {
            // The update becomes the seed, so a later rebuild starts from it too.
            QFile::remove(seed);
            // QFile::copy does not overwrite an existing file, which is why the seed is removed
            // first.
            if (!QFile::copy(update, seed))
                throw RazError(QStringLiteral("Unable to copy %1 to %2").arg(update, seed));
        }
        TSqlTransaction tx;
        db.dropTable(m_dictSchema, kTemp);
        TTableBuilder::createTable(m_dictSchema, kTemp, fields);
        TTableBuilder::createIndexes(m_dictSchema, kTemp, indexes, fields);
        const TSeedLoader::Result loaded = TSeedLoader::load(seed, m_dictSchema, kTemp);
        // When the table does not exist yet, the load result is not checked, and the new table is
        // put in place whatever it holds.
        if (loaded.missing && exists)
            return; // keeps the dictionary there is (the transaction rolls back)
        // The indexes of temp are dropped before the rename and created again under the final
        // table name.
        db.dropTable(m_dictSchema, table);
        TTableBuilder::dropIndexes(m_dictSchema, kTemp);
        db.renameTable(m_dictSchema, kTemp, table);
        TTableBuilder::createIndexes(m_dictSchema, table, indexes, fields);
        tx.commit();
        // The update file is retired only after the commit, so a failed load leaves it in place
        // for the next start-up.
        if (!update.isEmpty())
            retireUpdateFile(update);
    } catch (const RazError& e) {
        // A failure is only reported; start-up goes on with the next dictionary table.
        showFailure(a.TblsPath(), table, e.text());
    }
}

void TdmDataDictionary::CheckCompanyDBs()
{
    readDictionary();
    const auto& a = app();
    checkAlias(QStringLiteral("DATA"), folderOfAlias(QStringLiteral("DATA")));
    // The data folder is attached only inside this block, so its schema is released before the
    // company folders are checked.
    QVariantList ids;
    {
        auto& db = TDatabase::instance();
        SchemaScope data(a.DataPath());
        if (db.tableExists(data.schema(), QStringLiteral("Company"))) {
            QSqlQuery q = db.exec(QStringLiteral("SELECT Id FROM %1.\"Company\" WHERE Id IS NOT NULL ORDER BY Id").arg(data.schema()));
            while (q.next())
                ids << q.value(0);
        }
    }
    // With no company rows, the current company's folder is checked instead. The base folder is
    // checked with the COMPANY alias in every case.
    if (ids.isEmpty())
        checkAlias(QStringLiteral("COMPANY"), companyFolder(currentCompanyNumber()));
    for (const QVariant& id : ids)
        checkAlias(QStringLiteral("COMPANY"), companyFolder(id));
    checkAlias(QStringLiteral("COMPANY"), a.BasePath());
}

void TdmDataDictionary::CheckBaseDBs()
{
    readDictionary();
    checkAlias(QStringLiteral("TBLS"), folderOfAlias(QStringLiteral("TBLS")));
}

void TdmDataDictionary::checkAlias(const QString& alias, const QString& folder)
{
    // When createFolder returns false, the folder is skipped without a message.
    if (!ZAZAVizavidivav::createFolder(folder))
        return;
    SchemaScope scope(folder);
    // One look at the folder's tables and at the updates folder serves every table.
    m_folderTables.clear();
    {
        // The stored CREATE text is kept so that checkTable can compare it with the column text
        // the builder would use.
        QSqlQuery q = TDatabase::instance().exec(
            QStringLiteral("SELECT name, sql FROM %1.sqlite_master WHERE type = 'table'").arg(scope.schema()));
        while (q.next())
            m_folderTables.insert(q.value(0).toString().toLower(), q.value(1).toString());
    }
    m_updateFiles.clear();
    const QDir updates(app().UpdatesPath());
    // Keys are lower case, so a lookup of "regt.csv" finds a file named "REGT.CSV".
    for (const QString& name : updates.entryList(QDir::Files))
        m_updateFiles.insert(name.toLower(), updates.filePath(name));
    for (const TDictTable& table : m_dict.tables()) {
        if (table.alias.compare(alias, Qt::CaseInsensitive) != 0)
            continue;
        // Each table is handled on its own: RazError and std::exception are reported, and the loop
        // goes on.
        try {
            checkTable(table, folder, scope.schema());
        } catch (const RazError& e) {
            showFailure(folder, table.tableIdea, e.text());
        } catch (const std::exception& e) {
            showFailure(folder, table.tableIdea, QString::fromLocal8Bit(e.what()));
        }
    }
}

void TdmDataDictionary::checkTable(const TDictTable& table, const QString& folder, const QString& schema)
{
    auto& db = TDatabase::instance();
    const auto& a = app();
    const QString name = table.physicalName();
    const QList<TDictField> described = m_dict.fields(table);
    const QList<TDictIndex> indexes = m_dict.indexes(table);
    const bool exists = m_folderTables.contains(name.toLower());
    // An update file counts only for a table that already exists, and never in one-time mode.
    const QString updateFile = exists && !m_oneTime ? m_updateFiles.value((name + QStringLiteral(".csv")).toLower()) : QString();
    // defsOf throws for an Unknown type before any mode is chosen or anything is changed.
    const QList<TFieldDef> defs = defsOf(described);

    Mode mode = Mode::None;
    QMap<QString, QVariant> params;
    QString statement;
    // Modes are chosen in order. In one-time mode, only a missing table with a statement is built,
    // as Restructure. Otherwise a missing table is New and an existing table with an update file
    // is Update. A table is Restructured only when its stored CREATE text does not match the
    // cached column text and its actual columns differ. In every other case nothing is done.
    if (m_oneTime) {
        // One-time mode only builds tables the old installation supplies rows
        // for; a table that is there already stays as it is.
        statement = oneTimeStatement(name, params);
        if (statement.trimmed().isEmpty() || exists)
            return;
        mode = Mode::Restructure;
    } else if (!exists) {
        mode = Mode::New;
    } else if (!updateFile.isEmpty()) {
        mode = Mode::Update;
    } else if (!TTableBuilder::createdFrom(m_folderTables.value(name.toLower()), columnsTextOf(table, defs))
               && TTableBuilder::structureDiffers(db.columns(schema, name), defs)) {
        mode = Mode::Restructure;
    } else {
        return;
    }

    // Tables of the tables folder are replaced, never carried across.
    const bool carry = mode != Mode::New && !sameFolder(folder, a.TblsPath());
    TRowCarrier::Request request;
    if (carry) {
        // Outside one-time mode, the statement comes from maintain() on MigrationSQL.txt in the
        // tables folder, and the file is saved straight away.
        if (!m_oneTime) {
            const bool hasMigration = hasColumn(db.columns(schema, name), QStringLiteral("Migration"));
            TMigrationSqlFile file(a.TblsPath() + QLatin1String(TMigrationSqlFile::FileName));
            statement = file.maintain(name, table.tableIdea, hasMigration);
            file.save();
            // The bare table name in the statement is given its file name back, so that the
            // translator qualifies it.
            statement = withTableFileName(statement, name, table.tableIdea);
            request.sourceHasMigration = hasMigration;
        }
        // Both sources must be a select; any other statement stops this table before the
        // transaction starts.
        requireSelect(statement);
        // Translated before the transaction: a folder named in the statement is attached here.
        request.statement = TSqlTranslator::standard().translate(statement, schema);
        request.params = params;
        request.targetSchema = schema;
        request.targetTable = kTemp;
        request.caption = table.tableIdea;
    }

    {
        // Inside the transaction the steps run in this order: a fresh temp with its indexes, then
        // update rows, then carried rows, then seed rows for a new table, and finally the swap.
        TSqlTransaction tx;
        db.dropTable(schema, kTemp);
        TTableBuilder::createTable(schema, kTemp, defs);
        TTableBuilder::createIndexes(schema, kTemp, indexes, defs);
        if (mode == Mode::Update)
            TSeedLoader::load(updateFile, schema, kTemp);
        if (carry) {
            // The carrier asks the dictionary, by field name, whether each field is encrypted, and
            // uses cebDMD for those fields.
            TRowCarrier carrier([this](const QString& field) { return m_dict.isEncrypted(field); }, *m_cebDMD);
            carrier.carry(request);
        }
        if (mode == Mode::New) {
            const QString seed = findFileNoCase(a.TblsPath(), name + QStringLiteral(".csv"));
            if (!seed.isEmpty())
                TSeedLoader::load(seed, schema, kTemp);
        }
        if (exists) {
            const QString old = QStringLiteral("old_") + name;
            // Any earlier old_<name> is dropped so that the rename has no name to collide with.
            db.dropTable(schema, old);
            TTableBuilder::dropIndexes(schema, name);
            db.renameTable(schema, name, old);
        }
        TTableBuilder::dropIndexes(schema, kTemp);
        db.renameTable(schema, kTemp, name);
        TTableBuilder::createIndexes(schema, name, indexes, defs);
        tx.commit();
    }
    // This runs only when the block above has committed, since an exception skips it.
    if (mode == Mode::Update)
        retireUpdateFile(updateFile);
}

TSeedLoader::Result TdmDataDictionary::loadFromFile(const QString& filePath, const QString& databaseName, const QString& tableName)
{
    auto& db = TDatabase::instance();
    // A known database name maps directly to a schema; otherwise the name is treated as a
    // dictionary alias, and an unknown alias ends at the current company's folder.
    QString schema = db.schema(databaseName);
    if (schema.isEmpty())
        schema = db.schemaForFolder(folderOfAlias(databaseName));
    TSqlTransaction tx;
    // tableNameOf turns a table file name into its SQLite table name; the commit happens only if
    // the load does not throw.
    const TSeedLoader::Result r = TSeedLoader::load(filePath, schema, TSqlTranslator::tableNameOf(tableName));
    tx.commit();
    return r;
}

QString TdmDataDictionary::replaceRoot(QString text) const
{
    // Outside one-time mode the text comes back unchanged. "(Root)" is replaced in any case, so
    // "(root)Company" with root "/old/" gives "/old/Company".
    if (m_oneTime)
        text.replace(QStringLiteral("(Root)"), m_oneTime->root, Qt::CaseInsensitive);
    return text;
}

QString TdmDataDictionary::oneTimeValue(const QString& section, const QString& key) const
{
    // Callers must have m_oneTime set, since its iniName is read here.
    const QString value = StatementFromIni(m_oneTime->iniName, section, key);
    return value.trimmed().isEmpty() ? kNotAvailable : value;
}

QString TdmDataDictionary::oneTimeStatement(const QString& table, QMap<QString, QVariant>& params) const
{
    // The table's own section, read with an empty key, holds the select statement.
    QString statement = oneTimeValue(table);
    if (statement == kNotAvailable)
        return QString();
    statement = replaceRoot(statement);
    const QString filter = oneTimeValue(table + QStringLiteral(" Config"), QStringLiteral("FilterFields"));
    if (filter != kNotAvailable) {
        int n = 0;
        // FilterFields "CompanyId, Year" appends " Where CompanyId = :CompanyId and Year = :Year"
        // to the statement.
        for (QString field : parseCommaText(filter, CommaRule::Plain)) {
            field = field.trimmed();
            if (field.isEmpty())
                continue;
            if (!isIdentifier(field))
                throw RazError(QStringLiteral("FilterFields of %1 names an unusable field: %2").arg(table, field));
            statement += (n++ == 0 ? QStringLiteral(" Where ") : QStringLiteral(" and ")) + field + QStringLiteral(" = :") + field;
        }
    }
    // Only the company key field is bound as a parameter, and it is bound even when FilterFields
    // does not name it.
    params.insert(m_oneTime->keyField, m_oneTime->key);
    return statement;
}

void TdmDataDictionary::runOneTimeMigration(const QString& iniPath)
{
    // m_oneTime is set before any lookup because oneTimeValue reads the ini name from it.
    m_oneTime = OneTime{QFileInfo(iniPath).fileName(), QString(), QString(), QVariant()};
    const QString root = oneTimeValue(QStringLiteral("Config"), QStringLiteral("Root")).trimmed();
    const QString tableLoc = oneTimeValue(QStringLiteral("Company Table"), QStringLiteral("TableLoc")).trimmed();
    const QString keyField = oneTimeValue(QStringLiteral("Company Table"), QStringLiteral("KeyField")).trimmed();
    const QString tableName = oneTimeValue(QStringLiteral("Company Table"), QStringLiteral("TableName")).trimmed();
    // If any one of the four entries is missing, one-time mode is cancelled without an error, and
    // start-up continues normally.
    if (root == kNotAvailable || tableLoc == kNotAvailable || keyField == kNotAvailable || tableName == kNotAvailable) {
        m_oneTime.reset();
        return;
    }
    // KeyField is pasted into the query below, so it must pass isIdentifier.
    if (!isIdentifier(keyField)) {
        m_oneTime.reset();
        throw RazError(QStringLiteral("%1: KeyField is not a field name: %2").arg(iniPath, keyField));
    }
    m_oneTime->root = TDatabase::normalizeFolder(root);
    m_oneTime->keyField = keyField;
    // TableLoc may start with "(Root)", which is replaced before the folder is normalized.
    const QString location = TDatabase::normalizeFolder(replaceRoot(tableLoc));
    const QString companyFile = location + QLatin1String(TDatabase::FileName);
    if (!QFileInfo::exists(companyFile)) {
        m_oneTime.reset();
        throw RazError(QStringLiteral("Missing file ") + companyFile);
    }
    QVariantList keys;
    {
        auto& db = TDatabase::instance();
        SchemaScope old(location);
        QSqlQuery q = db.exec(QStringLiteral("Select %1 from %2.%3")
                                  .arg(TDatabase::quoteIdent(keyField), old.schema(),
                                       TDatabase::quoteIdent(TSqlTranslator::tableNameOf(tableName))));
        while (q.next())
            keys << q.value(0);
    }
    readDictionary();
    // Each non-null key checks that company's folder and the base folder. Because one-time mode
    // skips tables that already exist, only the first key fills each base table.
    for (const QVariant& key : keys) {
        if (key.isNull())
            continue;
        m_oneTime->key = key;
        checkAlias(QStringLiteral("COMPANY"), companyFolder(key));
        checkAlias(QStringLiteral("BASE"), app().BasePath());
    }
    // The key is cleared but m_oneTime stays set, so startUp's DATA check still runs in one-time
    // mode.
    m_oneTime->key = QVariant();
}

} // namespace raz
