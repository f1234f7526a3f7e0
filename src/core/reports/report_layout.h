#pragma once

#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <QStringList>

namespace raz {

// One thing drawn in a band: a text (with {placeholders}), a line or a box.
// Positions and sizes are millimetres from the band's top-left corner.
struct TReportItem {
    enum class Kind { Text, Line, Box };
    Kind kind = Kind::Text;
    double x = 0, y = 0, w = 0, h = 0;
    Qt::Alignment align = Qt::AlignLeft;
    bool bold = false;
    bool italic = false;
    bool wrap = true;     // a text wider than its cell wraps and the band grows
    double pointSize = 0; // 0: the report's font size
    QString text;         // Text: the content with placeholders
};

// A horizontal strip of the page: the title (first page), the page header
// (every page), the detail (once per row), the group header and footer (when
// the group field changes), the summary (after the last row) and the page
// footer (bottom of every page).
struct TReportBand {
    double height = 0; // minimum height in mm; wrapping texts can make it taller
    QList<TReportItem> items;
    bool isEmpty() const { return items.isEmpty() && height <= 0; }
};

// A report layout as kept in a layout file (data/reports/<name>.rpt; the
// format is described in docs/reports.md). Parsing is strict about what it
// understands and names the file and line of anything it does not.
class TReportLayout {
public:
    QString name;        // rptDebitSummary
    QString caption;     // the window and PDF title
    QString query;       // the report SQL section that gives its rows (may be empty)
    QString source;      // default "(ReportSource)" list, e.g. "Regt.Db+RegtPg.Db"
    QString groupBy;     // column whose change starts a new group (may be empty)
    QPageSize pageSize = QPageSize(QPageSize::Letter);
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins = QMarginsF(10, 10, 10, 10); // mm
    QString fontFamily = QStringLiteral("DejaVu Sans");
    double fontSize = 8;

    TReportBand title, pageHeader, detail, groupHeader, groupFooter, summary, pageFooter;

    // Reads a layout file; raises RazError naming the file and line on a fault.
    static TReportLayout fromFile(const QString& path);
    // Parses layout text; fileName names the source in error texts.
    static TReportLayout parse(const QString& text, const QString& fileName);
    // A shipped layout by name ("rptDebitSummary"), from data/reports/.
    static TReportLayout load(const QString& name);
    // The path of a shipped layout (whether or not it exists).
    static QString shippedPath(const QString& name);

    QPageLayout pageLayout() const;
};

} // namespace raz
