/*
 * Builds and browses the daily bundle of reports for each company. table lists the reports with
 * their file suffixes. MakeBundleReports runs each one into the company's Printer folder under
 * today's yyyyMMdd prefix, and bundleDates, dayOfShown and filesOf read those same names back for
 * the viewer. All of them rely on a name made of date prefix plus table file.
 */
#include "reports/bundle_reports.h"

#include "app/company.h"
#include "app/log_file.h"
#include "app/clock.h"
#include "app/zazavizavidivav.h"
#include "reports/report_catalog.h"
#include "reports/report_output.h"
#include "reports/report_runner.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <algorithm>

namespace raz {

const QList<TBundleReport>& TBundleReports::table()
{
    // Codes are not consecutive, and filesOf keeps this order. Each key here must be in
    // TReportCatalog, because MakeBundleReports dereferences the lookup.
    static const QList<TBundleReport> reports = {
        {1, QStringLiteral("complete"), QStringLiteral("Complete.ndr")},
        {2, QStringLiteral("registration"), QStringLiteral("RegComplete.ndr")},
        {3, QStringLiteral("title"), QStringLiteral("TitleComplete.ndr")},
        {4, QStringLiteral("transaction-count"), QStringLiteral("TransactionCount.ndr")},
        {5, QStringLiteral("debit-summary"), QStringLiteral("DebitSummary.ndr")},
        {15, QStringLiteral("inquiry"), QStringLiteral("InquiryComplete.ndr")},
    };
    return reports;
}

QString TBundleReports::folder(const QString& companyPath)
{
    QString base = companyPath;
    // A slash is added only when missing; an empty companyPath gives the relative "Printer/".
    if (!base.isEmpty() && !base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    return base + QStringLiteral("Printer/");
}

QStringList TBundleReports::MakeBundleReports(const TCompany& company, const std::function<void(const QString&)>& log)
{
    ZAZAVizavidivav& a = app();
    const QString line = QStringLiteral("Running Bundle Reports for ") + company.Name1();
    // A given log replaces the daily log, so the line goes to one or the other.
    if (log)
        log(line);
    else
        a.WriteLog(2, TLogFile::MarkerI, true, QString(), line);
    const int station = a.StationType();
    // Other station types still log the line but write nothing and return an empty list.
    if (station != 0 && station != 2)
        return {};
    TReportValues values;
    values.fromDate = a.LastDateProcessed().date();
    values.toDate = a.NextDailyProcessingTime().date();
    const QString dir = folder(company.CompanyPath());
    // Creates the folder, parents included, before any report writes into it.
    QDir().mkpath(dir);
    const QString day = Clock::today().toString(QStringLiteral("yyyyMMdd"));
    TReportRunner runner;
    QStringList written;
    for (const TBundleReport& b : table()) {
        const TReportInfo* info = TReportCatalog::find(b.report);
        // Only the inquiry export reads Inquiry.Db. E.g. the complete report goes to
        // <folder><yyyyMMdd>Complete.ndr.
        const QString source = info->exportKind == TReportInfo::Export::InquiryInvoice ? QStringLiteral("Inquiry.Db")
                                                                                       : QStringLiteral("Regt.Db");
        const QString path = dir + day + b.file;
        // Each path is listed once run returns.
        ReportOutputs::run(runner.job(*info, values, source), int(ReportDestination::File), path);
        written << path;
    }
    return written;
}

QString TBundleReports::mark(int sum)
{
    // A sum of 1 gives " C", 2 gives " D" and 3 gives " CD"; 0, 4 and above give nothing.
    switch (sum) {
    case 1:
        return QStringLiteral(" C");
    case 2:
        return QStringLiteral(" D");
    case 3:
        return QStringLiteral(" CD");
    default:
        return QString();
    }
}

QStringList TBundleReports::bundleDates(const QStringList& fileNames)
{
    QMap<QString, int> marks; // yyyymmdd -> sum of marks
    for (const QString& name : fileNames) {
        // Names that are not .ndr, or are shorter than 8 characters, are skipped; the first 8
        // characters are taken as the day.
        if (!name.endsWith(QLatin1String(".ndr"), Qt::CaseInsensitive) || name.size() < 8)
            continue;
        const QString day = name.left(8);
        int m = 0;
        // Each file adds 1 for "Complete." or 2 for "EFT."; files with neither still enter their
        // day with 0. E.g. one of each sums to 3 and shows " CD".
        if (name.contains(QLatin1String("Complete.")))
            m = 1;
        else if (name.contains(QLatin1String("EFT.")))
            m = 2;
        marks[day] += m;
    }
    QStringList shown;
    // QMap keys are ascending, so walking back from the end lists the newest yyyymmdd first.
    for (auto it = marks.constEnd(); it != marks.constBegin();) {
        --it;
        const QString d = it.key();
        // Reorders yyyymmdd into mm/dd/yyyy; left(13) fits the 10-character date plus " CD"
        // exactly.
        shown << (d.mid(4, 2) + QLatin1Char('/') + d.mid(6, 2) + QLatin1Char('/') + d.left(4) + mark(it.value())).left(13);
    }
    return shown;
}

QStringList TBundleReports::bundleDates(const QString& folder)
{
    // Only file names are passed, because the day is read from each name.
    return bundleDates(QDir(folder).entryList({QStringLiteral("*.ndr")}, QDir::Files));
}

QString TBundleReports::dayOfShown(const QString& shown)
{
    // Inverse of the shown form: yyyy is at 6, mm at 0 and dd at 3; a trailing mark is ignored.
    return shown.mid(6, 4) + shown.left(2) + shown.mid(3, 2);
}

QStringList TBundleReports::filesOf(const QString& folder, const QString& yyyymmdd, bool reverse)
{
    QString dir = folder;
    // Unlike folder(), an empty folder becomes "/" here.
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    QStringList files;
    for (const TBundleReport& b : table()) {
        const QString path = dir + yyyymmdd + b.file;
        // Only existing files are listed, so a missing report leaves no entry.
        if (QFileInfo::exists(path))
            files << path;
    }
    if (reverse)
        std::reverse(files.begin(), files.end());
    return files;
}

} // namespace raz
