/*
 * Keeps tables of the tables folder up to date from fixed-width files on the host. Execute reads
 * the state's local description ini, chooses the PROD or TEST base address by the link's region,
 * and merges newer file-type sections from the server's copy of the description. For each listed
 * type it checks the section and downloads the file when the server's date is later than the
 * stored one, or always when overridden. Each downloaded file is then installed by replacing the
 * table's rows inside one transaction. All downloads finish before any install, and stored dates
 * are written only after a successful install, so a failed install is fetched again on the next
 * run.
 */
#include "upkeep/mox_data_updater.h"

#include "app/clock.h"
#include "app/company.h"
#include "app/log_file.h"
#include "app/mox_ini_file.h"
#include "app/raz_error.h"
#include "app/zazavizavidivav.h"
#include "data/database.h"
#include "data/dm_data_dictionary.h"
#include "data/sql_transaction.h"
#include "host/host_link.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QTextStream>

namespace raz {

namespace {

const QString FileTypes = QStringLiteral("MOXFileTypes");
const QString Url = QStringLiteral("URL");
// Stored file dates use fourteen digits, from the year down to the seconds.
const QString DateFormat = QStringLiteral("yyyyMMddHHmmss");

QString fieldSection(const QString& type)
{
    return type + QStringLiteral("_Fields");
}

// A path on the server: "/"-separated parts, none empty, "." or "..".
bool safeServerPart(const QString& path)
{
    // Backslashes and colons are refused outright. Empty parts are dropped by the split, so "a//b"
    // and a leading "/" pass, while "a/../b" fails.
    if (path.contains(QLatin1Char('\\')) || path.contains(QLatin1Char(':')))
        return false;
    for (const QString& part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        if (part == QLatin1String(".") || part == QLatin1String(".."))
            return false;
    return true;
}

bool safeFileName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && !name.contains(QLatin1Char(':')) && name != QLatin1String(".") && name != QLatin1String("..");
}

// The dictionary table of the tables folder with that name ("PlateTypes" or "PlateTypes.db"), else empty.
QString tablesFolderTable(const QString& name)
{
    // Only tables aliased TBLS in the current data dictionary count. Names compare without case,
    // and a ".db" suffix in any case is dropped first. The dictionary's spelling is returned, and
    // without a dictionary every name gives empty.
    const TdmDataDictionary* dictionary = TdmDataDictionary::current();
    if (!dictionary || name.trimmed().isEmpty())
        return QString();
    QString wanted = name.trimmed();
    if (wanted.endsWith(QLatin1String(".db"), Qt::CaseInsensitive))
        wanted.chop(3);
    for (const TDictTable& t : dictionary->dictionary().tables())
        if (t.alias.compare(QLatin1String("TBLS"), Qt::CaseInsensitive) == 0
            && t.physicalName().compare(wanted, Qt::CaseInsensitive) == 0)
            return t.physicalName();
    return QString();
}

bool yes(const QString& text)
{
    // Accepts Y, YES, TRUE, T and 1 after trimming, in any case. Everything else, blank included,
    // is false.
    const QString t = text.trimmed().toUpper();
    return t == QLatin1String("Y") || t == QLatin1String("YES") || t == QLatin1String("TRUE") || t == QLatin1String("T")
        || t == QLatin1String("1");
}

// Turns one fixed-width slice into a value for its column, by the field's DataType. A blank slice
// falls back to DefaultValue; if that is blank too, the result is null, except 0 for BOOLEAN.
// Unknown types keep the trimmed text. A value that does not parse sets *error and returns null,
// and install treats that as fatal for the whole file.
QVariant convert(const TMoxFieldInfo& f, const QString& raw, QString* error)
{
    QString text = raw.trimmed();
    if (text.isEmpty())
        text = f.defaultValue;
    const QString type = f.dataType.trimmed().toUpper();
    if (text.isEmpty())
        return type == QLatin1String("BOOLEAN") ? QVariant(0) : QVariant();
    bool ok = true;
    if (type == QLatin1String("BOOLEAN")) {
        const QString t = text.toUpper();
        if (yes(t))
            return 1;
        if (t == QLatin1String("N") || t == QLatin1String("NO") || t == QLatin1String("FALSE") || t == QLatin1String("F")
            || t == QLatin1String("0"))
            return 0;
        ok = false;
    } else if (type == QLatin1String("CURRENCY") || type == QLatin1String("FLOAT")) {
        const double v = text.toDouble(&ok);
        if (ok)
            return v;
    } else if (type == QLatin1String("INTEGER")) {
        const qint64 v = text.toLongLong(&ok);
        if (ok)
            return v;
    } else if (type == QLatin1String("DATETIME")) {
        // Formats are tried in order, and the first valid parse wins. A zero time yields the ISO
        // date alone (yyyy-MM-dd); any other time yields the full ISO date-time.
        for (const char* format : {"yyyyMMddHHmmss", "yyyyMMdd", "MM/dd/yyyy", "yyyy-MM-dd", "yyyy-MM-ddTHH:mm:ss"}) {
            const QDateTime d = QDateTime::fromString(text, QString::fromLatin1(format));
            if (d.isValid())
                return d.time() == QTime(0, 0) ? d.date().toString(Qt::ISODate) : d.toString(Qt::ISODate);
        }
        ok = false;
    } else {
        return text;
    }
    *error = QStringLiteral("%1 '%2' is not a %3 value").arg(f.name, text, type);
    return QVariant();
}

} // namespace

// The state code is read once here. It prefixes both the local description file and the name of
// the server's description.
TMoxDataUpdater::TMoxDataUpdater(THostLink& link, TLogFile& log) : m_link(link), m_log(log), m_state(app().project().StateCode) {}

TMoxDataUpdater::~TMoxDataUpdater() = default;

QString TMoxDataUpdater::descriptionFile() const
{
    return app().TblsPath() + m_state + QStringLiteral("_MOXFiles.ini");
}

void TMoxDataUpdater::log(const QString& text)
{
    // A RazError from the log is swallowed so that logging cannot stop an update.
    try {
        m_log.Write(text, TLogFile::MarkerI, true);
    } catch (const RazError&) {
    }
}

// Maps TargetFilePath onto a local folder after upper-casing and removing colons and trailing
// slashes. "Tbls:\" becomes "TBLS" and "updates/" becomes "UPDATES". Any other value gives empty,
// which sectionProblem refuses.
QString TMoxDataUpdater::folderOf(const QString& targetPath) const
{
    QString p = targetPath.trimmed().toUpper();
    p.remove(QLatin1Char(':'));
    while (p.endsWith(QLatin1Char('/')) || p.endsWith(QLatin1Char('\\')))
        p.chop(1);
    if (p == QLatin1String("TBLS"))
        return app().TblsPath();
    if (p == QLatin1String("UPDATES"))
        return app().UpdatesPath();
    return QString();
}

// Returns the first problem found, or empty when the section can be used. It checks the target and
// source names, the target folder, the source path and the tables that download and install later
// use.
QString TMoxDataUpdater::sectionProblem(const TMoxIniFile& ini, const QString& type) const
{
    if (!safeFileName(type))
        return QStringLiteral("the file type name is not usable");
    const auto value = [&](const char* key) { return ini.readText(QString::fromLatin1(key), QString(), type); };
    if (tablesFolderTable(value("DataModuleTableName")).isEmpty())
        return QStringLiteral("%1 is not a table of the tables folder").arg(value("DataModuleTableName"));
    if (!value("AdditionalTable").trimmed().isEmpty() && tablesFolderTable(value("AdditionalTable")).isEmpty())
        return QStringLiteral("%1 is not a table of the tables folder").arg(value("AdditionalTable"));
    if (folderOf(value("TargetFilePath")).isEmpty())
        return QStringLiteral("the target folder %1 is neither TBLS nor UPDATES").arg(value("TargetFilePath"));
    if (!safeFileName(value("TargetFileName")) || !safeFileName(value("SourceFileName")))
        return QStringLiteral("a file name is missing or holds a folder");
    if (!safeServerPart(value("SourceFilePath")))
        return QStringLiteral("the source path %1 leaves its folder").arg(value("SourceFilePath"));
    return QString();
}

// Reads the field section's Count, then Name1, DataType1 and so on, up to 500 fields. A single
// field with no name, a length below 1 or a start below 1 empties the whole list, as does a Count
// of 0, and callers treat an empty list as unusable. StartsAt is 1-based: StartsAt 5 with Length 3
// takes characters 5 to 7 of a line.
QList<TMoxFieldInfo> TMoxDataUpdater::fields(const TMoxIniFile& ini, const QString& type) const
{
    QList<TMoxFieldInfo> out;
    const QString section = fieldSection(type);
    const int count = ini.readInteger(QStringLiteral("Count"), 0, section);
    for (int i = 1; i <= count && i <= 500; ++i) {
        const QString n = QString::number(i);
        TMoxFieldInfo f;
        f.name = ini.readText(QStringLiteral("Name") + n, QString(), section).trimmed();
        f.dataType = ini.readText(QStringLiteral("DataType") + n, QString(), section).trimmed();
        f.length = ini.readInteger(QStringLiteral("Length") + n, 0, section);
        f.startsAt = ini.readInteger(QStringLiteral("StartsAt") + n, 1, section);
        f.defaultValue = ini.readText(QStringLiteral("DefaultValue") + n, QString(), section);
        f.isKeyValue = yes(ini.readText(QStringLiteral("IsKeyValue") + n, QString(), section));
        f.bypassFieldName = ini.readText(QStringLiteral("BypassFieldName") + n, QString(), section).trimmed();
        if (f.name.isEmpty() || f.length <= 0 || f.startsAt < 1)
            return {};
        out << f;
    }
    return out;
}

QString TMoxDataUpdater::baseAddress(TMoxIniFile& ini)
{
    // The PROD key of the URL section is used when the link's region is PROD, and TEST otherwise.
    // A blank value, one not starting with "/", or one holding "..", "\" or ":" falls back to the
    // built-in base, and the result always ends with "/".
    const bool production = m_link.HlinkGetRegion().trimmed().toUpper() == QLatin1String("PROD");
    QString base = ini.readText(production ? QStringLiteral("PROD") : QStringLiteral("TEST"), QString(), Url).trimmed();
    if (base.isEmpty() || !base.startsWith(QLatin1Char('/')) || !safeServerPart(base))
        base = production ? ProductionBase : TestBase;
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    return base;
}

// Fetches the server's copy of the description. It takes over each file type that is new locally
// or whose Version text differs, after checking it like a local section. A taken type keeps its
// local SourceFileDateTime and LastUpdate, so the download decision still rests on the last
// installed file.
void TMoxDataUpdater::refreshDescription(TMoxIniFile& local, const QString& base)
{
    const QString name = m_state + QLatin1Char('_')
        + local.readText(QStringLiteral("SourceIniFileName"), QStringLiteral("MOXFiles.ini"), Url).trimmed();
    if (!safeFileName(name)) {
        log(QStringLiteral("Error determining location of source file for %1.").arg(name));
        return;
    }
    ZAZAVizavidivav::createFolder(app().TempPath());
    const QString temporary = app().TempPath() + name;
    if (!m_link.HlinkGetFile(base + name, temporary)) {
        log(QStringLiteral("An error occurred while attempting to perform file management tasks for the new %1: %2")
                .arg(name, m_link.lastMessage()));
        return;
    }
    {
        // The server file is read inside its own block, so it goes out of scope before the
        // temporary copy is removed.
        const TMoxIniFile server(temporary, true);
        const int count = server.readInteger(QStringLiteral("Count"), 0, FileTypes);
        QStringList localTypes;
        for (int i = 1; i <= local.readInteger(QStringLiteral("Count"), 0, FileTypes); ++i)
            localTypes << local.readText(QStringLiteral("FileType%1").arg(i), QString(), FileTypes).trimmed();
        // At most 200 server types are looked at, the same limit Execute uses.
        for (int i = 1; i <= count && i <= 200; ++i) {
            const QString type = server.readText(QStringLiteral("FileType%1").arg(i), QString(), FileTypes).trimmed();
            if (type.isEmpty())
                continue;
            const QString version = server.readText(QStringLiteral("Version"), QString(), type);
            if (localTypes.contains(type) && version == local.readText(QStringLiteral("Version"), QString(), type))
                continue;
            if (const QString problem = sectionProblem(server, type); !problem.isEmpty()) {
                log(QStringLiteral("Error initializing new %1 table. The server's description is refused: %2.").arg(type, problem));
                continue;
            }
            if (fields(server, type).isEmpty()) {
                log(QStringLiteral("Error determining fields for %1 table.").arg(type));
                continue;
            }
            // The section and its field section come across; the local dates stay.
            const QString keepDate = local.readText(QStringLiteral("SourceFileDateTime"), QString(), type);
            const QString keepUpdate = local.readText(QStringLiteral("LastUpdate"), QString(), type);
            // Erasing before writing drops keys that the server no longer lists.
            local.eraseSection(type);
            for (const QString& line : server.readSection(type)) {
                const QString key = line.section(QLatin1Char('='), 0, 0);
                if (key.compare(QLatin1String("SourceFileDateTime"), Qt::CaseInsensitive) != 0
                    && key.compare(QLatin1String("LastUpdate"), Qt::CaseInsensitive) != 0)
                    local.writeText(key, line.section(QLatin1Char('='), 1), type);
            }
            local.writeText(QStringLiteral("SourceFileDateTime"), keepDate, type);
            local.writeText(QStringLiteral("LastUpdate"), keepUpdate, type);
            local.eraseSection(fieldSection(type));
            for (const QString& line : server.readSection(fieldSection(type)))
                local.writeText(line.section(QLatin1Char('='), 0, 0), line.section(QLatin1Char('='), 1), fieldSection(type));
            // A new type is appended to the local list and Count is raised to match, so Execute
            // sees it in this same run.
            if (!localTypes.contains(type)) {
                localTypes << type;
                local.writeInteger(QStringLiteral("Count"), int(localTypes.size()), FileTypes);
                local.writeText(QStringLiteral("FileType%1").arg(localTypes.size()), type, FileTypes);
            }
        }
    }
    QFile::remove(temporary);
}

// Builds the address from the base, the SourceFilePath with leading slashes removed and one
// trailing slash, and the SourceFileName: base "/x/", path "/data" and name "t.txt" give
// "/x/data/t.txt". Returns true only when a newer file was fetched and moved into place, with info
// filled for install.
bool TMoxDataUpdater::download(TMoxIniFile& local, const QString& type, const QString& base, TMoxFileInfo& info)
{
    const auto value = [&](const char* key) { return local.readText(QString::fromLatin1(key), QString(), type).trimmed(); };
    QString sourcePath = value("SourceFilePath");
    while (sourcePath.startsWith(QLatin1Char('/')))
        sourcePath.remove(0, 1);
    if (!sourcePath.isEmpty() && !sourcePath.endsWith(QLatin1Char('/')))
        sourcePath += QLatin1Char('/');
    QString address = base + sourcePath + value("SourceFileName");
    // For the ZUR type with company type 12, every "/RAZ/" in the address becomes "/ZUR/".
    if (type.compare(ZurFileType, Qt::CaseInsensitive) == 0 && m_companyType == 12)
        address.replace(QStringLiteral("/RAZ/"), QStringLiteral("/ZUR/"));
    const QDateTime serverDate = m_link.HlinkGetFileDateTime(address);
    if (!serverDate.isValid()) {
        log(QStringLiteral("Error determining location of source file for %1 table.").arg(type));
        return false;
    }
    // The stored date is read as UTC, which is how install writes it. A blank or unreadable stored
    // date counts as never installed.
    QDateTime stored = QDateTime::fromString(value("SourceFileDateTime"), DateFormat);
    stored.setTimeSpec(Qt::UTC);
    if (!m_override && stored.isValid() && serverDate <= stored) {
        log(QStringLiteral("No update necessary for the %1 table.").arg(type));
        return false;
    }
    const QString target = folderOf(value("TargetFilePath")) + value("TargetFileName");
    // The file lands in the temporary folder first, so a failed transfer leaves the current target
    // untouched.
    const QString temporary = app().TempPath() + value("TargetFileName") + QStringLiteral(".download");
    ZAZAVizavidivav::createFolder(app().TempPath());
    ZAZAVizavidivav::createFolder(QFileInfo(target).absolutePath());
    if (!m_link.HlinkGetFile(address, temporary)) {
        QFile::remove(temporary);
        log(QStringLiteral("An error occurred while attempting to perform file management tasks for the new %1 table. %2")
                .arg(type, m_link.lastMessage()));
        return false;
    }
    // The earlier file stays under its name with "old" and the time as extension.
    if (QFileInfo::exists(target)) {
        const QString extension = value("OldFileNameExtension").isEmpty() ? QStringLiteral("old") : value("OldFileNameExtension");
        // Target "Plates.txt" is kept as "Plates.old" followed by the current time down to the
        // milliseconds, unless OldFileNameExtension names another extension.
        const QString old = QFileInfo(target).absolutePath() + QLatin1Char('/') + QFileInfo(target).completeBaseName() + QLatin1Char('.')
            + extension + Clock::now().toString(QStringLiteral("yyyyMMddHHmmsszzz"));
        QFile::rename(target, old);
    }
    // When the rename fails, the code falls back to a copy followed by removing the temporary
    // file.
    if (!QFile::rename(temporary, target) && !(QFile::copy(temporary, target) && QFile::remove(temporary))) {
        log(QStringLiteral("An error occurred while attempting to perform file management tasks for the new %1 table.").arg(type));
        return false;
    }
    info.fileType = type;
    info.serverDateTime = serverDate;
    info.localPath = target;
    return true;
}

// Loads the downloaded file into the section's table, and also into AdditionalTable when one is
// named, replacing all their rows inside one transaction.
bool TMoxDataUpdater::install(TMoxIniFile& local, const TMoxFileInfo& info)
{
    const QString& type = info.fileType;
    const auto value = [&](const char* key) { return local.readText(QString::fromLatin1(key), QString(), type).trimmed(); };
    const QList<TMoxFieldInfo> columns = fields(local, type);
    if (columns.isEmpty()) {
        log(QStringLiteral("Error determining fields for %1 table.").arg(type));
        return false;
    }
    TDatabase& db = TDatabase::instance();
    const QString schema = db.schema(QString::fromLatin1(TDatabase::dbTbls));
    const QString table = tablesFolderTable(value("DataModuleTableName"));
    const QString additional = tablesFolderTable(value("AdditionalTable"));
    // Bypass names are used only when IgnoreBypassField holds a value that is not a yes; a blank
    // value counts as ignore.
    const bool ignoreBypass = value("IgnoreBypassField").isEmpty() || yes(value("IgnoreBypassField"));
    const bool deleteExcluded = yes(value("DeleteExcludedRows"));
    const QString indicator = value("RecordDeletionIndicatorField");
    // The indicator value defaults to "Y" and is compared without case.
    const QString indicatorValue = local.readText(QStringLiteral("RecordDeletionIndicatorValue"), QStringLiteral("Y"), type).trimmed();
    const bool zur = type.compare(ZurFileType, Qt::CaseInsensitive) == 0;

    // Which columns of the table each field fills.
    QHash<QString, QString> tableColumns; // lower -> name
    for (const auto& c : db.columns(schema, table))
        tableColumns.insert(c.name.toLower(), c.name);
    QStringList targets;
    QList<int> used;
    int indicatorIndex = -1;
    // Each field maps to the table column of the same name, compared without case, or to its
    // bypass name. A field with no such column stops the install, unless it is the
    // deletion-indicator field, which is then only read for skipping rows.
    for (int i = 0; i < columns.size(); ++i) {
        const QString name = !ignoreBypass && !columns[i].bypassFieldName.isEmpty() ? columns[i].bypassFieldName : columns[i].name;
        if (columns[i].name.compare(indicator, Qt::CaseInsensitive) == 0)
            indicatorIndex = i;
        if (tableColumns.contains(name.toLower())) {
            targets << tableColumns.value(name.toLower());
            used << i;
        } else if (i != indicatorIndex) {
            log(QStringLiteral("Error initializing new %1 table. The table %2 has no column %3.").arg(type, table, name));
            return false;
        }
    }
    // For the ZUR type, when the table has an Id column that no field fills, Id is numbered 1, 2,
    // 3 and so on in file order.
    const bool rebuildId = zur && tableColumns.contains(QStringLiteral("id")) && !targets.contains(QStringLiteral("Id"), Qt::CaseInsensitive);

    QFile file(info.localPath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        log(QStringLiteral("Error initializing new %1 table. %2").arg(type, file.errorString()));
        return false;
    }
    QList<QVariantList> rows;
    QTextStream in(&file);
    // Latin-1 turns every byte into one character, so StartsAt and Length count bytes of the file.
    in.setEncoding(QStringConverter::Latin1);
    int lineNo = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        ++lineNo;
        if (line.trimmed().isEmpty())
            continue;
        // With DeleteExcludedRows on, a line whose indicator slice equals the indicator value is
        // left out.
        if (deleteExcluded && indicatorIndex >= 0) {
            const TMoxFieldInfo& f = columns[indicatorIndex];
            if (line.mid(f.startsAt - 1, f.length).trimmed().compare(indicatorValue, Qt::CaseInsensitive) == 0)
                continue;
        }
        QVariantList row;
        for (int i : used) {
            QString error;
            const TMoxFieldInfo& f = columns[i];
            // A line shorter than a field gives a short or empty slice; an empty slice falls back
            // to the default value.
            row << convert(f, line.mid(f.startsAt - 1, f.length), &error);
            // One bad value stops the whole install before the database is touched.
            if (!error.isEmpty()) {
                log(QStringLiteral("Error initializing new %1 table. %2, line %3: %4").arg(type, info.localPath).arg(lineNo).arg(error));
                return false;
            }
        }
        rows << row;
    }

    // Empties the given table and inserts every kept row through one cached statement. The
    // additional table gets the same column names as the main table.
    const auto fill = [&](const QString& into) {
        QStringList names;
        for (const QString& t : targets)
            names << TDatabase::quoteIdent(t);
        if (rebuildId)
            names << QStringLiteral("\"Id\"");
        QStringList marks;
        for (int i = 0; i < names.size(); ++i)
            marks << QStringLiteral("?");
        const QString insert = QStringLiteral("INSERT INTO %1.%2(%3) VALUES (%4)")
                                   .arg(schema, TDatabase::quoteIdent(into), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        db.exec(QStringLiteral("DELETE FROM %1.%2").arg(schema, TDatabase::quoteIdent(into)));
        int id = 0;
        for (const QVariantList& row : rows) {
            QVariantList values = row;
            if (rebuildId)
                values << ++id;
            db.execCached(insert, values);
        }
    };
    try {
        // Both tables are emptied and refilled inside this transaction, and it is committed only
        // after both fills succeed.
        TSqlTransaction tx;
        if (zur) {
            // The customers as they were, kept beside the new ones.
            db.exec(QStringLiteral("DROP TABLE IF EXISTS %1.\"ZURCustomersBackup\"").arg(schema));
            db.exec(QStringLiteral("CREATE TABLE %1.\"ZURCustomersBackup\" AS SELECT * FROM %1.%2").arg(schema, TDatabase::quoteIdent(table)));
        }
        fill(table);
        if (!additional.isEmpty())
            fill(additional);
        tx.commit();
    } catch (const RazError& e) {
        log(QStringLiteral("An error occurred while attempting to install the new %1 table. %2").arg(type, e.text()));
        return false;
    }
    // Written as UTC in DateFormat, which download reads back as UTC for its comparison.
    local.writeText(QStringLiteral("SourceFileDateTime"), info.serverDateTime.toUTC().toString(DateFormat), type);
    local.writeText(QStringLiteral("LastUpdate"), Clock::now().toString(DateFormat), type);
    const qsizetype n = rows.size();
    // A count of 1 gives "1 row"; 0 or 2 give "rows".
    log(QStringLiteral("Installed new %1 table containing %2 row%3.").arg(type).arg(n).arg(n == 1 ? QString() : QStringLiteral("s")));
    if (!additional.isEmpty())
        log(QStringLiteral("Also performed installation of the %1 file containing %2 row%3 into the %4 table.")
                .arg(QFileInfo(info.localPath).fileName())
                .arg(n)
                .arg(n == 1 ? QString() : QStringLiteral("s"), additional));
    return true;
}

// Returns false when a listed section is refused or an install fails. A download that fails or is
// not needed only logs and leaves the result true. m_installed holds only the files installed by
// this call.
bool TMoxDataUpdater::Execute()
{
    m_installed.clear();
    TMoxIniFile local(descriptionFile());
    const QString base = baseAddress(local);
    refreshDescription(local, base);
    bool ok = true;
    QList<TMoxFileInfo> downloaded;
    const int count = local.readInteger(QStringLiteral("Count"), 0, FileTypes);
    // At most 200 types are read, and blank entries are skipped.
    for (int i = 1; i <= count && i <= 200; ++i) {
        const QString type = local.readText(QStringLiteral("FileType%1").arg(i), QString(), FileTypes).trimmed();
        if (type.isEmpty())
            continue;
        if (const QString problem = sectionProblem(local, type); !problem.isEmpty()) {
            log(QStringLiteral("Error initializing new %1 table. %2.").arg(type, problem));
            ok = false;
            continue;
        }
        TMoxFileInfo info;
        if (download(local, type, base, info))
            downloaded << info;
    }
    for (TMoxFileInfo& info : downloaded) {
        if (install(local, info)) {
            // Only installed files get lastUpdate and a place in m_installed.
            info.lastUpdate = Clock::now();
            m_installed << info;
        } else {
            ok = false;
        }
    }
    return ok;
}

// Runs one update that writes to the overnight log in the logs folder. all forces every download
// regardless of dates, and installed, when given, receives the files that were installed.
bool updateDataFiles(THostLink& link, bool all, QList<TMoxFileInfo>* installed)
{
    TLogFile log(QStringLiteral("Overnight Log"), QStringLiteral("OvrNight.Log"));
    log.setLogFileRoot(app().LogsPath());
    log.setAppVersion(app().VersionText());
    TMoxDataUpdater updater(link, log);
    updater.setOverrideFileDateTimeComparison(all);
    updater.setCompanyType(company().TypeNumber());
    const bool ok = updater.Execute();
    if (installed)
        *installed = updater.installed();
    return ok;
}

} // namespace raz
