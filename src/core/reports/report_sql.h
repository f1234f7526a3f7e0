#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace raz {

// The values a report statement's placeholders take. Each becomes a bound
// parameter; only "(ReportSource)" changes the statement's text, and only to
// a table of the fixed list of report sources.
struct TReportValues {
    QString status = QStringLiteral("T");
    QDate fromDate, toDate;
    QString sellingMoxCmf;
    QString docStatus; // "NO DOCS", "SAVED" or "UPLOADED"
    QString control, reference;
    QString vehVin; // empty, as the documents want it
    QVariant companyId;
    QList<QDate> beginDates;
};

// A statement ready to run: SQLite text with "?" parameters and their values.
struct TReportStatement {
    QString sql;
    QVariantList params;
};

// The report statements of "reportsSQL.ini" (tables folder, else the shipped copy).
class TReportSql {
public:
    // The file read: the tables folder's copy when there is one, else the shipped one.
    static QString filePath();
    explicit TReportSql(const QString& path = filePath());

    QStringList sections() const { return m_sections; }
    bool has(const QString& section) const;
    // The section's statement text; raises "Section or Key is not available" when missing.
    QString text(const QString& section) const;

    // The statement of a section for the given values over one or more tables
    // ("Regt.Db+RegtPg.Db"), translated for the database (dbCompany, dbTbls).
    TReportStatement statement(const QString& section, const TReportValues& values, const QString& sources,
                               const QString& databaseName = QStringLiteral("dbCompany")) const;

    // The fill itself, on a statement text (before translation).
    static TReportStatement fill(const QString& text, const TReportValues& values, const QString& sources);
    // The canonical name of a report source, or empty when it is not one.
    static QString sourceTable(const QString& name);
    // The statement with its "R.*" narrowed to the given columns of R.
    static QString withColumns(const QString& sql, const QStringList& columns);

private:
    QString m_path;
    QStringList m_sections;
    QHash<QString, QString> m_texts; // by lower-case section
};

} // namespace raz
