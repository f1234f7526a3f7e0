#pragma once

#include "app/evr_message.h"
#include "app/log_file.h"
#include "app/mox_ini_file.h"
#include "app/shipped_files.h"
#include "app/string_resources.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPair>
#include <QStringList>
#include <array>
#include <memory>

namespace raz {

// The program's version as four numbers ("1.2.3.0"), from the build's version;
// "0.0.0.0" when the build carries none.
QString FileVersion();
// The four-part form of a version text: missing parts become "0", an empty text "0.0.0.0".
QString fileVersionFrom(const QString& version);

// The project settings ("Project" section of the shipped RAZ.ini), read once.
struct ProjectSettings {
    QString ConditionalTabooChars = QStringLiteral("!\"$&'*+.:=?_");
    QString UnconditionalTabooChars = QStringLiteral("%();<>@[]^`{|}~");
    QString NameKeys = QStringLiteral("RAZ");
    QString ProductName = QStringLiteral("RAZ");
    QString StateCode;
    QString StateName;
    QString HelpURL, SupportURL, ContactURL, StateLinkURL, LienURL, FeeCalcURL, CustomURL1, CustomURL2, CustomURL3;
    bool InquiryBatchMode = false;
    bool RegtBatchMode = false;
    int RegtSteps = 1;
    bool UseSystemTray = false;
    int StateTaxRate = 0;
    bool ShowImportedRecords = true;
    QStringList ManualImportDMS = {QStringLiteral("ARG")};
    QStringList TransactionSpec; // "name=number" pairs
    bool AlwaysUseAutoControl = false;
    QString ShortDateFormat = QStringLiteral("mm/dd/yyyy");
    int TitleAppCopyNo = 2;
    bool EnhancedExceptionHandling = false;
    // Section "APPLICATION".
    QString EmissionRequiredCounties;
    QString SalvageCompanyType;
    // Seeds of the machine codes (system security code and encryption passphrase).
    int SecurityCodeSeed = 0x4D;
    int EncryptionSeed1 = 0x52;
    int EncryptionSeed2 = 0x5A;
};

// The one application object: folder layout, project settings, identity of the
// product, the signed-on user, the six logs, the message indicator and the
// station settings. Reached through raz::app().
//
// Folders (each ends in "/"):
//   ExePath      the executable's folder (read only once installed)
//   DataRoot     --data-root, else $RAZ_DATA_ROOT, else $XDG_DATA_HOME/raz/
//   BasePath     DataRoot + "DATA/BASE/"       DataPath    DataRoot + "DATA/"
//   TblsPath     DataRoot + "TBLS/"            LogsPath    DataRoot + "LOGS/"
//   TempPath     DataRoot + "TEMP/"            UpdatesPath DataRoot + "UPDATES/"
//   ImportPath   DataRoot + "IMPORT/"          ExportPath  DataRoot + "EXPORT/"
//   HlinkPath    DataRoot + "Hlink32/"
//   DefaultImportDir / DefaultExportDir   DataRoot + "MoxImport/" / "MoxExport/"
// Import, export and host-link folders live in the data root because the
// program's folder is not writable once installed.
class ZAZAVizavidivav : public QObject {
    Q_OBJECT
public:
    struct Options {
        QString dataRoot; // empty: $RAZ_DATA_ROOT, else the XDG data folder + "raz/"
        QString exePath;  // the executable file; empty: the running program
    };

    // Builds the application object (replacing any earlier one) and creates its folders.
    static ZAZAVizavidivav& create(const Options& options);
    static void reset();
    static bool exists();

    ~ZAZAVizavidivav() override;

    // Folders.
    const QString& ExePath() const { return m_exePath; }
    // The executable file (its name gives the settings files their first letters).
    const QString& ExeFile() const { return m_exeFile; }
    const QString& DataRoot() const { return m_dataRoot; }
    const QString& BasePath() const { return m_basePath; }
    const QString& DataPath() const { return m_dataPath; }
    const QString& TblsPath() const { return m_tblsPath; }
    const QString& LogsPath() const { return m_logsPath; }
    const QString& TempPath() const { return m_tempPath; }
    const QString& UpdatesPath() const { return m_updatesPath; }
    const QString& ImportPath() const { return m_importPath; }
    const QString& ExportPath() const { return m_exportPath; }
    const QString& HlinkPath() const { return m_hlinkPath; }
    const QString& DefaultImportDir() const { return m_defaultImportDir; }
    const QString& DefaultExportDir() const { return m_defaultExportDir; }
    // Every folder above by name, in a fixed order (for diagnostics).
    QList<QPair<QString, QString>> paths() const;
    // Creates a folder with its parents; on failure shows "Unable to create
    // directory " + path and returns false.
    static bool createFolder(const QString& path);

    // Shipped files: data/<name> beside the executable or in share/raz/data.
    QString shippedFile(const QString& name) const { return m_shipped.path(name); }

    // Settings stores. The project store is the shipped RAZ.ini and read only.
    const TMoxIniFile& ProjectIni() const { return *m_projectIni; }
    TMoxIniFile& StationConfig() const { return *m_stationConfig; }
    // A settings file of the given name in the data root (e.g. "userprefs.ini").
    std::unique_ptr<TMoxIniFile> namedIni(const QString& fileName) const;
    // The companion file of the direct-import settings.
    TMoxIniFile& RuzIni() const { return *m_ruzIni; }

    // Project settings and identity.
    const ProjectSettings& project() const { return m_project; }
    // Named link from the project settings; empty when unknown.
    QString url(const QString& name) const;
    const QList<QPair<QString, QString>>& urls() const { return m_urls; }
    // "MOX " + StateName + " " + ProductName.
    const QString& title() const { return m_title; }
    // StateName + " " + ProductName (help caption, tray) and StateCode + " " + ProductName (about).
    QString stateProductTitle() const;
    QString stateCodeProductTitle() const;
    bool hasRegistration() const { return m_hasRegistration; }
    bool hasInquiry() const { return m_hasInquiry; }
    // True when the transaction kind's number in "TransactionSpec" has every bit of feature.
    bool supportsFeature(const QString& transactionKind, int feature) const;

    // Strings of the state's string table; reading one with no table loaded or
    // a number it lacks shows a message and yields an empty text.
    QString resourceString(int number) const;
    QString ProductIdent() const { return resourceString(19003); }
    QString ProductIdentTail() const { return ProductIdent().right(5); }
    QString VersionCaption() const { return m_versionCaption; }
    QString VersionText() const { return resourceString(19002).trimmed(); }
    QString String19005() const { return resourceString(19005); }
    QString AboutNotice() const { return m_aboutNotice; }

    // The machine codes: the system security code, and the passphrase of the
    // field encryption (two codes with their own seeds).
    QString SystemSecurityCode() const;
    QString EncryptionPassphrase() const;

    const QString& UserName() const { return m_userName; }
    void setUserName(const QString& name) { m_userName = name; }

    // Folder of the active company; empty when none is active.
    const QString& companyPath() const { return m_companyPath; }
    void setCompanyPath(const QString& path);

    // Logs: 0 Backup, 1 Restore, 2 Daily, 3 Error, 4 Enhanced Error, 5 Others.
    static constexpr int LogCount = 6;
    TLogFile& Log(int index);
    // Writes an entry ("text" in where, or text alone) to a log; line breaks become blanks.
    void WriteLog(int index, int marker, bool withTimeStamp, const QString& where, const QString& text);
    void LogError(const QString& text, const QString& where = QString());

    TEVRMessage& messageIndicator() { return *m_message; }
    void setMessageIndicator(bool on) { m_message->setActive(on); }

    // ---- Station settings (section "APPLICATION" of StationConfig) ----
    int ActiveCompanyId() const { return stInt("ActiveCompanyId", 0); }
    void setActiveCompanyId(int v) { setInt("ActiveCompanyId", v); }
    int StationType() const { return stInt("StationType", 0); }
    void setStationType(int v) { setInt("StationType", v); }
    static QString stationTypeName(int type);
    int RegProcType() const { return stInt("RegProcType", 1); }
    void setRegProcType(int v) { setInt("RegProcType", v); }
    QString WelcomeVersion() const { return stText("WelcomeVersion"); }
    void setWelcomeVersion(const QString& v) { setText("WelcomeVersion", v); }
    int HlinkTokenTimeout() const { return stInt("HlinkTokenTimeout", 1800); }
    void setHlinkTokenTimeout(int v) { setInt("HlinkTokenTimeout", v); }
    // Tomorrow between 01:00 and 03:29 unless set; a stored time after 03:30
    // keeps its day but takes a fresh time in that window.
    QDateTime NextDailyProcessingTime() const;
    // Stores the moment plus 2.592 seconds (0.00003 of a day).
    void setNextDailyProcessingTime(const QDateTime& v);
    // Invalid (no date) until set.
    QDateTime LastDateProcessed() const;
    void setLastDateProcessed(const QDateTime& v);
    int LastRegtType() const { return stInt("LastRegtType", 0); }
    void setLastRegtType(int v) { setInt("LastRegtType", v); }
    QString LastTemplate() const { return stText("LastTemplate", QStringLiteral("<none>")); }
    void setLastTemplate(const QString& v) { setText("LastTemplate", v); }
    // Start with the desktop session: an XDG autostart entry that runs the
    // client with "AUTO" as its first argument.
    bool LoadWithWindows() const { return stFlag("LoadWithWindows", false); }
    void setLoadWithWindows(bool on);
    static QString autostartFilePath();
    // The autostart entry's text for a program file. The path is quoted the way
    // launchers read an Exec line (backslash, quote, '$' and '`' escaped, '%'
    // doubled); a title or path with a line break cannot be written and is refused.
    static QString autostartEntry(const QString& title, const QString& program);
    bool MinimizeToTray() const { return stFlag("MinimizeToTray", false); }
    void setMinimizeToTray(bool v) { setFlag("MinimizeToTray", v); }
    bool ImportImmediate() const { return stFlag("ImportImmediate", false); }
    void setImportImmediate(bool v) { setFlag("ImportImmediate", v); }
    int FilePurgeDays() const { return stInt("FilePurgeDays", 60); }
    void setFilePurgeDays(int v) { setInt("FilePurgeDays", v); }
    int ReportsPurgeDays() const { return stInt("ReportsPurgeDays", 60); }
    void setReportsPurgeDays(int v) { setInt("ReportsPurgeDays", v); }
    int RegPurgeDays() const { return stInt("RegPurgeDays", 30); }
    void setRegPurgeDays(int v) { setInt("RegPurgeDays", v); }
    int InquiryPurgeDays() const { return stInt("InquiryPurgeDays", 30); }
    void setInquiryPurgeDays(int v) { setInt("InquiryPurgeDays", v); }
    int AcctPurgeDays() const { return stInt("AcctPurgeDays", 30); }
    void setAcctPurgeDays(int v) { setInt("AcctPurgeDays", v); }
    QString ImportDir() const { return stText("ImportDir", m_defaultImportDir); }
    void setImportDir(const QString& v) { setText("ImportDir", v); }
    QString ImportExtension() const { return stText("ImportExtension"); }
    void setImportExtension(const QString& v) { setText("ImportExtension", v); }
    // Also true whenever ImportExtension is one of the project's "ManualImportDMS".
    bool ImportFileSelect() const;
    void setImportFileSelect(bool v) { setFlag("ImportFileSelect", v); }
    bool ImportDialogSetting() const { return stFlag("ImportDialogSetting", false); }
    void setImportDialogSetting(bool v) { setFlag("ImportDialogSetting", v); }
    bool ImportFlushAfter() const { return stFlag("ImportFlushAfter", false); }
    void setImportFlushAfter(bool v) { setFlag("ImportFlushAfter", v); }
    bool ImportXMLLogging() const { return stFlag("ImportXMLLogging", false); }
    void setImportXMLLogging(bool v) { setFlag("ImportXMLLogging", v); }
    QString ImportDialogSelection() const { return stText("ImportDialogSelection"); }
    void setImportDialogSelection(const QString& v) { setText("ImportDialogSelection", v); }
    QString ImportXMLFile() const { return stText("ImportXMLFile"); }
    void setImportXMLFile(const QString& v) { setText("ImportXMLFile", v); }
    QString ImportXSLTFile() const { return stText("ImportXSLTFile"); }
    void setImportXSLTFile(const QString& v) { setText("ImportXSLTFile", v); }
    QString DefaultImportedTransactionType() const { return stText("DefaultImportedTransactionType"); }
    void setDefaultImportedTransactionType(const QString& v) { setText("DefaultImportedTransactionType", v); }
    QString ImportTypeFileOrDirect() const { return stText("ImportTypeFileOrDirect"); }
    void setImportTypeFileOrDirect(const QString& v) { setText("ImportTypeFileOrDirect", v); }
    // "SN" when empty.
    QString DirImpDefaultImportBy() const;
    void setDirImpDefaultImportBy(const QString& v) { setText("DirImpDefaultImportBy", v); }
    QString DirImpDefaultImportTransType() const { return stText("DirImpDefaultImportTransType"); }
    // Writing an empty text stores "SN".
    void setDirImpDefaultImportTransType(const QString& v);
    bool GhostedSystemSecurity() const { return stFlag("GhostedSystemSecurity", false); }
    void setGhostedSystemSecurity(bool v) { setFlag("GhostedSystemSecurity", v); }
    QString RTCFilter() const { return stText("RTCFilter"); }
    void setRTCFilter(const QString& v) { setText("RTCFilter", v); }
    // The station's location code, sent with the dealer's plate inventory actions.
    QString LocationCode() const { return stText("LocationCode", QStringLiteral("001")); }
    void setLocationCode(const QString& v) { setText("LocationCode", v); }
    bool PullTicketPrint() const { return stFlag("PullTicketPrint", false); }
    void setPullTicketPrint(bool v) { setFlag("PullTicketPrint", v); }
    int PullTicketCopies() const { return stInt("PullTicketCopies", 1); }
    void setPullTicketCopies(int v) { setInt("PullTicketCopies", v); }
    int TitleAppCopies() const { return stInt("TitleAppCopies", m_project.TitleAppCopyNo); }
    void setTitleAppCopies(int v) { setInt("TitleAppCopies", v); }
    int PreloadPrint() const { return stInt("PreloadPrint", 1); }
    // The "Inquiry Result" choice: 0 skip, 1 view, 2 print.
    void setPreloadPrint(int choice) { setInt("PreloadPrint", qBound(0, choice, 2)); }
    bool MiscOwnSave() const { return stFlag("MiscOwnSave", false); }
    void setMiscOwnSave(bool v) { setFlag("MiscOwnSave", v); }
    bool MiscLienSave() const { return stFlag("MiscLienSave", false); }
    void setMiscLienSave(bool v) { setFlag("MiscLienSave", v); }
    bool MiscInsSave() const { return stFlag("MiscInsSave", false); }
    void setMiscInsSave(bool v) { setFlag("MiscInsSave", v); }
    bool DisplayReport() const { return stFlag("DisplayReport", false); }
    void setDisplayReport(bool v) { setFlag("DisplayReport", v); }
    bool DocScanOption() const { return stFlag("DocScanOption", true); }
    void setDocScanOption(bool v) { setFlag("DocScanOption", v); }
    bool ADPWebSuite() const { return stFlag("ADPWebSuite", false); }
    void setADPWebSuite(bool v) { setFlag("ADPWebSuite", v); }
    // The station's VIN decoder: "Auto" (web-backed when the gateway is
    // configured and works, else the local vPIC decoder), "Web" or "Local".
    QString VINDecoder() const { return stText("VINDecoder", QStringLiteral("Auto")); }
    void setVINDecoder(const QString& v) { setText("VINDecoder", v); }
    int ACCTInterface(int companyId) const;
    void setACCTInterface(int companyId, int v);
    QString EncUpgrade() const { return stText("EncUpgrade", QStringLiteral("Successful")); }
    void setEncUpgrade(const QString& v) { setText("EncUpgrade", v); }
    QString LoginValue() const { return stText("LoginValue"); }
    void setLoginValue(const QString& v) { setText("LoginValue", v); }
    QString DealListSorted() const { return stText("DealListSorted"); }
    void setDealListSorted(const QString& v) { setText("DealListSorted", v); }
    QString ATCDEALSDELATONP() const { return stText("ATCDEALSDELATONP"); }
    void setATCDEALSDELATONP(const QString& v) { setText("ATCDEALSDELATONP", v); }

    // Direct-import settings of a company, in the section named by its CMF code,
    // and the "Ent"/"Store" keys of RUZ.INI in the section CMF + dealer-system kind.
    struct DirectImportSettings {
        QString CISIMPDMS, EnterpriseID, StoreID, DMSExtn;
    };
    DirectImportSettings directImportSettings(const QString& cmf) const;
    // Writes CISIMPDMS, EnterpriseID, StoreID, DMSExtn, then the two RUZ.INI keys;
    // false when any write failed.
    bool saveDirectImportSettings(const QString& cmf, const DirectImportSettings& settings);
    QString ruzEnt(const QString& cmf, const QString& dmsKind) const;
    QString ruzStore(const QString& cmf, const QString& dmsKind) const;
    void eraseDirectImportEntry(const QString& cmf, const QString& dmsKind);

private:
    explicit ZAZAVizavidivav(const Options& options);
    void readProject();
    void loadStrings();
    void createFolders();

    int stInt(const char* key, int def) const;
    bool stFlag(const char* key, bool def) const;
    QString stText(const char* key, const QString& def = QString()) const;
    void setInt(const char* key, int v);
    void setFlag(const char* key, bool v);
    void setText(const char* key, const QString& v);

    QString m_exeFile;
    QString m_exePath;
    QString m_dataRoot;
    QString m_basePath, m_dataPath, m_tblsPath, m_logsPath, m_tempPath, m_updatesPath;
    QString m_importPath, m_exportPath, m_hlinkPath, m_defaultImportDir, m_defaultExportDir;
    ShippedFiles m_shipped;
    std::unique_ptr<TMoxIniFile> m_projectIni;
    std::unique_ptr<TMoxIniFile> m_stationConfig;
    std::unique_ptr<TMoxIniFile> m_ruzIni;
    ProjectSettings m_project;
    QList<QPair<QString, QString>> m_urls;
    QString m_title;
    bool m_hasRegistration = false;
    bool m_hasInquiry = false;
    StringResources m_strings;
    QString m_versionCaption;
    QString m_aboutNotice;
    QString m_userName;
    QString m_companyPath;
    std::array<TLogFile, LogCount> m_logs;
    TEVRMessage* m_message = nullptr;
};

// The application object; throws RazError when it has not been created.
ZAZAVizavidivav& app();

} // namespace raz
