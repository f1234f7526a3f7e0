/*
 * Keeps the report statements read from an INI file, one per section, and fills a section's
 * statement for a run. fill turns each known placeholder into "?" and adds its value to the
 * parameters in the same order. It then writes one copy of the statement per source table and
 * unites the copies, moving a top-level ORDER BY outside the union. statement translates the
 * result for the named database's schema.
 */
#include "reports/report_sql.h"

#include "app/ini_document.h"
#include "app/raz_error.h"
#include "app/zazavizavidivav.h"
#include "data/database.h"
#include "data/sql_translator.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace raz {

namespace {

const QString kMissing = QStringLiteral("Section or Key is not available");

// Position of the last top-level ORDER BY (outside quotes and brackets), or -1.
qsizetype orderByAt(const QString& s)
{
    // Skips quoted text, tracks parenthesis depth, and tests each "o" at depth zero for a
    // whole-word "order by" starting there. The last match found wins, so an ORDER BY inside a
    // subquery is passed over.
    static const QRegularExpression orderBy(QStringLiteral(R"(\border\s+by\b)"), QRegularExpression::CaseInsensitiveOption);
    qsizetype found = -1;
    int depth = 0;
    for (qsizetype i = 0; i < s.size();) {
        const QChar c = s[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            i = TSqlTranslator::endOfQuoted(s, i);
            continue;
        }
        if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')'))
            --depth;
        else if (depth == 0 && (c == QLatin1Char('o') || c == QLatin1Char('O'))) {
            const auto m = orderBy.match(s, i, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
            if (m.hasMatch())
                found = i;
        }
        ++i;
    }
    return found;
}

} // namespace

QString TReportSql::filePath()
{
    // A copy in the tables folder is used before the shipped one.
    const QString local = app().TblsPath() + QStringLiteral("reportsSQL.ini");
    if (QFileInfo::exists(local))
        return local;
    return app().shippedFile(QStringLiteral("tbls/reportsSQL.ini"));
}

TReportSql::TReportSql(const QString& path) : m_path(path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw RazError(QStringLiteral("Cannot read the report statements ") + path + QStringLiteral(": ") + f.errorString());
    IniDocument ini;
    ini.parse(QString::fromUtf8(f.readAll()), path);
    for (const QString& section : ini.sections()) {
        QStringList lines;
        for (const QString& line : ini.sectionLines(section))
            lines << line.section(QLatin1Char('='), 1);
        m_sections << section;
        m_texts.insert(section.toLower(), lines.join(QLatin1Char('\n')));
    }
}

bool TReportSql::has(const QString& section) const
{
    return m_texts.contains(section.toLower());
}

QString TReportSql::text(const QString& section) const
{
    const auto it = m_texts.constFind(section.toLower());
    if (it == m_texts.constEnd())
        throw RazError(kMissing);
    return *it;
}

QString TReportSql::sourceTable(const QString& name)
{
    // Returns the known table's own spelling, matching the trimmed name in any case (" regtpg.DB"
    // gives "RegtPg.db"), or an empty string for any other name.
    static const QStringList known = {QStringLiteral("Regt.db"), QStringLiteral("RegtPg.db"),
                                      QStringLiteral("Inquiry.db"), QStringLiteral("inqArc.db")};
    for (const QString& k : known)
        if (k.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return k;
    return QString();
}

TReportStatement TReportSql::fill(const QString& text, const TReportValues& values, const QString& sources)
{
    QStringList tables;
    // Sources are joined with "+", so "Regt.db+inqArc.db" writes two copies. An unknown name
    // throws, and no name at all means Regt.db.
    for (const QString& s : sources.split(QLatin1Char('+'), Qt::SkipEmptyParts)) {
        const QString table = sourceTable(s);
        if (table.isEmpty())
            throw RazError(QStringLiteral("\"") + s.trimmed() + QStringLiteral("\" is not a report source"));
        tables << table;
    }
    if (tables.isEmpty())
        tables << QStringLiteral("Regt.db");

    QString body = text.trimmed();
    QString order;
    // The ORDER BY moves only when there is a union to sort. Its table prefixes are then dropped:
    // "ORDER BY R.DMVDate, C.Name" becomes "ORDER BY DMVDate, Name".
    if (tables.size() > 1) {
        const qsizetype at = orderByAt(body);
        if (at >= 0) {
            order = body.mid(at);
            body = body.left(at).trimmed();
            // After the union the sort names the result's columns: "R.DMVDate" is "DMVDate".
            static const QRegularExpression qualifier(QStringLiteral(R"(\b[A-Za-z_]\w*\.(?=[A-Za-z_"]))"));
            order.remove(qualifier);
        }
    }

    // One pass over the text per copy: placeholders (outside string literals,
    // or as a whole quoted literal) become "?" with their value appended.
    static const QRegularExpression placeholder(
        QStringLiteral(R"(=\s*\(DocStatus\)|\((status|fromdate|todate|sellingmoxcmf|DocStatus|Control|VehVin|BeginDate|Reference|CompanyId|Conditional|ReportSource)\))"),
        QRegularExpression::CaseInsensitiveOption);
    // Adds a placeholder's value to the parameters and returns the text that replaces it. Dates go
    // as ISO text, or as null when invalid, and Conditional becomes a whole WHERE clause on the
    // company id. Any name not tested above is BeginDate: one "?" per date in parentheses, so two
    // dates give "(?, ?)" and none gives "(NULL)".
    auto valueOf = [&values](const QString& name, QVariantList& params) -> QString {
        const QString n = name.toLower();
        auto one = [&params](const QVariant& v) {
            params << v;
            return QStringLiteral("?");
        };
        auto day = [](const QDate& d) { return d.isValid() ? QVariant(d.toString(Qt::ISODate)) : QVariant(); };
        if (n == QLatin1String("status"))
            return one(values.status);
        if (n == QLatin1String("fromdate"))
            return one(day(values.fromDate));
        if (n == QLatin1String("todate"))
            return one(day(values.toDate));
        if (n == QLatin1String("sellingmoxcmf"))
            return one(values.sellingMoxCmf);
        if (n == QLatin1String("docstatus"))
            return one(values.docStatus);
        if (n == QLatin1String("control"))
            return one(values.control);
        // Text placeholders are quoted texts: an empty one is '' (never NULL,
        // which no comparison matches).
        if (n == QLatin1String("vehvin"))
            return one(values.vehVin.isNull() ? QStringLiteral("") : values.vehVin);
        if (n == QLatin1String("reference"))
            return one(values.reference);
        if (n == QLatin1String("companyid"))
            return one(values.companyId);
        if (n == QLatin1String("conditional"))
            return QStringLiteral("WHERE C.Id = ") + one(values.companyId);
        // begindate
        if (values.beginDates.isEmpty())
            return QStringLiteral("(NULL)");
        QStringList marks;
        for (const QDate& d : values.beginDates)
            marks << one(day(d));
        return QLatin1Char('(') + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
    };

    TReportStatement out;
    QStringList copies;
    // Each copy appends its own parameters. With two tables, the list holds the first copy's
    // values and then the second's, matching the order of the "?" marks in the union.
    for (const QString& table : tables) {
        QString sql;
        qsizetype pos = 0;
        // Copies the unquoted text from pos up to to, replacing each placeholder in it. The search
        // is cut at to, so a match never runs into the quoted text that follows.
        auto plain = [&](qsizetype to) {
            auto it = placeholder.globalMatch(body.left(to), pos);
            while (it.hasNext()) {
                const auto m = it.next();
                sql += QStringView(body).mid(pos, m.capturedStart() - pos);
                pos = m.capturedEnd();
                // A "= (DocStatus)" match has no inner name. The status "NO DOCS", in any case,
                // becomes IS NULL; any other status becomes a "= ?" comparison.
                if (m.captured(1).isEmpty()) { // "= (DocStatus)"
                    if (values.docStatus.compare(QLatin1String("NO DOCS"), Qt::CaseInsensitive) == 0)
                        sql += QStringLiteral("IS NULL");
                    else
                        sql += QStringLiteral("= ") + valueOf(QStringLiteral("docstatus"), out.params);
                } else if (m.captured(1).compare(QLatin1String("ReportSource"), Qt::CaseInsensitive) == 0) {
                    // ReportSource names this copy's table as one double-quoted identifier with a
                    // ":COMPANY:" prefix.
                    sql += QStringLiteral("\":COMPANY:") + table + QLatin1Char('"');
                } else {
                    sql += valueOf(m.captured(1), out.params);
                }
            }
            sql += QStringView(body).mid(pos, to - pos);
            pos = to;
        };
        // Walks to each single or double quote, hands the text before it to plain, and then
        // handles the whole quoted part at once, so placeholders inside other literals stay as
        // written.
        for (qsizetype i = 0; i < body.size();) {
            const QChar c = body[i];
            if (c != QLatin1Char('\'') && c != QLatin1Char('"')) {
                ++i;
                continue;
            }
            plain(i);
            const qsizetype end = TSqlTranslator::endOfQuoted(body, i);
            const QString whole = body.mid(i, end - i);
            const QString inner = whole.size() >= 2 ? whole.mid(1, whole.size() - 2) : QString();
            // The match must start at the literal's first character and cover all of it. A "=
            // (DocStatus)" form, a quoted ReportSource, or a placeholder that is only part of the
            // text is kept verbatim.
            const auto m = placeholder.match(inner, 0, QRegularExpression::NormalMatch,
                                             QRegularExpression::AnchorAtOffsetMatchOption);
            // A whole quoted placeholder ('(fromdate)') is the placeholder itself.
            if (m.hasMatch() && m.capturedLength() == inner.size() && !m.captured(1).isEmpty()
                && m.captured(1).compare(QLatin1String("ReportSource"), Qt::CaseInsensitive) != 0)
                sql += valueOf(m.captured(1), out.params);
            else
                sql += whole;
            pos = i = end;
        }
        plain(body.size());
        copies << sql;
    }
    // A single copy is the statement. Several copies are joined with UNION ALL, and when there is
    // a sort they are wrapped in SELECT * FROM ( … ) with the ORDER BY after.
    if (copies.size() == 1)
        out.sql = copies.first();
    else if (order.isEmpty())
        out.sql = copies.join(QStringLiteral("\nUNION ALL\n"));
    else
        out.sql = QStringLiteral("SELECT * FROM (\n") + copies.join(QStringLiteral("\nUNION ALL\n")) + QStringLiteral("\n) ")
                  + order;
    return out;
}

TReportStatement TReportSql::statement(const QString& section, const TReportValues& values, const QString& sources,
                                       const QString& databaseName) const
{
    // A missing section throws "Section or Key is not available"; the filled text is then
    // translated against the schema of databaseName.
    TReportStatement s = fill(text(section), values, sources);
    s.sql = TSqlTranslator::standard().translate(s.sql, TDatabase::instance().schema(databaseName));
    return s;
}

// Every whole "R.*" becomes the listed columns, each written as "R." plus the name as quoteIdent
// quotes it, joined by ", ". An empty list returns the statement unchanged.
QString TReportSql::withColumns(const QString& sql, const QStringList& columns)
{
    QStringList named;
    for (const QString& c : columns)
        named << QStringLiteral("R.") + TDatabase::quoteIdent(c);
    static const QRegularExpression allOfR(QStringLiteral(R"(\bR\.\*)"));
    QString out = sql;
    return named.isEmpty() ? out : out.replace(allOfR, named.join(QStringLiteral(", ")));
}

} // namespace raz
