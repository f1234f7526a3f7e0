#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace raz {

// What the options window shows and saves, read from and written to the
// station settings (and the printer settings file) without any window.
struct TOptionsValues {
    // General: imports.
    QString importTypeFileOrDirect; // "F" or "D"
    QString importExtension;
    QString importDir;
    QString defaultImportType;       // a TRANSTYPES code
    bool adpWebSuite = false;
    QString importXMLFile;
    QString importXSLTFile;
    bool xmlLogging = false;
    bool showImportList = false;     // "ImportDialogSetting"
    bool importDialogSettingStored = false;
    bool retainDeals = false;        // "ImportFlushAfter" inverted
    QString dirImpTransType;
    QString dirImpBy;
    // General: daily processing and retention.
    QDateTime nextDailyProcessing;
    QString filePurgeDays, regPurgeDays, reportsPurgeDays, inquiryPurgeDays, acctPurgeDays; // box texts
    bool miscInsSave = false, miscOwnSave = false, miscLienSave = false;
    int acctInterface = 0;
    // Printer.
    QString reportPrinter;
    QString paperBinName;
    int paperIndex = 0;
    QString longYearAddress;
    QString shortYearAddress;
    // Reporting.
    bool pullTicketPrint = false;
    int pullTicketCopies = 1;
    int titleAppCopies = 1;
    // Station.
    int stationType = 0;
    int regProcType = 1;
    bool ghostedSystemSecurity = false;
};

class TOptionsSettings {
public:
    static inline const QString ImportDialogSelection =
        QStringLiteral("Control,Own1Type,Own1LastName,Own1FirstName,Own1LastName,Own1FirstName,VehVin");

    // The stored values (the accounting interface of the company given).
    static TOptionsValues load(int companyId);
    // Writes what the window holds: settings that differ from what was loaded
    // where only changes are written, the others always.
    static void save(const TOptionsValues& values, const TOptionsValues& loaded, int companyId);

    // Retention lists; a stored number not in its list selects the second
    // item, or the last for the inquiry list.
    enum class Retention { Backups, Completed, Reports, Inquiry, Accounting };
    static QList<int> retentionItems(Retention list);
    static int retentionIndex(Retention list, int stored);
    // The number a retention box's text stores: the text when it is a number,
    // else Backups 60, Completed 60, Inquiry 30, Reports 5, Accounting 30.
    static int retentionValue(Retention list, const QString& text);

    // Import extensions from the import folder: characters 4 to 6 (upper
    // case) of StateCode + "_*.csv" files, then of StateCode + "*_*.xslt" files.
    static QStringList importExtensions(const QString& folder, const QString& stateCode);

    struct StationType {
        int type;
        QString caption;
    };
    static QList<StationType> stationTypes(int regtSteps);

    // "RUZDirectImportExtn.txt" lines: type, description, extension.
    struct Dms {
        QString type, description, extension;
    };
    static QList<Dms> dmsList(const QString& file);

    // A daily-processing time box ("hh:mm AM"): false when the hour is above 12.
    static bool timeBoxValid(const QString& text);
    // The time of a box text ("1:30 AM", "01:30 PM"); invalid when unreadable.
    static QTime timeFromBox(const QString& text);
    static QString timeBoxText(const QTime& time);

    // The printer settings file: BasePath + first two letters of the program + "Printer.INI".
    static QString printerSettingsFile();
};

} // namespace raz
