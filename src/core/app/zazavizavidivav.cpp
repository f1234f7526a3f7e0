/*
 * Builds and holds the one application object that every other part reaches through app(). It
 * resolves the program and data folders, reads the project settings and loads the string table, in
 * that order. Setting up the log files and the settings files also happens while it is built.
 * create() builds it and then makes the working folders. Afterwards its methods read and write
 * station settings, write logs, give paths, URLs and resource strings, and maintain the autostart
 * entry and the direct-import settings in the station and RUZ files.
 */
#include "app/zazavizavidivav.h"

#include "app/clock.h"
#include "app/comma_text.h"
#include "app/date_format.h"
#include "app/prompt.h"
#include "app/raz_error.h"
#include "app/system_security_code.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QStandardPaths>
#include <algorithm>

namespace raz {

namespace {

// Owns the single instance. create() replaces it, and reset() destroys it.
std::unique_ptr<ZAZAVizavidivav>& instance()
{
    static std::unique_ptr<ZAZAVizavidivav> app;
    return app;
}

// An empty path stays empty rather than becoming "/", which WriteLog relies on to tell that no
// company is active.
QString withSlash(QString path)
{
    if (!path.isEmpty() && !path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

const QString kProject = QStringLiteral("Project");

// This array and kLogFiles are indexed by log number. Number 3 is the one LogError writes, and
// numbers 0 to 2 go to the company's log folder.
const char* const kLogCaptions[ZAZAVizavidivav::LogCount] = {"Backup Log", "Restore Log", "Daily Log",
                                                            "Error Log", "Enhanced Error Log", "Others"};
const char* const kLogFiles[ZAZAVizavidivav::LogCount] = {"Backup.log", "Restore.log", "Overnight.log",
                                                         "Error.log", "Verbose_error.log", "Others.log"};

} // namespace

QString fileVersionFrom(const QString& version)
{
    QStringList parts = version.trimmed().split(QLatin1Char('.'), Qt::SkipEmptyParts);
    while (parts.size() < 4)
        parts << QStringLiteral("0");
    return parts.mid(0, 4).join(QLatin1Char('.'));
}

QString FileVersion()
{
#ifdef RAZ_VERSION
    return fileVersionFrom(QStringLiteral(RAZ_VERSION));
#else
    return fileVersionFrom(QString());
#endif
}

ZAZAVizavidivav& ZAZAVizavidivav::create(const Options& options)
{
    // The old instance is destroyed before the new one is built. Folders are made only after
    // construction has finished.
    reset();
    instance().reset(new ZAZAVizavidivav(options));
    instance()->createFolders();
    return *instance();
}

void ZAZAVizavidivav::reset()
{
    instance().reset();
}

bool ZAZAVizavidivav::exists()
{
    return instance() != nullptr;
}

ZAZAVizavidivav& app()
{
    // Throws before create() or after reset().
    if (!instance())
        throw RazError(QStringLiteral("The application object has not been created."));
    return *instance();
}

// m_exePath is derived from m_exeFile and m_shipped from m_exePath, so these rely on being
// initialized in that order.
ZAZAVizavidivav::ZAZAVizavidivav(const Options& options)
    : m_exeFile(QFileInfo(options.exePath.isEmpty() ? QCoreApplication::applicationFilePath() : options.exePath)
                    .absoluteFilePath())
    , m_exePath(withSlash(QFileInfo(m_exeFile).absolutePath()))
    , m_shipped(m_exePath)
{
    // First half: data root, message indicator, project settings, title.
    QString root = options.dataRoot;
    // Order of the data root: the option, then RAZ_DATA_ROOT, then the platform's data location
    // plus "raz/". Whichever is used is made absolute, cleaned and given a trailing slash.
    if (root.isEmpty())
        root = qEnvironmentVariable("RAZ_DATA_ROOT");
    if (root.isEmpty())
        root = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/raz/");
    m_dataRoot = withSlash(QDir::cleanPath(QDir(root).absolutePath()));
    m_defaultImportDir = m_dataRoot + QStringLiteral("MoxImport/");
    m_defaultExportDir = m_dataRoot + QStringLiteral("MoxExport/");
    m_message = new TEVRMessage(this);
    m_projectIni = std::make_unique<TMoxIniFile>(m_shipped.path(QStringLiteral("RAZ.ini")), true);
    m_stationConfig = std::make_unique<TMoxIniFile>(TMoxIniFile::stationFilePath(m_dataRoot, m_exeFile));
    // Takes the station file's name minus its last four characters, plus "RUZ.INI". A name ending
    // "ABC.ini" would give "ABCRUZ.INI".
    m_ruzIni = std::make_unique<TMoxIniFile>(m_stationConfig->fileName().chopped(4) + QStringLiteral("RUZ.INI"));
    // Must precede loadStrings, whose file name is built from StateCode and ProductName.
    readProject();

    // Second half, in the order later steps rely on.
    m_basePath = m_dataRoot + QStringLiteral("DATA/BASE/");
    m_dataPath = m_dataRoot + QStringLiteral("DATA/");
    m_importPath = m_dataRoot + QStringLiteral("IMPORT/");
    m_exportPath = m_dataRoot + QStringLiteral("EXPORT/");
    m_hlinkPath = m_dataRoot + QStringLiteral("Hlink32/");
    m_logsPath = m_dataRoot + QStringLiteral("LOGS/");
    for (int i = 0; i < LogCount; ++i)
        m_logs[i] = TLogFile(QString::fromLatin1(kLogCaptions[i]), m_logsPath + QString::fromLatin1(kLogFiles[i]));
    // Must precede m_versionCaption, which reads strings 19002 and 19030. Without a table both
    // come back empty, after an error report each, and the caption is " Build ".
    loadStrings();
    m_tblsPath = m_dataRoot + QStringLiteral("TBLS/");
    m_tempPath = m_dataRoot + QStringLiteral("TEMP/");
    m_updatesPath = m_dataRoot + QStringLiteral("UPDATES/");
    m_versionCaption = resourceString(19002) + QStringLiteral(" Build ") + resourceString(19030);
}

ZAZAVizavidivav::~ZAZAVizavidivav() = default;

void ZAZAVizavidivav::readProject()
{
    const TMoxIniFile& ini = *m_projectIni;
    ProjectSettings& p = m_project;
    // Each field's current value is passed as the default, so a key missing from the file keeps
    // the initial value from ProjectSettings.
    const auto text = [&](const char* key, QString& field) { field = ini.readText(QString::fromLatin1(key), field, kProject); };
    const auto flag = [&](const char* key, bool& field) { field = ini.readFlag(QString::fromLatin1(key), field, kProject); };
    const auto integer = [&](const char* key, int& field) {
        field = ini.readInteger(QString::fromLatin1(key), field, kProject);
    };
    text("ConditionalTabooChars", p.ConditionalTabooChars);
    text("UnconditionalTabooChars", p.UnconditionalTabooChars);
    text("NameKeys", p.NameKeys);
    text("ProductName", p.ProductName);
    text("StateCode", p.StateCode);
    text("StateName", p.StateName);
    text("HelpURL", p.HelpURL);
    text("SupportURL", p.SupportURL);
    text("ContactURL", p.ContactURL);
    text("StateLinkURL", p.StateLinkURL);
    text("LienURL", p.LienURL);
    text("FeeCalcURL", p.FeeCalcURL);
    text("CustomURL1", p.CustomURL1);
    text("CustomURL2", p.CustomURL2);
    text("CustomURL3", p.CustomURL3);
    flag("InquiryBatchMode", p.InquiryBatchMode);
    flag("RegtBatchMode", p.RegtBatchMode);
    integer("RegtSteps", p.RegtSteps);
    flag("UseSystemTray", p.UseSystemTray);
    integer("StateTaxRate", p.StateTaxRate);
    flag("ShowImportedRecords", p.ShowImportedRecords);
    // An absent key gives the one-item list "ARG".
    p.ManualImportDMS = parseCommaText(ini.readText(QStringLiteral("ManualImportDMS"), QStringLiteral("ARG"), kProject), CommaRule::Plain);
    p.TransactionSpec = parseCommaText(ini.readText(QStringLiteral("TransactionSpec"), QString(), kProject), CommaRule::Plain);
    flag("AlwaysUseAutoControl", p.AlwaysUseAutoControl);
    text("ShortDateFormat", p.ShortDateFormat);
    integer("TitleAppCopyNo", p.TitleAppCopyNo);
    flag("EnhancedExceptionHandling", p.EnhancedExceptionHandling);
    integer("SecurityCodeSeed", p.SecurityCodeSeed);
    integer("EncryptionSeed1", p.EncryptionSeed1);
    integer("EncryptionSeed2", p.EncryptionSeed2);
    p.EmissionRequiredCounties = ini.readText(QStringLiteral("EmissionRequiredCounties"));
    p.SalvageCompanyType = ini.readText(QStringLiteral("SalvageCompanyType"));

    // Applies the project's short date format before anything formats dates.
    setShortDateFormat(p.ShortDateFormat);

    static const char* const urlNames[] = {"SupportURL", "ContactURL", "MakeViewURL", "ZipcodeURL", "InsuranceURL",
                                           "StateLinkURL", "DMVLinkURL", "HelpURL", "LienURL", "FeeCalcURL"};
    for (const char* name : urlNames) {
        const QString key = QString::fromLatin1(name);
        // Names are compared case-insensitively, and a name already in m_urls keeps its first
        // value.
        const bool present = std::any_of(m_urls.cbegin(), m_urls.cend(),
                                         [&](const auto& u) { return u.first.compare(key, Qt::CaseInsensitive) == 0; });
        if (!present)
            m_urls.append({key, ini.readText(key, QString(), kProject)});
    }
    m_title = QStringLiteral("MOX %1 %2").arg(p.StateName, p.ProductName);
    // Registration counts as present when either the "Registration" or the "Deals" section exists.
    m_hasRegistration = ini.sectionExists(QStringLiteral("Registration")) || ini.sectionExists(QStringLiteral("Deals"));
    m_hasInquiry = ini.sectionExists(QStringLiteral("Inquiry"));
}

void ZAZAVizavidivav::loadStrings()
{
    // For example, StateCode "TX" and ProductName "RAZ" give "strings/TXRAZ.strings" under the
    // shipped folder.
    const QString name = QStringLiteral("strings/") + m_project.StateCode + m_project.ProductName + QStringLiteral(".strings");
    const QString path = m_shipped.path(name);
    // A missing file is not reported here. The table stays unloaded, and each later resourceString
    // call reports that. A file that cannot be read is an error, and each skipped line is shown as
    // a warning.
    if (QFileInfo::exists(path)) {
        if (!m_strings.load(path))
            Prompt::current().error(QStringLiteral("Unable to load ") + path);
        for (const QString& problem : m_strings.problems())
            Prompt::current().warning(problem);
    }
    // The year of the notice is that of the build string ("2024.04.12"), when there is one.
    const QString build = m_strings.value(19030);
    const QString year = build.left(4);
    bool numeric = false;
    year.toInt(&numeric);
    // The first four characters must all be digits, so "24.1" falls back to the notice without a
    // year.
    m_aboutNotice = numeric && year.size() == 4
        ? QStringLiteral("Copyright (c) %1 MOX. All rights reserved.").arg(year)
        : QStringLiteral("Copyright (c) MOX. All rights reserved.");
}

void ZAZAVizavidivav::createFolders()
{
    // A failure is reported for each folder but does not stop the others.
    for (const QString* path : {&m_basePath, &m_dataPath, &m_importPath, &m_logsPath, &m_tblsPath,
                                &m_defaultImportDir, &m_defaultExportDir, &m_tempPath, &m_updatesPath})
        createFolder(*path);
}

bool ZAZAVizavidivav::createFolder(const QString& path)
{
    // mkpath also returns true when the folder already exists.
    if (QDir().mkpath(path))
        return true;
    Prompt::current().error(QStringLiteral("Unable to create directory ") + path);
    return false;
}

QList<QPair<QString, QString>> ZAZAVizavidivav::paths() const
{
    return {{QStringLiteral("ExePath"), m_exePath},
            {QStringLiteral("DataRoot"), m_dataRoot},
            {QStringLiteral("BasePath"), m_basePath},
            {QStringLiteral("DataPath"), m_dataPath},
            {QStringLiteral("TblsPath"), m_tblsPath},
            {QStringLiteral("LogsPath"), m_logsPath},
            {QStringLiteral("TempPath"), m_tempPath},
            {QStringLiteral("UpdatesPath"), m_updatesPath},
            {QStringLiteral("ImportPath"), m_importPath},
            {QStringLiteral("ExportPath"), m_exportPath},
            {QStringLiteral("HlinkPath"), m_hlinkPath},
            {QStringLiteral("DefaultImportDir"), m_defaultImportDir},
            {QStringLiteral("DefaultExportDir"), m_defaultExportDir},
            {QStringLiteral("ProjectIni"), m_projectIni->fileName()},
            {QStringLiteral("StationConfig"), m_stationConfig->fileName()}};
}

// The caller owns the returned file.
std::unique_ptr<TMoxIniFile> ZAZAVizavidivav::namedIni(const QString& fileName) const
{
    return std::make_unique<TMoxIniFile>(TMoxIniFile::namedFilePath(m_dataRoot, fileName));
}

QString ZAZAVizavidivav::url(const QString& name) const
{
    // Matching is case-insensitive and the first match wins. An unknown name gives an empty
    // string.
    for (const auto& [key, value] : m_urls)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return QString();
}

QString ZAZAVizavidivav::stateProductTitle() const
{
    return QStringLiteral("%1 %2").arg(m_project.StateName, m_project.ProductName);
}

QString ZAZAVizavidivav::stateCodeProductTitle() const
{
    return QStringLiteral("%1 %2").arg(m_project.StateCode, m_project.ProductName);
}

// TransactionSpec holds "kind=bits" entries. With "REG=6", feature 2 gives true (6 & 2 = 2) and
// feature 3 gives false (6 & 3 = 2). An unknown kind is false. The first entry for a kind decides.
bool ZAZAVizavidivav::supportsFeature(const QString& transactionKind, int feature) const
{
    for (const QString& pair : m_project.TransactionSpec) {
        const int eq = pair.indexOf(QLatin1Char('='));
        if (eq > 0 && pair.left(eq).trimmed().compare(transactionKind, Qt::CaseInsensitive) == 0)
            return (pair.mid(eq + 1).trimmed().toInt() & feature) == feature;
    }
    return false;
}

QString ZAZAVizavidivav::resourceString(int number) const
{
    // Both failures are reported to the user and give an empty string, never an exception.
    if (!m_strings.isLoaded()) {
        Prompt::current().error(QStringLiteral("String resource table not initialized."));
        return QString();
    }
    if (!m_strings.contains(number)) {
        Prompt::current().error(QStringLiteral("String resource %1 not found.").arg(number));
        return QString();
    }
    return m_strings.value(number);
}

QString ZAZAVizavidivav::SystemSecurityCode() const
{
    // The seed keeps only its low eight bits, so 300 acts as 44.
    return machineCode(quint8(m_project.SecurityCodeSeed));
}

QString ZAZAVizavidivav::EncryptionPassphrase() const
{
    // Two eight-character codes give 16 characters. An unreadable machine id gives "BAD CODEBAD
    // CODE".
    return machineCode(quint8(m_project.EncryptionSeed1)) + machineCode(quint8(m_project.EncryptionSeed2));
}

void ZAZAVizavidivav::setCompanyPath(const QString& path)
{
    // An empty path means no company is active.
    m_companyPath = withSlash(path);
}

TLogFile& ZAZAVizavidivav::Log(int index)
{
    // Valid numbers run from 0 to LogCount-1.
    if (index < 0 || index >= LogCount)
        throw RazError(QStringLiteral("There is no log number %1.").arg(index));
    return m_logs[index];
}

void ZAZAVizavidivav::WriteLog(int index, int marker, bool withTimeStamp, const QString& where, const QString& text)
{
    TLogFile& log = Log(index);
    // With text "x" and where "f" the entry is "\"x\" in f". Line breaks become blanks so each
    // entry stays on one line.
    QString entry = where.isEmpty() ? text : QLatin1Char('"') + text + QStringLiteral("\" in ") + where;
    entry.replace(QLatin1Char('\r'), QLatin1Char(' '));
    entry.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // The company's log folder. With no company active there is none: the logs
    // then simply use LogsPath (never a "log" folder at the file system's root).
    QString root = m_logsPath;
    if (!m_companyPath.isEmpty()) {
        const QString companyLogs = m_companyPath + QStringLiteral("log/");
        // The company log folder is made even for logs that will not be written there.
        QDir().mkpath(companyLogs);
        if (index <= 2)
            root = companyLogs;
    }
    // The root is set on every write, because the company can change between writes.
    log.setLogFileRoot(root);
    log.Write(entry, marker, withTimeStamp);
}

void ZAZAVizavidivav::LogError(const QString& text, const QString& where)
{
    // Log number 3 is the Error Log.
    WriteLog(3, TLogFile::MarkerE, true, where, text);
}

// ---- Station settings ----

int ZAZAVizavidivav::stInt(const char* key, int def) const
{
    // These station accessors use the station file's default section.
    return m_stationConfig->readInteger(QString::fromLatin1(key), def);
}

bool ZAZAVizavidivav::stFlag(const char* key, bool def) const
{
    return m_stationConfig->readFlag(QString::fromLatin1(key), def);
}

QString ZAZAVizavidivav::stText(const char* key, const QString& def) const
{
    return m_stationConfig->readText(QString::fromLatin1(key), def);
}

void ZAZAVizavidivav::setInt(const char* key, int v)
{
    m_stationConfig->writeInteger(QString::fromLatin1(key), v);
}

void ZAZAVizavidivav::setFlag(const char* key, bool v)
{
    m_stationConfig->writeFlag(QString::fromLatin1(key), v);
}

void ZAZAVizavidivav::setText(const char* key, const QString& v)
{
    m_stationConfig->writeText(QString::fromLatin1(key), v);
}

QString ZAZAVizavidivav::stationTypeName(int type)
{
    static const char* const names[] = {"Single Station", "F & I Station", "Title Clerk", "Remote Title Clerk",
                                        "Service Station"};
    // Out-of-range types give an empty name.
    return type >= 0 && type < 5 ? QString::fromLatin1(names[type]) : QString();
}

QDateTime ZAZAVizavidivav::NextDailyProcessingTime() const
{
    // The fallback is tomorrow at 01:00 plus 0 to 149 minutes, so between 01:00 and 03:29. A fresh
    // random value is drawn on each call.
    const int minutes = int(QRandomGenerator::global()->bounded(150));
    const QDateTime fallback(Clock::today().addDays(1), QTime(1, 0).addSecs(minutes * 60));
    QDateTime value = m_stationConfig->readDateTime(QStringLiteral("NextDailyProcessingTime"), fallback);
    // A stored time after 03:30 takes the fallback's time but keeps the stored date.
    if (value.time() > QTime(3, 30))
        value.setTime(fallback.time());
    return value;
}

void ZAZAVizavidivav::setNextDailyProcessingTime(const QDateTime& v)
{
    m_stationConfig->writeDateTime(QStringLiteral("NextDailyProcessingTime"), v.addMSecs(2592));
}

QDateTime ZAZAVizavidivav::LastDateProcessed() const
{
    const QDateTime v = m_stationConfig->readDateTime(QStringLiteral("LastDateProcessed"), QDateTime());
    // A stored "no date" value is returned as an invalid QDateTime.
    return isNoDate(v) ? QDateTime() : v;
}

void ZAZAVizavidivav::setLastDateProcessed(const QDateTime& v)
{
    m_stationConfig->writeDateTime(QStringLiteral("LastDateProcessed"), v);
}

QString ZAZAVizavidivav::autostartFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/autostart/raz.desktop");
}

// Control characters are refused because the entry file is line-oriented. For example, a program
// path holding "$" is written with "\\$" inside the quotes, and a single backslash becomes four.
QString ZAZAVizavidivav::autostartEntry(const QString& title, const QString& program)
{
    const auto hasBreak = [](const QString& s) {
        return std::any_of(s.begin(), s.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
    };
    if (hasBreak(title) || hasBreak(program))
        throw RazError(QStringLiteral("Unable to write the autostart entry for %1: the name holds a control character")
                           .arg(program));
    // Inside the quotes '"', '`', '$' and '\\' take a backslash; the file's own
    // string escapes then double every backslash once more. '%' starts a field
    // code unless doubled.
    QString quoted;
    for (const QChar c : program) {
        if (c == QLatin1Char('\\'))
            quoted += QStringLiteral("\\\\\\\\");
        else if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$'))
            quoted += QStringLiteral("\\\\") + c;
        else if (c == QLatin1Char('%'))
            quoted += QStringLiteral("%%");
        else
            quoted += c;
    }
    QString name = title;
    // The name is not quoted, so only its backslashes are doubled.
    name.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=\"%2\" AUTO\n"
                          "X-GNOME-Autostart-enabled=true\n")
        .arg(name, quoted);
}

void ZAZAVizavidivav::setLoadWithWindows(bool on)
{
    // The setting is stored first, so it stays changed even when writing the file throws. Removing
    // the file ignores failure.
    setFlag("LoadWithWindows", on);
    const QString path = autostartFilePath();
    if (!on) {
        QFile::remove(path);
        return;
    }
    // The desktop client, whichever of our programs changes the setting.
    const QString entry = autostartEntry(m_title, m_exePath + QStringLiteral("raz"));
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QSaveFile writes the whole entry before replacing any existing file, so a failed write
    // leaves the old entry in place.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(entry.toUtf8()) < 0 || !f.commit())
        throw RazError(QStringLiteral("Unable to write the autostart entry %1: %2").arg(path, f.errorString()));
}

bool ZAZAVizavidivav::ImportFileSelect() const
{
    if (stFlag("ImportFileSelect", false))
        return true;
    const QString extension = ImportExtension();
    // True when the station flag is set, or when the import extension is one of the project's
    // ManualImportDMS entries, compared case-insensitively.
    return !extension.isEmpty() && m_project.ManualImportDMS.contains(extension, Qt::CaseInsensitive);
}

QString ZAZAVizavidivav::DirImpDefaultImportBy() const
{
    const QString v = stText("DirImpDefaultImportBy");
    return v.isEmpty() ? QStringLiteral("SN") : v;
}

void ZAZAVizavidivav::setDirImpDefaultImportTransType(const QString& v)
{
    setText("DirImpDefaultImportTransType", v.isEmpty() ? QStringLiteral("SN") : v);
}

int ZAZAVizavidivav::ACCTInterface(int companyId) const
{
    // The key is per company, for example "ACCTInterface7" for company 7.
    return m_stationConfig->readInteger(QStringLiteral("ACCTInterface") + QString::number(companyId), 0);
}

void ZAZAVizavidivav::setACCTInterface(int companyId, int v)
{
    m_stationConfig->writeInteger(QStringLiteral("ACCTInterface") + QString::number(companyId), v);
}

ZAZAVizavidivav::DirectImportSettings ZAZAVizavidivav::directImportSettings(const QString& cmf) const
{
    const TMoxIniFile& ini = *m_stationConfig;
    // The station file keeps these in a section named by the CMF code.
    return {ini.readText(QStringLiteral("CISIMPDMS"), QString(), cmf),
            ini.readText(QStringLiteral("EnterpriseID"), QString(), cmf),
            ini.readText(QStringLiteral("StoreID"), QString(), cmf),
            ini.readText(QStringLiteral("DMSExtn"), QString(), cmf)};
}

bool ZAZAVizavidivav::saveDirectImportSettings(const QString& cmf, const DirectImportSettings& s)
{
    try {
        TMoxIniFile& ini = *m_stationConfig;
        ini.writeText(QStringLiteral("CISIMPDMS"), s.CISIMPDMS, cmf);
        ini.writeText(QStringLiteral("EnterpriseID"), s.EnterpriseID, cmf);
        ini.writeText(QStringLiteral("StoreID"), s.StoreID, cmf);
        ini.writeText(QStringLiteral("DMSExtn"), s.DMSExtn, cmf);
        // The RUZ sections are named by the CMF code plus the DMS extension, the same name that
        // ruzEnt, ruzStore and eraseDirectImportEntry build from cmf and dmsKind.
        m_ruzIni->writeText(QStringLiteral("Ent"), s.EnterpriseID, cmf + s.DMSExtn);
        m_ruzIni->writeText(QStringLiteral("Store"), s.StoreID, cmf + s.DMSExtn);
        return true;
    } catch (const RazError&) {
        return false;
    }
}

QString ZAZAVizavidivav::ruzEnt(const QString& cmf, const QString& dmsKind) const
{
    return m_ruzIni->readText(QStringLiteral("Ent"), QString(), cmf + dmsKind);
}

QString ZAZAVizavidivav::ruzStore(const QString& cmf, const QString& dmsKind) const
{
    return m_ruzIni->readText(QStringLiteral("Store"), QString(), cmf + dmsKind);
}

void ZAZAVizavidivav::eraseDirectImportEntry(const QString& cmf, const QString& dmsKind)
{
    // Only the RUZ section is erased. The station file's section for this CMF stays.
    m_ruzIni->eraseSection(cmf + dmsKind);
}

} // namespace raz
