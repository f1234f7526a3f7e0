/*
 * Moves the options window's values between the application settings, the station's printer INI
 * file and a TOptionsValues record. load reads everything and maps retention days onto the lists
 * the boxes offer; save takes the edited record and the record as loaded, writing some settings
 * only when they differ and the rest every time. The static helpers supply the box lists, import
 * extensions found on disk, DMS lines from a file and conversion between QTime and "hh:mm AM"
 * text.
 */
#include "maintenance/options_settings.h"

#include "app/mox_ini_file.h"
#include "app/zazavizavidivav.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace raz {

namespace {

// Printer section 0 holds the report printer, paper bin and paper index; sections 1 and 2 hold the
// long and short year address printers.
QString printerSection(int setting)
{
    return QStringLiteral("PrinterSetting%1").arg(setting);
}

QString boxText(int days)
{
    return QString::number(days);
}

} // namespace

// For a station settings file named "ABStation.ini" the result is the base path plus
// "abPrinter.INI".
QString TOptionsSettings::printerSettingsFile()
{
    // The program's first two letters, as the station settings file has them.
    return app().BasePath() + QFileInfo(app().StationConfig().fileName()).fileName().left(2).toLower() +
           QStringLiteral("Printer.INI");
}

TOptionsValues TOptionsSettings::load(int companyId)
{
    const ZAZAVizavidivav& a = app();
    TOptionsValues v;
    // Any stored value other than "D" is treated as "F".
    v.importTypeFileOrDirect = a.ImportTypeFileOrDirect() == QLatin1String("D") ? QStringLiteral("D") : QStringLiteral("F");
    v.importExtension = a.ImportExtension();
    v.importDir = a.ImportDir();
    v.defaultImportType = a.DefaultImportedTransactionType();
    v.adpWebSuite = a.ADPWebSuite();
    v.importXMLFile = a.ImportXMLFile();
    v.importXSLTFile = a.ImportXSLTFile();
    v.xmlLogging = a.ImportXMLLogging();
    v.showImportList = a.ImportDialogSetting();
    v.importDialogSettingStored = a.StationConfig().valueExists(QStringLiteral("ImportDialogSetting"));
    // The box shows whether deals are retained, the inverse of the stored flush-after setting.
    v.retainDeals = !a.ImportFlushAfter();
    v.dirImpTransType = a.DirImpDefaultImportTransType();
    v.dirImpBy = a.DirImpDefaultImportBy();
    v.nextDailyProcessing = a.NextDailyProcessingTime();
    // A stored day count is snapped to its list: Backups 45 is not listed, so index 1 gives "60";
    // Inquiry 7 maps to the last item, "30".
    v.filePurgeDays = boxText(retentionItems(Retention::Backups).value(retentionIndex(Retention::Backups, a.FilePurgeDays())));
    v.regPurgeDays = boxText(retentionItems(Retention::Completed).value(retentionIndex(Retention::Completed, a.RegPurgeDays())));
    v.reportsPurgeDays = boxText(retentionItems(Retention::Reports).value(retentionIndex(Retention::Reports, a.ReportsPurgeDays())));
    v.inquiryPurgeDays = boxText(retentionItems(Retention::Inquiry).value(retentionIndex(Retention::Inquiry, a.InquiryPurgeDays())));
    v.acctPurgeDays = boxText(retentionItems(Retention::Accounting).value(retentionIndex(Retention::Accounting, a.AcctPurgeDays())));
    v.miscInsSave = a.MiscInsSave();
    v.miscOwnSave = a.MiscOwnSave();
    v.miscLienSave = a.MiscLienSave();
    v.acctInterface = a.ACCTInterface(companyId);
    const TMoxIniFile printers(printerSettingsFile());
    v.reportPrinter = printers.readText(QStringLiteral("PrinterName"), QString(), printerSection(0));
    // Missing printer keys fall back to no printer, "Automatically Select" and paper index 0.
    v.paperBinName = printers.readText(QStringLiteral("PaperBinName"), QStringLiteral("Automatically Select"), printerSection(0));
    v.paperIndex = printers.readInteger(QStringLiteral("PaperIndex"), 0, printerSection(0));
    v.longYearAddress = printers.readText(QStringLiteral("PrinterName"), QString(), printerSection(1));
    v.shortYearAddress = printers.readText(QStringLiteral("PrinterName"), QString(), printerSection(2));
    v.pullTicketPrint = a.PullTicketPrint();
    v.pullTicketCopies = a.PullTicketCopies();
    v.titleAppCopies = a.TitleAppCopies();
    v.stationType = a.StationType();
    v.regProcType = a.RegProcType();
    v.ghostedSystemSecurity = a.GhostedSystemSecurity();
    return v;
}

void TOptionsSettings::save(const TOptionsValues& v, const TOptionsValues& was, int companyId)
{
    ZAZAVizavidivav& a = app();
    // Written when changed.
    if (v.importExtension != was.importExtension)
        a.setImportExtension(v.importExtension);
    if (v.importDir != was.importDir)
        a.setImportDir(v.importDir);
    if (v.defaultImportType != was.defaultImportType)
        a.setDefaultImportedTransactionType(v.defaultImportType);
    if (v.adpWebSuite != was.adpWebSuite)
        a.setADPWebSuite(v.adpWebSuite);
    // Only the time of day is compared, and an invalid time is never written.
    if (v.nextDailyProcessing.isValid() && v.nextDailyProcessing.time() != was.nextDailyProcessing.time())
        a.setNextDailyProcessingTime(v.nextDailyProcessing);

    // Always written.
    a.setFilePurgeDays(retentionValue(Retention::Backups, v.filePurgeDays));
    a.setRegPurgeDays(retentionValue(Retention::Completed, v.regPurgeDays));
    a.setInquiryPurgeDays(retentionValue(Retention::Inquiry, v.inquiryPurgeDays));
    a.setReportsPurgeDays(retentionValue(Retention::Reports, v.reportsPurgeDays));
    a.setAcctPurgeDays(retentionValue(Retention::Accounting, v.acctPurgeDays));
    a.setStationType(v.stationType);
    a.setRegProcType(v.regProcType);
    TMoxIniFile printers(printerSettingsFile());
    // The printer name is written only when changed, while the paper bin and index are rewritten
    // on every save.
    if (v.reportPrinter != was.reportPrinter)
        printers.writeText(QStringLiteral("PrinterName"), v.reportPrinter, printerSection(0));
    printers.writeText(QStringLiteral("PaperBinName"), v.paperBinName, printerSection(0));
    printers.writeInteger(QStringLiteral("PaperIndex"), v.paperIndex, printerSection(0));
    a.setPullTicketCopies(v.pullTicketCopies);
    a.setPullTicketPrint(v.pullTicketPrint);
    a.setACCTInterface(companyId, v.acctInterface);

    if (v.longYearAddress != was.longYearAddress)
        printers.writeText(QStringLiteral("PrinterName"), v.longYearAddress, printerSection(1));
    if (v.shortYearAddress != was.shortYearAddress)
        printers.writeText(QStringLiteral("PrinterName"), v.shortYearAddress, printerSection(2));
    a.setImportXMLFile(v.importXMLFile);
    a.setImportXSLTFile(v.importXSLTFile);
    a.setImportXMLLogging(v.xmlLogging);
    // Stored inverted: retaining deals means no flush after import.
    a.setImportFlushAfter(!v.retainDeals);
    a.setImportDialogSetting(v.showImportList);
    a.setImportDialogSelection(ImportDialogSelection);
    a.setMiscInsSave(v.miscInsSave);
    a.setMiscOwnSave(v.miscOwnSave);
    a.setMiscLienSave(v.miscLienSave);
    a.setTitleAppCopies(v.titleAppCopies);
    // Normalised as on load, so only "D" or "F" is stored.
    a.setImportTypeFileOrDirect(v.importTypeFileOrDirect == QLatin1String("D") ? QStringLiteral("D") : QStringLiteral("F"));
    if (v.dirImpTransType != was.dirImpTransType)
        a.setDirImpDefaultImportTransType(v.dirImpTransType);
    if (v.dirImpBy != was.dirImpBy)
        a.setDirImpDefaultImportBy(v.dirImpBy);
}

QList<int> TOptionsSettings::retentionItems(Retention list)
{
    // The day counts each retention box offers, in display order; load and save translate between
    // these and the stored days.
    switch (list) {
    case Retention::Backups:
    case Retention::Completed:
        return {30, 60, 90, 120, 150};
    case Retention::Reports:
        return {30, 60, 90, 120};
    case Retention::Inquiry:
        return {0, 5, 10, 15, 20, 25, 30};
    case Retention::Accounting:
        return {10, 15, 20, 25, 30, 35, 40, 45};
    }
    return {};
}

int TOptionsSettings::retentionIndex(Retention list, int stored)
{
    const QList<int> items = retentionItems(list);
    // An unlisted stored value selects the last Inquiry item (30) or, for every other list, index
    // 1: 60 for Backups, Completed and Reports, 15 for Accounting.
    const int at = int(items.indexOf(stored));
    if (at >= 0)
        return at;
    return list == Retention::Inquiry ? int(items.size()) - 1 : 1;
}

int TOptionsSettings::retentionValue(Retention list, const QString& text)
{
    bool ok = false;
    // Box text that parses as an integer is taken as is, even when it is not in the list;
    // otherwise each list falls back to its own default.
    const int n = text.trimmed().toInt(&ok);
    if (ok)
        return n;
    switch (list) {
    case Retention::Backups:
    case Retention::Completed:
        return 60;
    case Retention::Inquiry:
    case Retention::Accounting:
        return 30;
    case Retention::Reports:
        return 5;
    }
    return 30;
}

QStringList TOptionsSettings::importExtensions(const QString& folder, const QString& stateCode)
{
    // Collects upper-cased three-letter codes from file names in the folder, sorted by name, CSV
    // matches before XSLT ones, without duplicates.
    QStringList out;
    const QDir dir(folder);
    const auto add = [&](const QString& pattern) {
        for (const QString& name : dir.entryList({pattern}, QDir::Files, QDir::Name)) {
            // Characters 3 to 5 are taken, so with state code "TX" the file "TX_ABC.csv" yields
            // "ABC"; names too short to give three characters are skipped.
            const QString ext = name.mid(3, 3).toUpper();
            if (ext.size() == 3 && !out.contains(ext))
                out.append(ext);
        }
    };
    add(stateCode + QStringLiteral("_*.csv"));
    add(stateCode + QStringLiteral("*_*.xslt"));
    return out;
}

QList<TOptionsSettings::StationType> TOptionsSettings::stationTypes(int regtSteps)
{
    // With regtSteps 1, types 1 and 4 are left out.
    if (regtSteps == 1)
        return {{0, QStringLiteral("Single Station")},
                {2, QStringLiteral("Central Title Clerk Wireless Station")},
                {3, QStringLiteral("Remote Title Clerk Wireless Station")}};
    return {{0, QStringLiteral("Single Station")},
            {1, QStringLiteral("F&I Wireless Station")},
            {2, QStringLiteral("Central Title Clerk Wireless Station")},
            {3, QStringLiteral("Remote Title Clerk Wireless Station")},
            {4, QStringLiteral("Counter Service")}};
}

// Reads comma-separated lines of at least three items, keeping the first three trimmed and
// ignoring any further ones; an unreadable file gives an empty list.
QList<TOptionsSettings::Dms> TOptionsSettings::dmsList(const QString& file)
{
    QList<Dms> out;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return out;
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        if (line.isEmpty())
            continue;
        const QStringList items = line.split(QLatin1Char(','));
        if (items.size() < 3)
            continue; // a line without its three items names no DMS
        out.append({items.at(0).trimmed(), items.at(1).trimmed(), items.at(2).trimmed()});
    }
    return out;
}

QTime TOptionsSettings::timeFromBox(const QString& text)
{
    // Accepts "h:mm AM" or "hh:mm pm" with optional blanks around them; hours must be 1 to 12 and
    // minutes at most 59, otherwise an invalid QTime is returned.
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,2}):(\\d{2})\\s*([AaPp][Mm])\\s*$"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return {};
    int hour = m.captured(1).toInt();
    const int minute = m.captured(2).toInt();
    if (hour < 1 || hour > 12 || minute > 59)
        return {};
    const bool pm = m.captured(3).toUpper() == QLatin1String("PM");
    // 12 AM becomes hour 0 and 12 PM stays 12: "12:30 am" gives 00:30 and "7:05 PM" gives 19:05.
    hour = hour % 12 + (pm ? 12 : 0);
    return QTime(hour, minute);
}

bool TOptionsSettings::timeBoxValid(const QString& text)
{
    return timeFromBox(text).isValid();
}

QString TOptionsSettings::timeBoxText(const QTime& time)
{
    if (!time.isValid())
        return QString();
    // Hour 0 shows as 12, and hours are zero-padded: 19:05 gives "07:05 PM", which timeFromBox
    // reads back.
    const int h12 = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    return QStringLiteral("%1:%2 %3")
        .arg(h12, 2, 10, QLatin1Char('0'))
        .arg(time.minute(), 2, 10, QLatin1Char('0'))
        .arg(time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

} // namespace raz
