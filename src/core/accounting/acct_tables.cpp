/*
 * Manages the company's accounting template tables: one settings row each for the ADP and R&R
 * interfaces, the numbered definitions, the header, and the detail lines. Most edits run in a
 * TSqlTransaction and end with BumpVersion, which stamps the table's first row with a new Version,
 * the CMF and the file version; HostVersion holds a separate value set through setHostVersion.
 * Header and detail columns hold definition sequence numbers, several joined by "|", which
 * DefinitionName and RefreshDetailNames turn into display text in the *Calc columns. Password
 * columns are sealed by store and opened by load. OpenTables checks that the tables exist, creates
 * missing settings rows and seeds the definitions.
 */
#include "accounting/acct_tables.h"

#include "accounting/acct_files.h"
#include "accounting/acct_version.h"
#include "app/clock.h"
#include "app/company.h"
#include "app/raz_error.h"
#include "app/zazavizavidivav.h"
#include "data/database.h"
#include "data/seed_loader.h"
#include "data/sql_transaction.h"
#include "data/sql_translator.h"

#include <QSqlQuery>

namespace raz::acct {

namespace {

// The header columns holding definition numbers; setHeader accepts only these names.
const QStringList kHeaderSlots = {
    QStringLiteral("SourceCo"), QStringLiteral("ReferNoPrefix"), QStringLiteral("ReferNo"),
    QStringLiteral("ReferNoSuffix"), QStringLiteral("AcctgDate"), QStringLiteral("BankCode"),
    QStringLiteral("JournalNo"), QStringLiteral("VendorNo"), QStringLiteral("DocType"),
    QStringLiteral("JrnlDescPrefix"), QStringLiteral("JrnlDesc"), QStringLiteral("JrnlDescSuffix"),
    QStringLiteral("M13Flag")};

// The detail columns holding definition numbers (all but CMF, versions, the
// display columns and FileVersion).
bool isDefinitionColumn(Table table, const QString& column)
{
    // For the header, only the names in kHeaderSlots count.
    if (table == Table::Hdr)
        return kHeaderSlots.contains(column);
    static const QStringList notSlots = {QStringLiteral("CMF"), QStringLiteral("Version"), QStringLiteral("HostVersion"),
                                         QStringLiteral("FileVersion")};
    // Every other detail column counts, except the excluded names and any *Calc display column.
    // Example: "AccountNo" counts, "AccountNoCalc" does not. Other tables never have definition
    // columns.
    return table == Table::Dtl && !notSlots.contains(column) && !column.endsWith(QLatin1String("Calc"));
}

// Converts a stored value to exchange text. Null gives an empty string, and a bool gives "True" or
// "False", the spellings that replaceRows turns back into booleans.
QString text(const QVariant& v)
{
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return v.toString();
}

} // namespace

TAcctTables::TAcctTables(QString cmf, QString stateCode, Interface active)
    : m_cmf(std::move(cmf)), m_stateCode(std::move(stateCode)), m_interface(active)
{
}

TAcctTables TAcctTables::forActiveCompany()
{
    TCompany& c = company();
    // Throws when no company is open (Id <= 0).
    if (c.Id() <= 0)
        throw RazError(QStringLiteral("No company is open."));
    // The CMF is trimmed and uppercased. The stored interface number is clamped to 0..2 before the
    // cast, so 5 becomes 2 and -1 becomes 0.
    return TAcctTables(c.CMFById(c.Id()).trimmed().toUpper(), app().project().StateCode,
                       Interface(qBound(0, app().ACCTInterface(c.Id()), 2)));
}

bool TAcctTables::isPassword(const QString& column)
{
    // The match is case-insensitive, so "loginpassword" is also treated as a password.
    return column.compare(QLatin1String("LoginPassword"), Qt::CaseInsensitive) == 0
        || column.compare(QLatin1String("ProductServerPassword"), Qt::CaseInsensitive) == 0;
}

QVariant TAcctTables::store(const QString& column, const QVariant& value) const
{
    // Null and empty values pass through unsealed, so an empty password stays empty.
    if (!isPassword(column) || value.isNull() || value.toString().isEmpty())
        return value;
    return sealSecret(value.toString());
}

QString TAcctTables::load(const QString& column, const QVariant& stored) const
{
    // The reverse of store; non-password values go through text(), so bools come back as
    // "True"/"False".
    if (!isPassword(column) || stored.isNull() || stored.toString().isEmpty())
        return text(stored);
    return openSecret(stored.toString());
}

QString TAcctTables::qualified(Table table) const
{
    // Throws when the company schema is unknown. The table name comes from the table's file name
    // through the SQL translator and is quoted.
    const QString schema = TDatabase::instance().schema(QString::fromLatin1(TDatabase::dbCompany));
    if (schema.isEmpty())
        throw RazError(QStringLiteral("No company is open."));
    return schema + QLatin1Char('.') + TDatabase::quoteIdent(TSqlTranslator::tableNameOf(QString::fromLatin1(tableInfo(table).fileName)));
}

bool TAcctTables::exists(Table table) const
{
    auto& db = TDatabase::instance();
    // Unlike qualified, this returns false instead of throwing when there is no company schema.
    const QString schema = db.schema(QString::fromLatin1(TDatabase::dbCompany));
    return !schema.isEmpty() && db.tableExists(schema, TSqlTranslator::tableNameOf(QString::fromLatin1(tableInfo(table).fileName)));
}

// Column names in database order. definition, DefinitionInUse, exchangeRows and replaceRows match
// them by position against the result columns of SELECT *.
QStringList TAcctTables::columns(Table table) const
{
    auto& db = TDatabase::instance();
    QStringList out;
    for (const auto& c : db.columns(db.schema(QString::fromLatin1(TDatabase::dbCompany)),
                                    TSqlTranslator::tableNameOf(QString::fromLatin1(tableInfo(table).fileName))))
        out << c.name;
    return out;
}

qint64 TAcctTables::firstRowId(Table table) const
{
    // The first row is the one with the lowest rowid. For definitions it is the SeqNo 1 row (the
    // version-control entry), which carries that table's Version and FileVersion.
    const QString where = table == Table::Def ? QStringLiteral(" WHERE SeqNo = 1") : QString();
    const QVariant id = TDatabase::instance().scalar(
        QStringLiteral("SELECT rowid FROM %1%2 ORDER BY rowid LIMIT 1").arg(qualified(table), where));
    // Returns -1 when there is no matching row; callers use this as the "no row yet" signal.
    return id.isValid() ? id.toLongLong() : -1;
}

QVariant TAcctTables::firstRowValue(Table table, const QString& column) const
{
    const qint64 id = firstRowId(table);
    // Returns an invalid QVariant when the table has no first row, so Version reads as 0 and
    // Enabled as false.
    if (id < 0)
        return {};
    return TDatabase::instance().scalar(
        QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(TDatabase::quoteIdent(column), qualified(table)), {id});
}

void TAcctTables::ensureSettingsRow(Table table)
{
    // Inserts the default settings row only when the table is still empty, so existing settings
    // are never reset.
    if (firstRowId(table) >= 0)
        return;
    auto& db = TDatabase::instance();
    // The product server password comes from the project ini's Project section and is sealed by
    // store before it is inserted.
    const QString product = app().ProjectIni().readText(QStringLiteral("AdpProductServerPassword"), QString(),
                                                        QStringLiteral("Project"));
    if (table == Table::Adp) {
        db.exec(QStringLiteral("INSERT INTO %1 (CMF, Enabled, TimeOut, ProductName, ProductServerName, "
                               "ProductServerPassword, PortNumber, PostingOption, PostingTrigger, FileVersion) "
                               "VALUES (?, 1, 30, 'MOX', 'VLKDL', ?, '10224', 'S', 'O', ?)")
                    .arg(qualified(table)),
                {m_cmf, store(QStringLiteral("ProductServerPassword"), product), fileVersion()});
    } else {
        db.exec(QStringLiteral("INSERT INTO %1 (CMF, Enabled, TimeOut, OrigSysID, VCFlag, TransOptType, ScriptName, "
                               "TransCode, PostingTrigger, FileVersion) "
                               "VALUES (?, 1, 30, 'MOX', 'V', 'Insert', 'acctg/ServerGenJrnlAdd', 'GEJ', 'O', ?)")
                    .arg(qualified(table)),
                {m_cmf, fileVersion()});
    }
    // Stamps the new row's Version and FileVersion.
    BumpVersion(table);
}

void TAcctTables::seedDefinitions()
{
    auto& db = TDatabase::instance();
    // Seeds only when the definitions table is empty, so existing definitions are never replaced.
    if (db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(qualified(Table::Def))).toInt() > 0)
        return;
    TSqlTransaction tx;
    // The seed file is chosen by state code, e.g. code "XX" loads "acct/XXPostingTemplateDef.csv".
    const QString seed = app().shippedFile(QStringLiteral("acct/") + m_stateCode + QStringLiteral("PostingTemplateDef.csv"));
    TSeedLoader::load(seed, db.schema(QString::fromLatin1(TDatabase::dbCompany)),
                      TSqlTranslator::tableNameOf(QString::fromLatin1(tableInfo(Table::Def).fileName)));
    // Adds a protected SeqNo 1 "Version Control" row when the seed did not provide one, so
    // firstRowId(Def) has a row to stamp.
    if (firstRowId(Table::Def) < 0)
        db.exec(QStringLiteral("INSERT INTO %1 (SeqNo, DisplayDescription, Protected) VALUES (1, 'Version Control', 1)")
                    .arg(qualified(Table::Def)));
    // Every definition is stamped with the current company's CMF, whatever the seed held.
    db.exec(QStringLiteral("UPDATE %1 SET CMF = ?").arg(qualified(Table::Def)), {m_cmf});
    // Fills the ElementTypeCalc display name for each known element type code.
    for (const ElementType& t : elementTypes())
        db.exec(QStringLiteral("UPDATE %1 SET ElementTypeCalc = ? WHERE ElementType = ?").arg(qualified(Table::Def)),
                {QString::fromLatin1(t.name), QString::fromLatin1(t.code)});
    tx.commit();
}

void TAcctTables::OpenTables()
{
    // Throws on the first missing table, before anything is written.
    for (Table t : allTables())
        if (!exists(t))
            throw RazError(QStringLiteral("Table does not exist: %1").arg(QString::fromLatin1(tableInfo(t).fileName)));
    ensureSettingsRow(Table::Adp);
    ensureSettingsRow(Table::Rr);
    seedDefinitions();
    // Tables that have a row but no FileVersion yet are bumped, which stamps one.
    for (Table t : allTables()) {
        const qint64 id = firstRowId(t);
        if (id >= 0 && firstRowValue(t, QStringLiteral("FileVersion")).toString().isEmpty())
            BumpVersion(t);
    }
}

bool TAcctTables::InterfaceEnabled() const
{
    // For None, t becomes Rr, but the next check returns false anyway.
    const Table t = m_interface == Interface::Adp ? Table::Adp : Table::Rr;
    if (m_interface == Interface::None || !exists(t))
        return false;
    return firstRowValue(t, QStringLiteral("Enabled")).toBool();
}

bool TAcctTables::PostsOvernight() const
{
    if (m_interface == Interface::None)
        return false;
    const QString trigger = setting(m_interface == Interface::Adp ? Table::Adp : Table::Rr, QStringLiteral("PostingTrigger"));
    // Both an empty trigger and "O" mean overnight; ensureSettingsRow writes "O" by default.
    return trigger.isEmpty() || trigger == QLatin1String("O");
}

void TAcctTables::BumpVersion(Table table)
{
    const qint64 id = firstRowId(table);
    if (id < 0)
        return;
    // AcctVersion::next derives the new number from the previous Version and today's date. Nothing
    // happens when the table has no row.
    const qint64 v = AcctVersion::next(firstRowValue(table, QStringLiteral("Version")), Clock::today());
    TDatabase::instance().exec(QStringLiteral("UPDATE %1 SET Version = ?, CMF = ?, FileVersion = ? WHERE rowid = ?").arg(qualified(table)),
                               {v, m_cmf, fileVersion(), id});
}

qint64 TAcctTables::version(Table table) const
{
    // Returns 0 when there is no row or the value is null.
    return firstRowValue(table, QStringLiteral("Version")).toLongLong();
}

qint64 TAcctTables::hostVersion(Table table) const
{
    return firstRowValue(table, QStringLiteral("HostVersion")).toLongLong();
}

void TAcctTables::setHostVersion(Table table, qint64 version)
{
    const qint64 id = firstRowId(table);
    if (id >= 0)
        TDatabase::instance().exec(QStringLiteral("UPDATE %1 SET HostVersion = ? WHERE rowid = ?").arg(qualified(table)), {version, id});
}

bool TAcctTables::DefinitionInUse(int number) const
{
    // Cells are split on "|" and compared as text, so 12 matches "3|12" but not "120".
    const QString wanted = QString::number(number);
    for (Table t : {Table::Hdr, Table::Dtl}) {
        const QStringList cols = columns(t);
        QSqlQuery q = TDatabase::instance().exec(QStringLiteral("SELECT * FROM %1").arg(qualified(t)));
        while (q.next())
            for (int c = 0; c < cols.size(); ++c)
                if (isDefinitionColumn(t, cols[c]) && q.value(c).toString().split(QLatin1Char('|')).contains(wanted))
                    return true;
    }
    return false;
}

QString TAcctTables::DefinitionName(const QString& numbers) const
{
    QStringList names;
    // Parts that are not numbers, are not positive, or have no definition are skipped. Example:
    // "3|x|7" with only 3 defined yields that one description. The names are joined with ", ".
    for (const QString& n : numbers.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int seq = n.trimmed().toInt(&ok);
        if (!ok || seq <= 0)
            continue;
        const QVariant name = TDatabase::instance().scalar(
            QStringLiteral("SELECT DisplayDescription FROM %1 WHERE SeqNo = ?").arg(qualified(Table::Def)), {seq});
        if (name.isValid())
            names << name.toString();
    }
    return names.join(QStringLiteral(", "));
}

// Returns the slots each interface leaves unused. For the R&R header, BankCode, VendorNo and
// JournalNo are also unused unless the trans code is CDJ (compared trimmed and case-insensitive).
QStringList TAcctTables::unusedSlots(Table table, Interface i, const QString& transCode)
{
    if (i == Interface::Adp)
        return table == Table::Hdr ? QStringList{QStringLiteral("BankCode"), QStringLiteral("VendorNo")}
                                   : QStringList{QStringLiteral("AllocID")};
    if (i != Interface::Rr)
        return {};
    if (table == Table::Dtl)
        return {QStringLiteral("TargetCo"), QStringLiteral("ControlNo2"), QStringLiteral("Productivity"), QStringLiteral("StatCount")};
    QStringList slots = {QStringLiteral("DocType"), QStringLiteral("JrnlDescPrefix"), QStringLiteral("JrnlDesc"),
                         QStringLiteral("JrnlDescSuffix"), QStringLiteral("M13Flag")};
    if (transCode.trimmed().compare(QLatin1String("CDJ"), Qt::CaseInsensitive) != 0)
        slots << QStringLiteral("BankCode") << QStringLiteral("VendorNo") << QStringLiteral("JournalNo");
    return slots;
}

void TAcctTables::ClearUnusedSlots(Table table)
{
    // TransCode is always read from the R&R settings; for ADP, unusedSlots ignores it.
    const QStringList slots = unusedSlots(table, m_interface, setting(Table::Rr, QStringLiteral("TransCode")));
    if (slots.isEmpty())
        return;
    QStringList filled, sets;
    for (const QString& s : slots) {
        // ifnull(...,0) <> 0 treats both NULL and 0 as empty.
        filled << QStringLiteral("ifnull(%1, 0) <> 0").arg(TDatabase::quoteIdent(s));
        sets << QStringLiteral("%1 = NULL").arg(TDatabase::quoteIdent(s));
    }
    auto& db = TDatabase::instance();
    // Counts first, so a table with nothing to clear keeps its version; the update and the bump
    // happen only when some row has a filled slot.
    const int blanked = db.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(qualified(table), filled.join(QStringLiteral(" OR ")))).toInt();
    if (blanked == 0)
        return;
    TSqlTransaction tx;
    db.exec(QStringLiteral("UPDATE %1 SET %2").arg(qualified(table), sets.join(QStringLiteral(", "))));
    BumpVersion(table);
    tx.commit();
}

void TAcctTables::RefreshEnabled()
{
    // Checks values as load returns them, so passwords are checked after opening. A missing row
    // gives empty text and therefore false.
    const auto allFilled = [this](Table t, const QStringList& cols) {
        for (const QString& c : cols)
            if (setting(t, c).trimmed().isEmpty())
                return false;
        return true;
    };
    // Enabled becomes true only when every required column of that interface is non-blank. Each
    // table is updated only if it exists and has a row.
    if (exists(Table::Adp) && firstRowId(Table::Adp) >= 0)
        TDatabase::instance().exec(QStringLiteral("UPDATE %1 SET Enabled = ?").arg(qualified(Table::Adp)),
                                   {allFilled(Table::Adp, {QStringLiteral("UserID"), QStringLiteral("LoginPassword"),
                                                           QStringLiteral("HostDmsIpAddress"), QStringLiteral("GroupName")})});
    if (exists(Table::Rr) && firstRowId(Table::Rr) >= 0)
        TDatabase::instance().exec(
            QStringLiteral("UPDATE %1 SET Enabled = ?").arg(qualified(Table::Rr)),
            {allFilled(Table::Rr, {QStringLiteral("ProcSysID"), QStringLiteral("TransCode"), QStringLiteral("BranchNo"),
                                   QStringLiteral("TransOptType"), QStringLiteral("HostDmsIpAddress"), QStringLiteral("ScriptName"),
                                   QStringLiteral("ClientID"), QStringLiteral("PostingTrigger")})});
}

void TAcctTables::RefreshDetailNames()
{
    auto& db = TDatabase::instance();
    // Any interface other than R&R takes ControlNo2Calc from ControlNo (column 7); R&R takes it
    // from AllocID (column 8).
    const bool adp = m_interface != Interface::Rr;
    QSqlQuery q = db.exec(QStringLiteral("SELECT rowid, TargetCo, AccountNo, Accrual, Sign1, Amount1, ControlNo, ControlNo2, AllocID, PostDesc FROM %1")
                              .arg(qualified(Table::Dtl)));
    QList<QVariantList> updates;
    while (q.next()) {
        const auto name = [&](int i) { return DefinitionName(q.value(i).toString()); };
        // TargetCoCalc keeps only the first three characters of the names. All updates are
        // collected first and applied after the result set has been read to the end.
        updates.append({name(1).left(3), name(2), name(3), name(4), name(5), name(6), adp ? name(7) : name(8), name(9),
                        q.value(0)});
    }
    for (const QVariantList& u : updates)
        db.exec(QStringLiteral("UPDATE %1 SET TargetCoCalc = ?, AccountNoCalc = ?, AccrualCalc = ?, Sign1Calc = ?, "
                               "Amount1Calc = ?, ControlNoCalc = ?, ControlNo2Calc = ?, PostDescCalc = ? WHERE rowid = ?")
                    .arg(qualified(Table::Dtl)),
                u);
}

QString TAcctTables::setting(Table table, const QString& column) const
{
    // Gives an empty string when the table is missing or has no row.
    if (!exists(table))
        return {};
    return load(column, firstRowValue(table, column));
}

void TAcctTables::setSetting(Table table, const QString& column, const QVariant& value)
{
    setSettings(table, {{column, value}});
}

void TAcctTables::setSettings(Table table, const QList<QPair<QString, QVariant>>& values)
{
    const QStringList cols = columns(table);
    TSqlTransaction tx;
    // The settings row is created inside the transaction, so the new row and the values are
    // committed together.
    ensureSettingsRow(table);
    const qint64 id = firstRowId(table);
    for (const auto& [column, value] : values) {
        // An unknown name throws partway through, before the bump and before tx is committed.
        if (!cols.contains(column))
            throw RazError(QStringLiteral("Unknown column %1").arg(column));
        QVariant v = value;
        // An ADP LoginName gets "*MOX" appended once: "user1" becomes "user1*MOX", "user1*MOX"
        // stays as it is, and an empty name stays empty.
        if (table == Table::Adp && column == QLatin1String("LoginName") && !v.toString().isEmpty()
            && !v.toString().endsWith(QLatin1String("*MOX")))
            v = v.toString() + QStringLiteral("*MOX");
        TDatabase::instance().exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?").arg(qualified(table), TDatabase::quoteIdent(column)),
                                   {store(column, v), id});
    }
    BumpVersion(table);
    tx.commit();
}

int TAcctTables::appendRow(Table table, const QVariantMap& values)
{
    const QStringList cols = columns(table);
    auto& db = TDatabase::instance();
    QVariantMap row = values;
    // CMF is always set to the company's, overriding any value passed in.
    row.insert(QStringLiteral("CMF"), m_cmf);
    int seq = 0;
    const auto firstOfType = [&](const char* type) {
        return db.scalar(QStringLiteral("SELECT min(SeqNo) FROM %1 WHERE ElementType = ?").arg(qualified(Table::Def)),
                         {QString::fromLatin1(type)});
    };
    if (table == Table::Def) {
        // A definition keeps a given positive SeqNo; otherwise it gets max + 1, e.g. 42 when the
        // highest is 41, or 1 when the table is empty.
        seq = row.value(QStringLiteral("SeqNo")).toInt();
        if (seq <= 0)
            seq = db.scalar(QStringLiteral("SELECT ifnull(max(SeqNo), 0) + 1 FROM %1").arg(qualified(table))).toInt();
        row.insert(QStringLiteral("SeqNo"), seq);
        row.insert(QStringLiteral("ElementTypeCalc"), elementTypeName(row.value(QStringLiteral("ElementType")).toString()));
    } else if (table == Table::Hdr && row.value(QStringLiteral("M13Flag")).toInt() == 0) {
        row.insert(QStringLiteral("M13Flag"), firstOfType("M13Flag"));
    } else if (table == Table::Dtl && row.value(QStringLiteral("Accrual")).toInt() == 0) {
        row.insert(QStringLiteral("Accrual"), firstOfType("Accrual"));
    }
    QStringList names, marks;
    QVariantList params;
    for (auto it = row.cbegin(); it != row.cend(); ++it) {
        if (!cols.contains(it.key()))
            throw RazError(QStringLiteral("Unknown column %1").arg(it.key()));
        names << TDatabase::quoteIdent(it.key());
        marks << QStringLiteral("?");
        params << it.value();
    }
    TSqlTransaction tx;
    db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(qualified(table), names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
            params);
    // Recomputes the *Calc names of every detail row, not only the new one.
    if (table == Table::Dtl)
        RefreshDetailNames();
    BumpVersion(table);
    tx.commit();
    // Returns the assigned SeqNo for definitions and 0 for other tables.
    return seq;
}

bool TAcctTables::deleteDefinition(int seqNo, QString* refusal)
{
    // refusal is written only when the call refuses, and must then be non-null. SeqNo 1 is the
    // version-control entry.
    if (seqNo == 1) {
        *refusal = QStringLiteral("The version control entry cannot be deleted.");
        return false;
    }
    if (DefinitionInUse(seqNo)) {
        *refusal = QStringLiteral("Definition is currently in use and cannot be deleted.");
        return false;
    }
    TSqlTransaction tx;
    TDatabase::instance().exec(QStringLiteral("DELETE FROM %1 WHERE SeqNo = ?").arg(qualified(Table::Def)), {seqNo});
    BumpVersion(Table::Def);
    tx.commit();
    return true;
}

void TAcctTables::setHeader(const QVariantMap& values)
{
    const qint64 id = firstRowId(Table::Hdr);
    // With no header row yet, the values go to appendRow, which checks them against the table's
    // columns but not against kHeaderSlots.
    if (id < 0) {
        appendRow(Table::Hdr, values);
        return;
    }
    const QStringList cols = columns(Table::Hdr);
    QStringList sets;
    QVariantList params;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (!kHeaderSlots.contains(it.key()) || !cols.contains(it.key()))
            throw RazError(QStringLiteral("Unknown header slot %1").arg(it.key()));
        sets << TDatabase::quoteIdent(it.key()) + QStringLiteral(" = ?");
        // Only values above 0 are stored; 0, empty or non-numeric text (toInt gives 0) clears the
        // slot to NULL.
        params << (it.value().toInt() > 0 ? it.value() : QVariant());
    }
    if (sets.isEmpty())
        return;
    params << id;
    TSqlTransaction tx;
    TDatabase::instance().exec(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(qualified(Table::Hdr), sets.join(QStringLiteral(", "))),
                               params);
    BumpVersion(Table::Hdr);
    tx.commit();
}

void TAcctTables::deleteDetail(int index)
{
    // index is the zero-based position in rowid order; an out-of-range index deletes nothing.
    const QVariant id = TDatabase::instance().scalar(
        QStringLiteral("SELECT rowid FROM %1 ORDER BY rowid LIMIT 1 OFFSET ?").arg(qualified(Table::Dtl)), {index});
    if (!id.isValid())
        return;
    TSqlTransaction tx;
    TDatabase::instance().exec(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(qualified(Table::Dtl)), {id});
    BumpVersion(Table::Dtl);
    tx.commit();
}

void TAcctTables::updateDetail(int index, const QStringList& columns, const QVariantMap& values)
{
    const QVariant id = TDatabase::instance().scalar(
        QStringLiteral("SELECT rowid FROM %1 ORDER BY rowid LIMIT 1 OFFSET ?").arg(qualified(Table::Dtl)), {index});
    if (!id.isValid())
        throw RazError(QStringLiteral("There is no detail line %1").arg(index + 1));
    const QStringList known = this->columns(Table::Dtl);
    QStringList sets;
    QVariantList params;
    for (const QString& c : columns) {
        if (!known.contains(c))
            throw RazError(QStringLiteral("Unknown column %1").arg(c));
        sets << TDatabase::quoteIdent(c) + QStringLiteral(" = ?");
        // A listed column that is absent from values is set to NULL.
        params << (values.contains(c) ? values.value(c) : QVariant());
    }
    if (sets.isEmpty())
        return;
    params << id;
    TSqlTransaction tx;
    TDatabase::instance().exec(
        QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(qualified(Table::Dtl), sets.join(QStringLiteral(", "))), params);
    BumpVersion(Table::Dtl);
    tx.commit();
}

bool TAcctTables::updateDefinition(int seqNo, const QVariantMap& values)
{
    const QVariantMap current = definition(seqNo);
    // Returns false for a missing or Protected definition without writing anything.
    if (current.isEmpty() || current.value(QStringLiteral("Protected")).toBool())
        return false;
    const QStringList cols = columns(Table::Def);
    QStringList sets;
    QVariantList params;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        // SeqNo is refused, so a definition's number cannot be changed here.
        if (!cols.contains(it.key()) || it.key() == QLatin1String("SeqNo"))
            throw RazError(QStringLiteral("Unknown column %1").arg(it.key()));
        sets << TDatabase::quoteIdent(it.key()) + QStringLiteral(" = ?");
        params << it.value();
    }
    sets << QStringLiteral("ElementTypeCalc = ?");
    // ElementTypeCalc is always recomputed, from the new ElementType or else the current one.
    params << elementTypeName(values.value(QStringLiteral("ElementType"), current.value(QStringLiteral("ElementType"))).toString());
    params << seqNo;
    TSqlTransaction tx;
    TDatabase::instance().exec(QStringLiteral("UPDATE %1 SET %2 WHERE SeqNo = ?").arg(qualified(Table::Def), sets.join(QStringLiteral(", "))),
                               params);
    BumpVersion(Table::Def);
    tx.commit();
    return true;
}

QVariantMap TAcctTables::definition(int seqNo) const
{
    // Gives an empty map when there is no such SeqNo.
    QSqlQuery q = TDatabase::instance().exec(QStringLiteral("SELECT * FROM %1 WHERE SeqNo = ?").arg(qualified(Table::Def)), {seqNo});
    QVariantMap out;
    if (!q.next())
        return out;
    const QStringList cols = columns(Table::Def);
    for (int c = 0; c < cols.size(); ++c)
        out.insert(cols[c], q.value(c));
    return out;
}

QList<int> TAcctTables::definitionsInOrder() const
{
    QSqlQuery q = TDatabase::instance().exec(
        QStringLiteral("SELECT SeqNo FROM %1 ORDER BY lower(ifnull(ElementType, '')), lower(ifnull(DisplayDescription, ''))")
            .arg(qualified(Table::Def)));
    QList<int> out;
    while (q.next())
        out << q.value(0).toInt();
    return out;
}

bool TAcctTables::definitionComplete(const QVariantMap& v)
{
    const auto text = [&](const char* c) { return v.value(QLatin1String(c)).toString().trimmed(); };
    if (text("ElementType").isEmpty() || text("DisplayDescription").isEmpty())
        return false;
    const QString output = text("ConstantText");
    if (!output.isEmpty()) {
        // Constant text for an Amount may hold only digits, '-' and '.': "-12.50" passes, "1,000"
        // fails. Any other constant is complete as soon as it is non-empty.
        if (text("ElementType") == QLatin1String("Amount"))
            for (QChar c : output)
                if (!c.isDigit() && c != QLatin1Char('-') && c != QLatin1Char('.'))
                    return false;
        return true;
    }
    const int start = text("StartPos").toInt(), end = text("EndPos").toInt();
    // Without constant text, the definition needs RecSourceID "1", a field number, and 1 <=
    // StartPos <= EndPos <= 30; 5..8 passes, 8..5 fails.
    return text("RecSourceID") == QLatin1String("1") && !text("RecFieldNo").isEmpty() && start >= 1 && start <= 30 && end >= start
        && end <= 30;
}

bool TAcctTables::addStarterTemplate()
{
    auto& db = TDatabase::instance();
    // Adds the starter template only to an empty header table, and only when both account
    // definitions are found by description.
    if (db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(qualified(Table::Hdr))).toInt() > 0)
        return false;
    const auto seq = [&](const char* name) {
        // Returns 0 when no definition has that description.
        return db.scalar(QStringLiteral("SELECT SeqNo FROM %1 WHERE DisplayDescription = ?").arg(qualified(Table::Def)),
                         {QString::fromLatin1(name)}).toInt();
    };
    const int payable = seq("Fees Payable 2350"), receivable = seq("Receivables 1210");
    if (payable <= 0 || receivable <= 0)
        return false;
    QStringList fees;
    // The fee definitions are joined with "|" into one Amount1 cell, the multi-number form that
    // DefinitionName splits.
    for (const char* f : {"Registration Fee", "Excise Tax", "County Surtax", "Wheel Tax", "Title Fee", "Service Fee"})
        fees << QString::number(seq(f));
    TSqlTransaction tx;
    appendRow(Table::Hdr, {{QStringLiteral("SourceCo"), seq("Company 01")},
                           {QStringLiteral("JournalNo"), seq("General Journal 50")},
                           {QStringLiteral("AcctgDate"), seq("Processing Date")},
                           {QStringLiteral("DocType"), seq("Journal Voucher")},
                           {QStringLiteral("ReferNoPrefix"), seq("Reference Prefix EVR")},
                           {QStringLiteral("ReferNo"), seq("Processing Date Reference")}});
    appendRow(Table::Dtl, {{QStringLiteral("AccountNo"), payable},
                           {QStringLiteral("Amount1"), fees.join(QLatin1Char('|'))},
                           {QStringLiteral("Sign1"), seq("Credit")},
                           {QStringLiteral("ControlNo"), seq("Control Number")}});
    appendRow(Table::Dtl, {{QStringLiteral("AccountNo"), receivable},
                           {QStringLiteral("Amount1"), fees.join(QLatin1Char('|'))},
                           {QStringLiteral("Sign1"), seq("Debit")},
                           {QStringLiteral("ControlNo"), seq("Control Number")}});
    tx.commit();
    return true;
}

QList<QStringList> TAcctTables::exchangeRows(Table table) const
{
    const QStringList cols = columns(table);
    // Definitions come in SeqNo order and other tables in insertion order. Values pass through
    // load, so passwords are opened and bools become "True"/"False".
    const QString order = table == Table::Def ? QStringLiteral("SeqNo") : QStringLiteral("rowid");
    QSqlQuery q = TDatabase::instance().exec(QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(qualified(table), order));
    QList<QStringList> rows;
    while (q.next()) {
        QStringList row;
        for (int c = 0; c < cols.size(); ++c)
            row << load(cols[c], q.value(c));
        rows << row;
    }
    return rows;
}

void TAcctTables::replaceRows(Table table, const QList<QStringList>& rows)
{
    const QStringList cols = columns(table);
    // Cells map to columns by position. For the detail table the last column is never written;
    // extra cells are ignored and short rows leave the remaining columns to their defaults.
    const int settable = int(cols.size()) - (table == Table::Dtl ? 1 : 0);
    auto& db = TDatabase::instance();
    TSqlTransaction tx;
    // Every existing row is deleted before the new rows are inserted.
    db.exec(QStringLiteral("DELETE FROM %1").arg(qualified(table)));
    for (const QStringList& row : rows) {
        const int n = qMin(settable, int(row.size()));
        QStringList names, marks;
        QVariantList params;
        for (int c = 0; c < n; ++c) {
            names << TDatabase::quoteIdent(cols[c]);
            marks << QStringLiteral("?");
            const QString& v = row[c];
            // "True"/"False" become booleans, empty text becomes NULL, and password cells are
            // sealed again by store.
            if (v == QLatin1String("True") || v == QLatin1String("False"))
                params << QVariant(v == QLatin1String("True"));
            else
                params << (v.isEmpty() ? QVariant() : store(cols[c], v));
        }
        if (n > 0)
            db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(qualified(table), names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                    params);
    }
    // When the imported first row has no FileVersion, the table is bumped. The HostVersion just
    // imported is read first and restored afterwards, so it stays as loaded.
    if (firstRowId(table) >= 0 && firstRowValue(table, QStringLiteral("FileVersion")).toString().isEmpty()) {
        const qint64 host = hostVersion(table);
        BumpVersion(table);
        setHostVersion(table, host);
    }
    tx.commit();
}

} // namespace raz::acct
