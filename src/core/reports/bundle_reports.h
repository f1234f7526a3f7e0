#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace raz {

class TCompany;

// One report of the daily bundle.
struct TBundleReport {
    int code;
    QString report; // catalogue key
    QString file;   // "Complete.ndr"
};

// The day's snapshot of six reports per company, made by the overnight run
// and looked at later in the bundle viewer. A bundle file is a PDF under the
// ".ndr" name, so the viewer and the backup find it by that name.
class TBundleReports {
public:
    // Codes 1, 2, 3, 4, 5 and 15, in code order.
    static const QList<TBundleReport>& table();
    // The company's bundle folder: CompanyPath + "Printer/".
    static QString folder(const QString& companyPath);

    // Makes the bundle of a company (which must be the active one): on station
    // types 0 and 2 only, each report of the table over LastDateProcessed to
    // the date of NextDailyProcessingTime (both read now) from "Regt.Db" (the
    // inquiries from "Inquiry.Db"), into folder + today's "yyyymmdd" + file.
    // Writes "Running Bundle Reports for " + the company name to the log
    // (the daily log when no log is given). Returns the files written.
    static QStringList MakeBundleReports(const TCompany& company, const std::function<void(const QString&)>& log = {});

    // The viewer's date list from the names of the "*.ndr" files of a folder:
    // each date once, newest first, as "mm/dd/yyyy" with its mark (" C", " D",
    // " CD"), at most 13 characters.
    static QStringList bundleDates(const QString& folder);
    // The same from a list of file names (the rule itself).
    static QStringList bundleDates(const QStringList& fileNames);
    // The mark of a date whose files' marks add up to sum.
    static QString mark(int sum);
    // "mm/dd/yyyy..." as shown back to "yyyymmdd".
    static QString dayOfShown(const QString& shown);
    // The existing bundle files of a day, in table order (reverse: the preview's order).
    static QStringList filesOf(const QString& folder, const QString& yyyymmdd, bool reverse = false);
};

} // namespace raz
