/*
 * Keeps one active company loaded from the Company table in the data folder and ties the dbCompany
 * binding to that company's folder. company() creates the single instance and runs init, which
 * either loads the remembered Id through Load or falls back to the no-company state. Both paths
 * end in bindCompanyDatabase. Load caches the row by lower-case column name and builds the
 * "name=value" list that Setting and setCounter share. Static helpers query or add rows without
 * touching the loaded company.
 */
#include "app/company.h"

#include "app/clock.h"
#include "app/prompt.h"
#include "app/raz_error.h"
#include "app/zazavizavidivav.h"
#include "data/database.h"
#include "data/sql_transaction.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <memory>
#include <optional>

namespace raz {

namespace {

// Cleared by TCompany::reset or when the application object is destroyed; the next company() call
// then builds and loads a fresh instance.
std::unique_ptr<TCompany> g_company;

const QString kCompany = QStringLiteral("Company");

// The schema of the data folder, binding dbData there when nothing is bound yet.
QString dataSchema()
{
    auto& db = TDatabase::instance();
    if (!db.isBound(QStringLiteral("dbData")))
        db.bind(QStringLiteral("dbData"), app().DataPath());
    return db.schema(QStringLiteral("dbData"));
}

QString companyTable()
{
    return dataSchema() + QLatin1Char('.') + TDatabase::quoteIdent(kCompany);
}

bool tableExists()
{
    return TDatabase::instance().tableExists(dataSchema(), kCompany);
}

using Row = QHash<QString, QVariant>;

// One row of the company table with its values in their kinds, by lower-case name.
std::optional<Row> readRow(const QString& where, const QVariantList& params)
{
    // Returns nothing when the table is missing or no row matches; with an empty where the lowest
    // Id is taken, which Load uses as its fallback.
    if (!tableExists())
        return std::nullopt;
    auto& db = TDatabase::instance();
    const QList<TDatabase::Column> columns = db.columns(dataSchema(), kCompany);
    QSqlQuery q = db.exec(QStringLiteral("SELECT * FROM %1 %2 ORDER BY Id LIMIT 1").arg(companyTable(), where), params);
    if (!q.next())
        return std::nullopt;
    Row row;
    for (int c = 0; c < columns.size(); ++c)
        row.insert(columns[c].name.toLower(), fromStorage(columns[c].def.type, q.value(c)));
    return row;
}

// The column name is pasted into the statement, so only fixed literal names are passed in.
QVariant columnById(const char* column, int id)
{
    if (!tableExists())
        return QVariant();
    return TDatabase::instance().scalar(
        QStringLiteral("SELECT %1 FROM %2 WHERE Id = ?").arg(QString::fromLatin1(column), companyTable()), {id});
}

} // namespace

TCompany& company()
{
    // The connect uses the company itself as context, so the lambda lapses if TCompany::reset
    // frees the object first.
    if (!g_company) {
        g_company = std::make_unique<TCompany>();
        // The company goes with the application object that owns the run.
        QObject::connect(&app(), &QObject::destroyed, g_company.get(), [] { g_company.reset(); });
        g_company->init();
    }
    return *g_company;
}

void TCompany::reset()
{
    g_company.reset();
}

TCompany::TCompany(QObject* parent) : QObject(parent) {}

TCompany::~TCompany() = default;

void TCompany::init()
{
    auto& a = app();
    const int id = a.ActiveCompanyId();
    // A remembered Id counts only while its row can still be read; Id 0 or a vanished row falls
    // through to the no-company state.
    if (id > 0 && readRow(QStringLiteral("WHERE Id = ?"), {id})) {
        Load(id);
        return;
    }
    // Only a company that is gone from an existing table resets the setting; a
    // table that is not there (its build failed) leaves it for the next start.
    if (id != 0 && tableExists())
        a.setActiveCompanyId(0);
    a.StationConfig().deleteRegistryValue(QStringLiteral("NextDailyProcessingTime"));
    m_companyPath.clear();
    a.setCompanyPath(QString());
    bindCompanyDatabase();
}

void TCompany::Load(int id)
{
    auto row = readRow(QStringLiteral("WHERE Id = ?"), {id});
    // On an unknown Id the error is shown and the lowest-Id company loads instead, so m_id can
    // differ from the argument; with no rows nothing changes.
    if (!row) {
        Prompt::current().error(QStringLiteral("Company #%1 not found!").arg(id));
        row = readRow(QString(), {});
        if (!row)
            return;
    }
    m_values = *row;
    m_id = m_values.value(QStringLiteral("id")).toInt();
    m_compType = m_values.value(QStringLiteral("comptype")).toString();
    m_settings.clear();
    // Only columns present in the row become entries, in the order CompS1..CompS8, CompM1..CompM3,
    // CompL1..CompL3; a NULL value gives e.g. "CompS2=".
    auto addSetting = [this](const QString& name) {
        const auto it = m_values.constFind(name.toLower());
        if (it != m_values.cend())
            m_settings << name + QLatin1Char('=') + it->toString();
    };
    for (int i = 1; i <= 8; ++i)
        addSetting(QStringLiteral("CompS%1").arg(i));
    for (int i = 1; i <= 3; ++i)
        addSetting(QStringLiteral("CompM%1").arg(i));
    for (int i = 1; i <= 3; ++i)
        addSetting(QStringLiteral("CompL%1").arg(i));

    auto& a = app();
    // Saving the Id makes the next start load this company; the Printer subfolder is created
    // before dbCompany moves to the folder.
    a.setActiveCompanyId(m_id);
    m_companyPath = a.DataPath() + QStringLiteral("Company %1/").arg(m_id);
    a.setCompanyPath(m_companyPath);
    ZAZAVizavidivav::createFolder(m_companyPath + QStringLiteral("Printer/"));
    bindCompanyDatabase();
}

void TCompany::bindCompanyDatabase()
{
    // Tables of dbCompany follow the active company's folder; with none it is "Company 1".
    const QString folder = m_companyPath.isEmpty() ? app().DataPath() + QStringLiteral("Company 1/") : m_companyPath;
    auto& db = TDatabase::instance();
    // An unchanged folder is not rebound, so reloading the active company emits no
    // activeCompanyChanged.
    if (db.folder(QStringLiteral("dbCompany")) == TDatabase::normalizeFolder(folder))
        return;
    db.bind(QStringLiteral("dbCompany"), folder);
    Q_EMIT activeCompanyChanged(m_id);
}

QList<QPair<QString, int>> TCompany::List() const
{
    QList<QPair<QString, int>> out;
    if (!tableExists())
        return out;
    QSqlQuery q = TDatabase::instance().exec(QStringLiteral("SELECT Name1, Id FROM %1 ORDER BY Id").arg(companyTable()));
    while (q.next())
        out.append({q.value(0).toString(), q.value(1).toInt()});
    return out;
}

int TCompany::Count() const
{
    return tableExists() ? TDatabase::instance().scalar(QStringLiteral("SELECT count(*) FROM ") + companyTable()).toInt() : 0;
}

QString TCompany::NameById(int id) const
{
    return columnById("Name1", id).toString();
}

QString TCompany::CMFById(int id) const
{
    return columnById("MOXCode", id).toString();
}

int TCompany::IdByName(const QString& name) const
{
    if (!tableExists())
        return 0;
    // Exact Name1 match; duplicate names give the lowest Id, and no match gives 0 because a null
    // value converts to 0.
    return TDatabase::instance()
        .scalar(QStringLiteral("SELECT Id FROM %1 WHERE Name1 = ? ORDER BY Id LIMIT 1").arg(companyTable()), {name})
        .toInt();
}

int TCompany::TypeOf(const QString& letter)
{
    if (letter.isEmpty())
        return 1;
    // The letter is upper-cased, so "v" is found at position 2 and gives 3; a letter not found
    // gives -1, hence 0.
    return int(QString::fromLatin1(TypeLetters).indexOf(letter.toUpper())) + 1;
}

QString TCompany::Setting(const QString& name) const
{
    // Entries split at their first '=' and names compare without case, so Setting("compm1") on
    // "CompM1=A9" returns "A9".
    for (const QString& s : m_settings) {
        const int eq = int(s.indexOf(QLatin1Char('=')));
        if (s.left(eq).compare(name, Qt::CaseInsensitive) == 0)
            return s.mid(eq + 1);
    }
    return QString();
}

bool TCompany::OvernightDone() const
{
    // Reads the column fresh instead of from m_values, so a change made elsewhere is seen; a
    // missing table gives false.
    return columnById("OvernightDone", m_id).toInt() != 0;
}

void TCompany::setOvernightDone(bool done)
{
    if (!tableExists())
        return;
    TDatabase::instance().exec(QStringLiteral("UPDATE %1 SET OvernightDone = ? WHERE Id = ?").arg(companyTable()), {done ? 1 : 0, m_id});
    m_values.insert(QStringLiteral("overnightdone"), done);
}

QString TCompany::incrementControl(const QString& text)
{
    QString s = text;
    bool afterLetter = false;
    // Trace "Z9": 9 becomes 0 with afterLetter false, Z becomes A with afterLetter true, the loop
    // ends and "A" is prepended, giving "AA0". An empty text skips the loop and becomes "1".
    for (int i = int(s.size()) - 1; i >= 0; --i) {
        if (s[i] == QLatin1Char('9')) {
            s[i] = QLatin1Char('0');
            afterLetter = false;
        } else if (s[i] == QLatin1Char('Z')) {
            s[i] = QLatin1Char('A');
            afterLetter = true;
        } else {
            s[i] = QChar(s[i].unicode() + 1);
            return s;
        }
    }
    // The carry passed the first character.
    if (s.size() < 8)
        s.prepend(afterLetter ? QLatin1Char('A') : QLatin1Char('1'));
    // With 8 characters nothing is prepended, so "99999999" comes back as "00000000".
    return s;
}

void TCompany::setCounter(const char* column, const QString& value)
{
    const QString name = QString::fromLatin1(column);
    // An empty value is written as NULL; stored is false when the table is missing or no row has
    // m_id.
    const bool stored = tableExists()
        && TDatabase::instance()
                   .exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE Id = ?").arg(companyTable(), name), {value.isEmpty() ? QVariant() : QVariant(value), m_id})
                   .numRowsAffected()
            > 0;
    if (!stored)
        Prompt::current().error(QStringLiteral("Company #%1 not found!").arg(m_id));
    // Cache and setting list take the new value even when no row was updated.
    m_values.insert(name.toLower(), value);
    for (QString& s : m_settings)
        if (s.section(QLatin1Char('='), 0, 0).compare(name, Qt::CaseInsensitive) == 0)
            s = name + QLatin1Char('=') + value;
}

QString TCompany::AdvanceRegistrationControl()
{
    // Counts on from the cached CompM1, not a fresh read of the row.
    const QString next = incrementControl(CompM1());
    SetRegistrationControl(next);
    return next;
}

QString TCompany::AdvanceInquiryControl()
{
    const QString next = incrementControl(CompM2());
    SetInquiryControl(next);
    return next;
}

void TCompany::SetRegistrationControl(const QString& text)
{
    setCounter("CompM1", text);
}

void TCompany::SetInquiryControl(const QString& text)
{
    setCounter("CompM2", text);
}

int TCompany::Add(const QString& name, const QString& cmf, const QString& dealerNumber, const QString& typeLetter)
{
    if (!tableExists())
        throw RazError(QStringLiteral("The company table does not exist"));
    // All checks run before any write; an empty type letter passes and ends up stored as NULL.
    if (name.trimmed().isEmpty())
        throw RazError(QStringLiteral("A company needs a name"));
    if (typeLetter.size() > 1 || (typeLetter.size() == 1 && TypeOf(typeLetter) == 0))
        throw RazError(QStringLiteral("Unknown company type %1 (one of %2)").arg(typeLetter, QLatin1String(TypeLetters)));
    auto& db = TDatabase::instance();
    const ProjectSettings& project = app().project();
    // The auto-control flags become 1 or 0, whose text is never empty, so they are written
    // whenever their column exists.
    const QList<QPair<QString, QVariant>> values = {
        {QStringLiteral("CompType"), typeLetter.toUpper()},
        {QStringLiteral("MOXCode"), cmf},
        {QStringLiteral("DMVCode"), dealerNumber},
        {QStringLiteral("Name1"), name},
        {QStringLiteral("MaxPrice"), QStringLiteral("9999900")},
        {QStringLiteral("UseAutoControl"), project.AlwaysUseAutoControl && app().hasRegistration() ? 1 : 0},
        {QStringLiteral("UseInqAutoControl"), project.AlwaysUseAutoControl && app().hasInquiry() ? 1 : 0},
        {QStringLiteral("CompS1"), QStringLiteral("C")},
    };
    const QList<TDatabase::Column> columns = db.columns(dataSchema(), kCompany);
    QStringList cols = {QStringLiteral("Id")};
    QStringList marks = {QStringLiteral("?")};
    QVariantList params = {QVariant()};
    // Only pairs whose column exists in the table, matched without case, are inserted; a missing
    // column silently drops its value.
    for (const auto& [column, value] : values) {
        const auto it = std::find_if(columns.begin(), columns.end(), [&](const TDatabase::Column& c) {
            return c.name.compare(column, Qt::CaseInsensitive) == 0;
        });
        if (it == columns.end())
            continue;
        const QString text = value.toString();
        // Length is checked only for string fields with a positive size; empty text is stored as
        // NULL.
        if (it->def.type == TFieldType::String && it->def.size > 0 && text.size() > it->def.size)
            throw RazError(QStringLiteral("'%1' is longer than the %2 characters of field %3").arg(text).arg(it->def.size).arg(it->name));
        cols << TDatabase::quoteIdent(it->name);
        marks << QStringLiteral("?");
        params << (text.isEmpty() ? QVariant() : value);
    }
    TSqlTransaction tx;
    // Reading max(Id)+1 and inserting share one transaction; ifnull makes the first company Id 1.
    const int id = db.scalar(QStringLiteral("SELECT ifnull(max(Id), 0) + 1 FROM ") + companyTable()).toInt();
    params[0] = id;
    db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(companyTable(), cols.join(QLatin1Char(',')), marks.join(QLatin1Char(','))), params);
    tx.commit();
    return id;
}

void TCompany::DeleteFolder()
{
    deleteFolder(m_id);
}

// The folder is moved aside to DataPath + "Deleted/Company " + Id + " " + the
// moment, with its Backup folder, so a company deleted by mistake can still be
// brought back; nothing happens without such a folder.
void TCompany::deleteFolder(int id)
{
    const QString folder = app().DataPath() + QStringLiteral("Company %1").arg(id);
    // Id 0 or below and a missing folder both return before the Deleted folder is created.
    if (id <= 0 || !QDir(folder).exists())
        return;
    const QString aside = app().DataPath() + QStringLiteral("Deleted/");
    QDir().mkpath(aside);
    QString target = aside + QStringLiteral("Company %1 %2").arg(id).arg(Clock::now().toString(QStringLiteral("yyyyMMdd-hhmmss")));
    // A name already taken gets "-2", "-3" and so on appended until a free one is found.
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = aside + QStringLiteral("Company %1 %2-%3").arg(id).arg(Clock::now().toString(QStringLiteral("yyyyMMdd-hhmmss"))).arg(n);
    if (!QDir().rename(folder, target))
        throw RazError(QStringLiteral("The folder of company #%1 could not be moved aside.").arg(id));
}

} // namespace raz
